// The record walk of toolbar and keypad files. The count, the record
// lengths and the macro list position are trusted as stored.
#include "panels/panel_file.h"

void DecodePanel(const FunctionList& list, const PanelKind& kind, FileImage image, Panel& panel) {
    panel.kind = &kind;
    panel.count = ReadU8(image, kPanelCountOffset);
    IndexMacroNames(image, PanelMacroListStart(image), panel.macros);
    std::int64_t start = kPanelFirstRecord;
    for (int number = 0; number < panel.count; ++number) {
        Button& button = panel.buttons[number];
        button.start = start;
        button.record = ReadButtonRecord(image, start);
        button.separator = button.record.kind == kSeparatorKind;
        if (!button.separator) {
            for (int shift = 0; shift < kShiftStates; ++shift) {
                button.bindings[shift] = DecodeBinding(list, image, button.record.cellsAt + 2 * shift, panel.macros);
            }
        }
        start += button.record.length;
    }
}
