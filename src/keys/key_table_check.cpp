// The check of a key table: its version, the bindings all inside the file,
// and each binding's macro number and function index.
#include "findings/findings.h"
#include "keys/key_table_kind.h"

void CheckKeyTable(const CheckedFile& file, const FunctionList& list, FindingList& findings) {
    int keyCount = KeyCountOf(file.image);
    if (CheckVersion(keyCount != 0, findings)) return;
    std::int64_t listStart = KeyMacroListStart(keyCount);
    CheckLength(file, listStart, findings);
    StoredMacroNames macros = CountMacroNames(file, listStart, findings);
    for (int key = 0; key < keyCount; ++key) {
        for (int shift = 0; shift < kShiftStates; ++shift) {
            std::int64_t offset = KeyCellOffset(key, shift);
            Finding where{Check::MacroPastNames, {AddressTarget::KeyBinding, key, shift}, offset, 0, 0, 0};
            CheckBinding(ReadBindingCell(file.image, offset), list, macros, where, findings);
        }
    }
}
