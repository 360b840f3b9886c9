// The checks as data: for each, its name in the JSON output and how its
// message is made from the finding's numbers.
#include <cstdio>
#include <iterator>

#include "binding/binding_cell.h"
#include "check/file_check.h"
#include "image/rows_in_order.h"
#include "kinds/file_kinds.h"
#include "panels/panel_file.h"

namespace {

using Describe = int (*)(const Finding& finding, const FileKindRow* kind, char* buffer, std::size_t size);

// One row per check: the enum value it describes, its JSON id and the function that writes its
// message. The rows must stand in the enum's order, because both lookups below index the table by
// the check's value.
struct CheckRow {
    Check check;
    const char* id;
    Describe describe;
};

// Widens a finding's number for %lld, which takes long long whatever type std::int64_t is on the
// platform.
long long L(std::int64_t value) { return static_cast<long long>(value); }

// "name" or "names" after a count.
const char* Plural(std::int64_t count, const char* one, const char* many) { return count == 1 ? one : many; }

// The name of function type `type` for a message; a type outside 0 to kFunctionTypes-1, or one
// whose name is empty, prints as "?".
const char* TableName(std::int64_t type) {
    return type >= 0 && type < kFunctionTypes && *FunctionTypeNames[type] ? FunctionTypeNames[type] : "?";
}

// Each describe writes its message into buffer and returns what std::snprintf returns: the full
// length the message needs, which may be more than size.
constexpr CheckRow kChecks[] = {
    {Check::VersionNotRead, "version-not-read",
     [](const Finding&, const FileKindRow* kind, char* buffer, std::size_t size) {
         // A key.lst finding has no file kind, so the versions in parentheses are left empty.
         return std::snprintf(buffer, size, "the version text is not one this tool reads (%s)",
                              kind ? VersionsRead(kind->kind).c_str() : "");
     }},
    {Check::LongerThanRead, "longer-than-read",
     [](const Finding& f, const FileKindRow*, char* buffer, std::size_t size) {
         return std::snprintf(buffer, size, "the file is %lld bytes long; only its first %lld are read", L(f.a),
                              L(kImageSize));
     }},
    {Check::ShorterThanFields, "shorter-than-fields",
     [](const Finding& f, const FileKindRow*, char* buffer, std::size_t size) {
         return std::snprintf(buffer, size, "the file ends after %lld bytes, before its fields end at %lld", L(f.a),
                              L(f.b));
     }},
    {Check::ChoiceBeyondList, "choice-beyond-list",
     [](const Finding& f, const FileKindRow*, char* buffer, std::size_t size) {
         return std::snprintf(buffer, size, "choice %lld is beyond the %lld items of its list", L(f.a), L(f.b));
     }},
    {Check::TextWithoutNul, "text-without-nul",
     [](const Finding& f, const FileKindRow*, char* buffer, std::size_t size) {
         return std::snprintf(buffer, size, "the text fills its %lld bytes with no NUL", L(f.a));
     }},
    {Check::MacroPastNames, "macro-past-names",
     [](const Finding& f, const FileKindRow*, char* buffer, std::size_t size) {
         // The noun follows f.b, the number of names stored: 1 gives "1 macro name", 3 gives "3
         // macro names".
         return std::snprintf(buffer, size, "macro %lld is past the %lld macro %s stored", L(f.a), L(f.b),
                              Plural(f.b, "name", "names"));
     }},
    {Check::MacroNameWithoutNul, "macro-name-without-nul",
     [](const Finding& f, const FileKindRow*, char* buffer, std::size_t size) {
         return std::snprintf(buffer, size, "macro name %lld runs to the end of the file with no NUL", L(f.a));
     }},
    {Check::MacroListOutside, "macro-list-outside",
     [](const Finding& f, const FileKindRow*, char* buffer, std::size_t size) {
         return std::snprintf(buffer, size, "the macro list at %lld lies outside the %lld bytes of the file", L(f.a),
                              L(f.b));
     }},
    {Check::RecordOutside, "record-outside",
     [](const Finding& f, const FileKindRow*, char* buffer, std::size_t size) {
         return std::snprintf(buffer, size, "the record lies outside the %lld bytes of the file; the count asks for %lld",
                              L(f.a), L(f.b));
     }},
    {Check::RecordTooShort, "record-too-short",
     [](const Finding& f, const FileKindRow*, char* buffer, std::size_t size) {
         // The fields' length is the end of the fixed button layout, not a number carried by the
         // finding.
         return std::snprintf(buffer, size, "the record's length %lld is less than the %lld bytes of its fields", L(f.a),
                              L(kButtonLayout.fieldsEnd));
     }},
    {Check::FunctionPastTable, "function-past-table",
     [](const Finding& f, const FileKindRow*, char* buffer, std::size_t size) {
         // f.a is the function type, named twice; f.b is the index asked for; f.c is the table's
         // entry count.
         return std::snprintf(buffer, size, "%s %lld is past the %lld %s of the %s table", TableName(f.a), L(f.b),
                              L(f.c), Plural(f.c, "entry", "entries"), TableName(f.a));
     }},
    {Check::TableSizeNegative, "table-size-negative",
     [](const Finding& f, const FileKindRow*, char* buffer, std::size_t size) {
         return std::snprintf(buffer, size, "the %s table's size %lld is negative", TableName(f.a), L(f.b));
     }},
    {Check::TableOutsideBlock, "table-outside-block",
     [](const Finding& f, const FileKindRow*, char* buffer, std::size_t size) {
         return std::snprintf(buffer, size, "the %s table (%lld to %lld) reaches outside the %lld bytes read", TableName(f.a),
                              L(f.b), L(f.c), L(kImageSize));
     }},
};
// Fails the build when a check has no row or a row is extra.
static_assert(std::size(kChecks) == kCheckCount);

// Fails the build unless row i describes the check whose value is i, which the indexing below
// relies on.
static_assert(RowsInOrder(kChecks, &CheckRow::check));

}  // namespace

// Builds the text in a 200-byte stack buffer, finding the row by the check's value, and copies the
// text out as a std::string.
std::string FindingMessage(const Finding& finding, const FileKindRow* kind) {
    char buffer[200];
    int length = kChecks[static_cast<int>(finding.check)].describe(finding, kind, buffer, sizeof buffer);
    // A negative length is std::snprintf's encoding failure; the message is then empty.
    if (length < 0) return {};
    // A message that did not fit is cut to the bytes written: a needed length of 250 keeps 199,
    // the buffer less its NUL.
    return std::string(buffer, static_cast<std::size_t>(length) < sizeof buffer ? static_cast<std::size_t>(length)
                                                                                : sizeof buffer - 1);
}

// Looks the id up by the check's value, as FindingMessage does.
const char* CheckId(Check check) { return kChecks[static_cast<int>(check)].id; }
