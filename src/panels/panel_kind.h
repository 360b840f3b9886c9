// The rows of toolbars (.bar) and keypads (.pad) in the table of kinds.
#pragma once

#include "findings/findings.h"
#include "panels/panel_file.h"
#include "panels/panel_report.h"
#include "run/file_kind.h"

// The header, the macro list position, the record walk and each button's
// bindings (panel_check.cpp).
void CheckToolbar(const CheckedFile& file, const FunctionList& list, FindingList& findings);
void CheckKeypad(const CheckedFile& file, const FunctionList& list, FindingList& findings);

// Each button's fields as rows (panel_rows.cpp).
std::unique_ptr<RowDecoder> ToolbarRowDecoder();
std::unique_ptr<RowDecoder> KeypadRowDecoder();

inline bool IsPanel(FileKind kind) { return kind == FileKind::Toolbar || kind == FileKind::Keypad; }
// The layout facts of a toolbar or keypad.
inline const PanelKind& PanelKindOf(FileKind kind) { return kind == FileKind::Toolbar ? kToolbar : kKeypad; }

inline int ToolbarVersionOf(FileImage image) { return HasVersionText(image, kToolbar.magic) ? 1 : 0; }
inline int KeypadVersionOf(FileImage image) { return HasVersionText(image, kKeypad.magic) ? 1 : 0; }

// A button field's row: the button's number and the field.
inline RowName NameToolbarRow(int row) {
    return {row / kToolbarRowsPerButton, kToolbarFields[row % kToolbarRowsPerButton], nullptr};
}
inline RowName NameKeypadRow(int row) {
    return {row / kKeypadRowsPerButton, kKeypadFields[row % kKeypadRowsPerButton], nullptr};
}

inline constexpr const char* kToolbarVersionTexts[] = {kToolbar.magic};
inline constexpr const char* kKeypadVersionTexts[] = {kKeypad.magic};

// The rows of 256 buttons: more than a toolbar or keypad holds.
inline constexpr FileKindRow kToolbarKind = {
    .kind = FileKind::Toolbar,
    .extension = "BAR",
    .jsonKind = kToolbar.jsonKind,
    .needsFunctionList = true,
    .versionTexts = kToolbarVersionTexts,
    .versionTextCount = 1,
    .versionRefusal = kToolbar.versionMessage,
    .knownVersion = ToolbarVersionOf,
    .listing = PrintToolbarListing,
    .comparison = nullptr,
    .check = CheckToolbar,
    .rowCount = 256 * kToolbarRowsPerButton,
    .nameRow = NameToolbarRow,
    .rowDecoder = ToolbarRowDecoder,
};
inline constexpr FileKindRow kKeypadKind = {
    .kind = FileKind::Keypad,
    .extension = "PAD",
    .jsonKind = kKeypad.jsonKind,
    .needsFunctionList = true,
    .versionTexts = kKeypadVersionTexts,
    .versionTextCount = 1,
    .versionRefusal = kKeypad.versionMessage,
    .knownVersion = KeypadVersionOf,
    .listing = PrintKeypadListing,
    .comparison = nullptr,
    .check = CheckKeypad,
    .rowCount = 256 * kKeypadRowsPerButton,
    .nameRow = NameKeypadRow,
    .rowDecoder = KeypadRowDecoder,
};
