// The check of a toolbar or keypad: its version and header, the macro list
// position, the record walk (each record inside the file, with a length
// that reaches past its own fields), and each button's bindings.
#include <memory>

#include "findings/findings.h"
#include "panels/panel_kind.h"

namespace {

Finding OfButton(int number, int shift, Check check, std::int64_t offset, std::int64_t a = 0, std::int64_t b = 0) {
    ValueAddress place = shift < 0 ? ValueAddress{AddressTarget::Button, number, 0}
                                   : ValueAddress{AddressTarget::ButtonBinding, number, shift};
    return {check, place, offset, a, b, 0};
}

void CheckPanel(const PanelKind& kind, const CheckedFile& file, const FunctionList& list, FindingList& findings) {
    if (CheckVersion(HasVersionText(file.image, kind.magic), findings)) return;
    CheckLength(file, kPanelFirstRecord, findings);
    const std::int64_t readable = file.Readable();

    std::int64_t listStart = PanelMacroListStart(file.image);
    StoredMacroNames macros{listStart, 0};
    if (listStart < 0 || listStart > readable) {
        findings.push_back({Check::MacroListOutside, {AddressTarget::File, 0, 0}, kPanelMacroOffsetField, listStart, readable, 0});
    } else {
        macros = CountMacroNames(file, listStart, findings);
    }

    auto panel = std::make_unique<Panel>();
    DecodePanel(list, kind, file.image, *panel);
    for (int number = 0; number < panel->count; ++number) {
        const Button& button = panel->buttons[number];
        if (button.start < 0 || button.start + kButtonLayout.fieldsEnd > readable) {
            // The walk has left the file: every later record lies where this one does or beyond.
            findings.push_back(OfButton(number, -1, Check::RecordOutside, button.start, readable, panel->count));
            return;
        }
        if (button.record.length < kButtonLayout.fieldsEnd) {
            findings.push_back(OfButton(number, -1, Check::RecordTooShort,
                                        button.start + kButtonLayout.length.offset, button.record.length));
        }
        if (!button.separator) {
            for (int shift = 0; shift < kShiftStates; ++shift) {
                std::int64_t offset = button.record.cellsAt + 2 * shift;
                CheckBinding(button.bindings[shift].cell, list, macros, OfButton(number, shift, Check::MacroPastNames, offset),
                             findings);
            }
        }
        // A length of 0 lists this record again, a negative one walks back:
        // what follows is the same fault again.
        if (button.record.length <= 0) return;
    }
}

}  // namespace

void CheckToolbar(const CheckedFile& file, const FunctionList& list, FindingList& findings) {
    CheckPanel(kToolbar, file, list, findings);
}

void CheckKeypad(const CheckedFile& file, const FunctionList& list, FindingList& findings) {
    CheckPanel(kKeypad, file, list, findings);
}
