// Toolbar (.bar) and popup keypad (.pad) files share one layout: a 20-byte
// version text, the button count at 25, the macro list position (counted
// from 24) at 26, and from 28 variable-length button records, each found
// through the length field of the one before. One walk decodes both kinds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "binding/binding.h"
#include "funclist/function_list.h"

inline constexpr std::int64_t kPanelCountOffset = 25;
inline constexpr std::int64_t kPanelMacroOffsetField = 26;
inline constexpr std::int64_t kPanelMacroOffsetBase = 24;
inline constexpr std::int64_t kPanelFirstRecord = 28;

// Where the macro list starts: the stored position, counted from 24.
inline std::int64_t PanelMacroListStart(FileImage image) {
    return kPanelMacroOffsetBase + ReadI16(image, kPanelMacroOffsetField);
}

// One field of a record: where it starts in the record, and its bytes.
struct RecordField {
    std::int64_t offset;
    int width;
};
// The layout of a button or separator record, stated once for the
// listings, the check and --set: the fields the reports read, and the end
// of the last of them, the least length a record can have.
struct ButtonLayout {
    RecordField kind, x, y, length, cells, width;
    std::int64_t fieldsEnd;
};
inline constexpr ButtonLayout kButtonLayout = {{0, 1}, {2, 2}, {4, 2}, {6, 2}, {8, 2 * kShiftStates}, {20, 4}, 24};
// The fields that are the button's own, in record order: all but its
// cells, which are its bindings'. A listing's JSON gives their bytes as the
// button's "hex" (a toolbar's unread Y among them).
inline constexpr RecordField kButtonOwnFields[] = {kButtonLayout.kind, kButtonLayout.x, kButtonLayout.y,
                                                   kButtonLayout.length, kButtonLayout.width};
// Which of them is which, in the order of kButtonOwnFields.
enum class ButtonOwnField : std::uint8_t { Kind, X, Y, Length, Width };
inline constexpr int kButtonOwnFieldCount = static_cast<int>(std::size(kButtonOwnFields));

// Where the own fields of the record at `start` lie.
inline void ButtonOwnBytes(std::int64_t start, ByteRun (&runs)[kButtonOwnFieldCount]) {
    for (int field = 0; field < kButtonOwnFieldCount; ++field) {
        runs[field] = {start + kButtonOwnFields[field].offset, kButtonOwnFields[field].width};
    }
}

enum class PanelType : std::uint8_t { Toolbar, Keypad };

// A number of a button that a kind reads, by its name in the listing's
// JSON, in paths and in the rows of many files.
struct ButtonNumberName {
    const char* name;
    ButtonOwnField field;
};
// Each kind's, in the order its listing shows them: a toolbar does not
// read Y.
inline constexpr ButtonNumberName kToolbarNumbers[] = {{"loc", ButtonOwnField::X}, {"width", ButtonOwnField::Width}};
inline constexpr ButtonNumberName kKeypadNumbers[] = {
    {"x", ButtonOwnField::X}, {"y", ButtonOwnField::Y}, {"width", ButtonOwnField::Width}};

struct PanelKind {
    PanelType type;
    char magic[21];
    const char* versionMessage;
    const char* jsonKind;
    std::span<const ButtonNumberName> numbers;
};

inline constexpr PanelKind kToolbar = {PanelType::Toolbar, "Tarnu Toolbar V1.26 ",
                                       "Error, Toolbar file version not known", "toolbar", kToolbarNumbers};
inline constexpr PanelKind kKeypad = {PanelType::Keypad, "Tarnu KeyPad V1.26  ",
                                      "Error, KeyPad file version not known", "keypad", kKeypadNumbers};

// A version text is compared on all 20 bytes; a NUL inside would mean a
// trailing blank went missing.
constexpr bool FillsTwentyBytes(const char (&magic)[21]) {
    for (int i = 0; i < 20; ++i) {
        if (magic[i] == 0) return false;
    }
    return true;
}
static_assert(FillsTwentyBytes(kToolbar.magic) && FillsTwentyBytes(kKeypad.magic));

// The fields of a button as the many-file outputs name its rows, in row
// order: its numbers, then the four shift states.
template <std::size_t N>
constexpr std::array<const char*, N + kShiftStates> ButtonFieldNames(const ButtonNumberName (&numbers)[N]) {
    std::array<const char*, N + kShiftStates> names{};
    for (std::size_t at = 0; at < N; ++at) names[at] = numbers[at].name;
    constexpr const char* kShifts[kShiftStates] = {"Normal", "Shift", "Ctrl", "Alt"};
    for (int shift = 0; shift < kShiftStates; ++shift) names[N + static_cast<std::size_t>(shift)] = kShifts[shift];
    return names;
}
inline constexpr auto kToolbarFields = ButtonFieldNames(kToolbarNumbers);
inline constexpr auto kKeypadFields = ButtonFieldNames(kKeypadNumbers);
inline constexpr int kToolbarRowsPerButton = static_cast<int>(std::size(kToolbarFields));
inline constexpr int kKeypadRowsPerButton = static_cast<int>(std::size(kKeypadFields));

// The part of a button or separator record the reports read; the rest of
// the record (its bytes 1, 16-19 and 24 on) means nothing to them.
struct ButtonRecord {
    std::uint8_t kind;      // 4: separator
    std::int16_t x;         // the toolbar's Loc
    std::int16_t y;         // keypad only
    std::int16_t length;    // distance to the next record, trusted as stored
    std::int64_t cellsAt;   // Normal, Shift, Ctrl, Alt cells, 2 bytes each
    std::int32_t width;
};
inline constexpr std::uint8_t kSeparatorKind = 4;

// The start may lie anywhere, even outside the image: its fields then read
// as zeros, a button bound to Action entry 0 with a length that stays put.
inline ButtonRecord ReadButtonRecord(FileImage image, std::int64_t start) {
    const ButtonLayout& at = kButtonLayout;
    return {ReadU8(image, start + at.kind.offset),     ReadI16(image, start + at.x.offset),
            ReadI16(image, start + at.y.offset),       ReadI16(image, start + at.length.offset),
            start + at.cells.offset,                   ReadI32(image, start + at.width.offset)};
}

// One button or separator as the reports show it.
struct Button {
    std::int64_t start;  // where its record begins
    ButtonRecord record;
    bool separator;
    Binding bindings[kShiftStates];  // none for a separator
};

// A toolbar or keypad decoded: its buttons in the order of the record walk.
struct Panel {
    const PanelKind* kind = nullptr;
    int count = 0;
    MacroNames macros;
    Button buttons[255];
};
void DecodePanel(const FunctionList& list, const PanelKind& kind, FileImage image, Panel& panel);

// The outputs of the listing: text (panel_text.cpp) and JSON (panel_json.cpp).
struct RunState;
void PrintPanelListingText(const RunState& run, const Panel& panel);
void WritePanelListingJson(const RunState& run, const FunctionList& list, const Panel& panel);
// The HTML page (panel_html.cpp).
void WritePanelHtml(const RunState& run, const FunctionList& list, const Panel& panel);
