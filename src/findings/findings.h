// What the check of a parameter file finds (--check): what in a file lies
// outside what its format describes, found apart from how it is printed.
// Each finding names one of the checks below, the offset it concerns, the
// setting, key, button or header field it belongs to, and the numbers its
// message needs. Each family checks its own kind (session_check.cpp,
// key_table_check.cpp, panel_check.cpp) with the checks every kind shares
// (common_checks.cpp); the outputs of --check walk the same findings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "binding/binding_cell.h"
#include "funclist/function_list.h"
#include "image/file_image.h"
#include "run/value_address.h"

// The checks, in the order of kChecks (check_table.cpp).
enum class Check : std::uint8_t {
    VersionNotRead,      // the first 20 bytes are no version text the tool reads
    LongerThanRead,      // a: the file's length; only kImageSize bytes are read
    ShorterThanFields,   // a: the file's length, b: where its fields end
    ChoiceBeyondList,    // a: the byte, b: the items of the list
    TextWithoutNul,      // a: the text's room
    MacroPastNames,      // a: the macro number, b: the names stored
    MacroNameWithoutNul, // a: the name's number; it runs to the end of the file
    MacroListOutside,    // a: the list's position, b: the bytes of the file read
    RecordOutside,       // a: the bytes of the file read, b: the records the count asks for
    RecordTooShort,      // a: the record's length field
    FunctionPastTable,   // a: the function type, b: the index, c: the table's entries
    TableSizeNegative,   // a: the function type, b: the size
    TableOutsideBlock,   // a: the function type, b: the table's start, c: its end (one outside 0 to kImageSize)
};
inline constexpr int kCheckCount = static_cast<int>(Check::TableOutsideBlock) + 1;

struct Finding {
    Check check;
    // What it belongs to, beyond its offset: the file as a whole (or a
    // header field), a setting, a key binding, a button's record (counted
    // from 0) or one of its bindings.
    ValueAddress place;
    std::int64_t offset;
    std::int64_t a, b, c;
};

// A file as the check sees it: its first kImageSize bytes in a zero-filled
// block, and its real length.
struct CheckedFile {
    FileImage image;
    std::int64_t length;  // the file's real length, however long
    // The bytes the tool reads of it: its length, at most kImageSize.
    std::int64_t Readable() const { return length < kImageSize ? length : kImageSize; }
};
using FindingList = std::vector<Finding>;

// The check of an installed key.lst, whose tables the bindings are judged
// against.
void CheckFunctionList(const FunctionList& list, FindingList& findings);

// The findings every kind shares: its version unknown (the only finding
// then: true is returned and nothing else is checked), and its length.
bool CheckVersion(bool known, FindingList& findings);
void CheckLength(const CheckedFile& file, std::int64_t fieldsEnd, FindingList& findings);

// Where a file's MacroNameList starts and how many names it stores: the
// names ended by a NUL before the end of the bytes read. A last name that
// runs to that end with no NUL is a finding.
struct StoredMacroNames {
    std::int64_t start;
    int count;
};
StoredMacroNames CountMacroNames(const CheckedFile& file, std::int64_t start, FindingList& findings);

// A binding's findings: a macro number past the stored names, an Action,
// Edit or Oper index past its table in the function list in use. `where`
// holds the cell's place and offset; its check and numbers are filled in.
void CheckBinding(const BindingCell& cell, const FunctionList& list, const StoredMacroNames& macros, Finding where,
                  FindingList& findings);
