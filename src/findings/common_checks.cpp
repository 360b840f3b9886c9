// The checks every kind of file shares: version, length, the stored macro
// names and the bindings; and the check of an installed key.lst, whose
// tables the bindings are judged against.
#include "findings/findings.h"

namespace {

void Add(FindingList& findings, Check check, std::int64_t offset, std::int64_t a = 0, std::int64_t b = 0,
         std::int64_t c = 0) {
    findings.push_back({check, {AddressTarget::File, 0, 0}, offset, a, b, c});
}

struct Table {
    std::uint8_t type;
    std::int64_t sizeField;
    std::int64_t FunctionList::*start;
};
constexpr Table kTables[] = {
    {kTypeAction, kActionSizeField, &FunctionList::actionStart},
    {kTypeEdit, kEditSizeField, &FunctionList::editStart},
    {kTypeOper, kOperSizeField, &FunctionList::operStart},
};

const Table* TableOf(std::uint8_t type) {
    for (const Table& table : kTables) {
        if (table.type == type) return &table;
    }
    return nullptr;
}

// Whether a table's bytes reach outside the block, before it or past its
// end. An empty table has none, wherever it starts.
bool OutsideBlock(std::int64_t start, std::int64_t size) {
    return size > 0 && (start < 0 || start + size > kImageSize);
}

// The whole entries a table's size gives it; none for a negative size or
// a table outside the block, whose entries all lie outside it.
std::int64_t EntriesOf(const FunctionList& list, const Table& table) {
    std::int64_t size = ReadI16(list.image, table.sizeField);
    if (size < 0 || OutsideBlock(list.*table.start, size)) return 0;
    return size / kFunctionEntrySize;
}

}  // namespace

bool CheckVersion(bool known, FindingList& findings) {
    if (!known) Add(findings, Check::VersionNotRead, 0);
    return !known;
}

void CheckLength(const CheckedFile& file, std::int64_t fieldsEnd, FindingList& findings) {
    if (file.length > kImageSize) Add(findings, Check::LongerThanRead, kImageSize, file.length);
    if (file.length < fieldsEnd) Add(findings, Check::ShorterThanFields, file.length, file.length, fieldsEnd);
}

StoredMacroNames CountMacroNames(const CheckedFile& file, std::int64_t start, FindingList& findings) {
    StoredMacroNames names{start, 0};
    const std::int64_t end = file.Readable();
    for (std::int64_t position = start; position >= 0 && position < end;) {
        TextView name = ReadText(file.image, position, end - position);
        if (position + name.length >= end) {
            Add(findings, Check::MacroNameWithoutNul, position, names.count);
            break;
        }
        ++names.count;
        position += name.length + 1;
    }
    return names;
}

void CheckBinding(const BindingCell& cell, const FunctionList& list, const StoredMacroNames& macros, Finding where,
                  FindingList& findings) {
    if (cell.type == kTypeMacro && cell.index >= macros.count) {
        where.check = Check::MacroPastNames;
        where.a = cell.index;
        where.b = macros.count;
        findings.push_back(where);
        return;
    }
    const Table* table = TableOf(cell.type);
    if (!table) return;
    std::int64_t entries = EntriesOf(list, *table);
    if (cell.index < entries) return;
    where.check = Check::FunctionPastTable;
    where.a = cell.type;
    where.b = cell.index;
    where.c = entries;
    findings.push_back(where);
}

void CheckFunctionList(const FunctionList& list, FindingList& findings) {
    if (list.builtIn) return;
    for (const Table& table : kTables) {
        std::int64_t size = ReadI16(list.image, table.sizeField);
        std::int64_t start = list.*table.start;
        if (size < 0) {
            Add(findings, Check::TableSizeNegative, table.sizeField, table.type, size);
        } else if (OutsideBlock(start, size)) {
            Add(findings, Check::TableOutsideBlock, table.sizeField, table.type, start, start + size);
        }
    }
}
