// Decoding a key table into its bindings, and judging two of them as a
// reader would.
#include "keys/key_table_file.h"

#include <cstring>

int KeyCountOf(FileImage image) {
    for (const KeyTableVersion& version : kKeyTableVersions) {
        if (HasVersionText(image, version.text)) return version.keyCount;
    }
    return 0;
}

void DecodeKeyTable(const FunctionList& list, FileImage image, int keyCount, KeyTable& table) {
    table.image = image;
    table.keyCount = keyCount;
    IndexMacroNames(image, KeyMacroListStart(keyCount), table.macros);
    for (int key = 0; key < keyCount; ++key) {
        for (int shift = 0; shift < kShiftStates; ++shift) {
            table.bindings[key][shift] = DecodeBinding(list, image, KeyCellOffset(key, shift), table.macros);
        }
    }
}

namespace {


}  // namespace

bool ShownAlike(const Binding& a, const Binding& b) {
    if (a.cell.iFlag != b.cell.iFlag || a.cell.rFlag != b.cell.rFlag) return false;
    if (std::strcmp(a.TypeName(), b.TypeName()) != 0) return false;
    int aLength = a.function.ShownLength();
    int bLength = b.function.ShownLength();
    // Past the column's width nothing is padded: the lengths must agree.
    if ((aLength > kKeyFunctionColumn || bLength > kKeyFunctionColumn) && aLength != bLength) return false;
    int longer = aLength > bLength ? aLength : bLength;
    for (int at = 0; at < longer; ++at) {
        char x = at < aLength ? a.function.ShownByte(at) : ' ';
        char y = at < bLength ? b.function.ShownByte(at) : ' ';
        if (x != y) return false;
    }
    return true;
}

void CompareKeyTables(const KeyTable& first, const KeyTable& second, KeyTableDifferences& differences) {
    differences.count = 0;
    // Keys whose bytes are equal are judged too: the same macro number can
    // name different macros in the two files.
    for (int key = 0; key < first.keyCount; ++key) {
        for (int shift = 0; shift < kShiftStates; ++shift) {
            if (ShownAlike(first.bindings[key][shift], second.bindings[key][shift])) continue;
            differences.rows[differences.count++] = {static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(shift)};
        }
    }
}
