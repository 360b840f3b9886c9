// The values of a toolbar's or keypad's buttons, read and written side by
// side: a button's numbers (its position and width) by the record layout,
// and the guard of a change against records that overlap. In a damaged
// file a record can be shorter than the fields the reports read, so that a
// button's width is the next button's binding, or lie over the header or
// the macro names: a change there would change another value too, move
// the records or rename a macro, and is refused.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/field_bytes.h"
#include "output/value_words.h"
#include "panels/panel_file.h"

// A button's number (its X, Y or width) as the listing shows it.
std::int64_t ButtonNumberOf(const ButtonRecord& record, ButtonOwnField field);
// Writes `value`, a number as the listing shows it, into the field of the
// record at `start` (a signed number of the field's bytes: X and Y from
// -32768 to 32767, the width a 32-bit number), and notes its bytes in `spans`. Returns an empty
// string, or why the value is refused (then nothing was written).
std::string WriteButtonNumber(std::vector<std::uint8_t>& bytes, std::int64_t start, ButtonOwnField field,
                              const std::string& value, FieldSpans& spans);

// What a field of a panel belongs to: a button's binding in one shift
// state, one of its own fields, or the header and the macro names.
struct PanelFieldOwner {
    int button;  // -1: the header or a macro name
    int field;   // 0-3: a binding's shift state; then kOwnFieldBase + ButtonOwnField
    static constexpr int kOwnFieldBase = kShiftStates;
    static constexpr PanelFieldOwner Binding(int button, int shift) { return {button, shift}; }
    static constexpr PanelFieldOwner Own(int button, ButtonOwnField field) {
        return {button, kOwnFieldBase + static_cast<int>(field)};
    }
    bool IsOwnField() const { return field >= kOwnFieldBase; }
};

// Whether `runs`, bytes a change writes in `image` (of which `panel` is
// the decoding), are also those of another field than `owner`'s: of
// another button, of a binding, the header or a macro a cell binds. With
// `ownRecord`, every own field of owner's button counts as its own.
bool SharesBytes(const Panel& panel, FileImage image, PanelFieldOwner owner, bool ownRecord,
                 std::span<const ByteRun> runs);

// What the record walk rests on: the count, the stored macro list position
// and where each record starts; a change that alters it moves the records.
std::vector<std::int64_t> PanelLayout(const Panel& panel, FileImage image);
// The same, walked again in `image` after a change, without decoding it.
std::vector<std::int64_t> WalkPanelLayout(FileImage image);
