// A button's numbers read and written by the record layout, and the
// fields of a panel as the reports read them, for the guard of a change.
#include "panels/panel_values.h"

namespace {

const RecordField& OwnField(ButtonOwnField field) { return kButtonOwnFields[static_cast<int>(field)]; }

// The numbers a signed field of `width` bytes holds.
constexpr Range SignedRange(int width) {
    const std::int64_t high = (std::int64_t{1} << (8 * width - 1)) - 1;
    return {-high - 1, high};
}
static_assert(SignedRange(2).low == -32768 && SignedRange(4).high == 2147483647LL);

// One field of a panel: its bytes and what it belongs to.
struct PanelField {
    std::int64_t offset, end;
    PanelFieldOwner owner;
};

std::vector<PanelField> PanelFields(const Panel& panel, FileImage image) {
    std::vector<PanelField> fields = {{0, 20, {-1, -1}},
                                      {kPanelCountOffset, kPanelCountOffset + 1, {-1, -1}},
                                      {kPanelMacroOffsetField, kPanelMacroOffsetField + 2, {-1, -1}}};
    // The fields the walk and the listing read: the kind and length of
    // each record, and the numbers of its kind (a toolbar does not read Y).
    auto reads = [&panel](ButtonOwnField field) {
        if (field == ButtonOwnField::Kind || field == ButtonOwnField::Length) return true;
        for (const ButtonNumberName& number : panel.kind->numbers) {
            if (number.field == field) return true;
        }
        return false;
    };
    for (int number = 0; number < panel.count; ++number) {
        const Button& button = panel.buttons[number];
        for (int which = 0; which < kButtonOwnFieldCount; ++which) {
            const auto field = static_cast<ButtonOwnField>(which);
            if (!reads(field)) continue;
            const RecordField& at = kButtonOwnFields[which];
            fields.push_back({button.start + at.offset, button.start + at.offset + at.width,
                              PanelFieldOwner::Own(number, field)});
        }
        if (button.separator) continue;
        for (int shift = 0; shift < kShiftStates; ++shift) {
            const std::int64_t cell = button.record.cellsAt + 2 * shift;
            fields.push_back({cell, cell + 2, PanelFieldOwner::Binding(number, shift)});
            // The name of a macro a cell binds, with its NUL.
            BindingCell binding = ReadBindingCell(image, cell);
            if (binding.type == kTypeMacro) {
                const std::int64_t name = panel.macros.start[binding.index];
                fields.push_back({name, name + ReadText(image, name).length + 1, {-1, -1}});
            }
        }
    }
    return fields;
}

}  // namespace

std::int64_t ButtonNumberOf(const ButtonRecord& record, ButtonOwnField field) {
    switch (field) {
        case ButtonOwnField::X: return record.x;
        case ButtonOwnField::Y: return record.y;
        case ButtonOwnField::Width: return record.width;
        default: return 0;
    }
}

std::string WriteButtonNumber(std::vector<std::uint8_t>& bytes, std::int64_t start, ButtonOwnField field,
                              const std::string& value, FieldSpans& spans) {
    const RecordField& at = OwnField(field);
    const Range range = SignedRange(at.width);
    const char* text = value.c_str();
    std::int64_t number;
    if (!ReadNumber(text, range.low, range.high, number) || *text) return OutOfRange(range);
    PutNumber(bytes, start + at.offset, at.width, number);
    AddSpan(spans, start + at.offset, at.width);
    return {};
}

bool SharesBytes(const Panel& panel, FileImage image, PanelFieldOwner owner, bool ownRecord,
                 std::span<const ByteRun> runs) {
    for (const PanelField& field : PanelFields(panel, image)) {
        if (field.owner.button == owner.button &&
            (ownRecord ? field.owner.IsOwnField() : field.owner.field == owner.field)) {
            continue;
        }
        for (const ByteRun& run : runs) {
            if (run.offset < field.end && field.offset < run.offset + run.size) return true;
        }
    }
    return false;
}

std::vector<std::int64_t> PanelLayout(const Panel& panel, FileImage image) {
    std::vector<std::int64_t> layout = {panel.count, ReadI16(image, kPanelMacroOffsetField)};
    for (int number = 0; number < panel.count; ++number) layout.push_back(panel.buttons[number].start);
    return layout;
}

std::vector<std::int64_t> WalkPanelLayout(FileImage image) {
    const int count = ReadU8(image, kPanelCountOffset);
    std::vector<std::int64_t> layout = {count, ReadI16(image, kPanelMacroOffsetField)};
    std::int64_t start = kPanelFirstRecord;
    for (int number = 0; number < count; ++number) {
        layout.push_back(start);
        start += ReadButtonRecord(image, start).length;
    }
    return layout;
}
