/*
 * Builds a toolbar or keypad image from the version text, records laid end to end from 28, and
 * then the macro names. The count byte and the macro list field are written last because both
 * depend on how many records there are and where the list starts. Add and Separator queue records,
 * while Count and MacroOffset only replace the values Image would compute.
 */
#include "panel_builder.h"

#include <stdexcept>

namespace {

constexpr std::size_t kCountOffset = 25;
constexpr std::size_t kMacroOffsetField = 26;
constexpr std::size_t kMacroOffsetBase = 24;
constexpr std::size_t kFirstRecord = 28;
constexpr std::size_t kRecordHead = 24;

}  // namespace

PanelBuilder PanelBuilder::Toolbar() { return PanelBuilder("Tarnu Toolbar V1.26 "); }
PanelBuilder PanelBuilder::Keypad() { return PanelBuilder("Tarnu KeyPad V1.26  "); }

PanelBuilder& PanelBuilder::Add(const Button& button) {
    // Image writes the width at +20 to +23, so a record shorter than 24 bytes would overlap the
    // record after it.
    if (button.size < kRecordHead) throw std::invalid_argument("a record takes at least 24 bytes");
    records_.push_back(button);
    return *this;
}

PanelBuilder& PanelBuilder::Separator(Button separator) {
    separator.kind = kSeparator;
    return Add(separator);
}

PanelBuilder& PanelBuilder::Macros(const std::vector<std::string>& names) {
    macros_ = names;
    return *this;
}

PanelBuilder& PanelBuilder::Count(std::uint8_t count) {
    count_ = count;
    return *this;
}

PanelBuilder& PanelBuilder::MacroOffset(std::int16_t offset) {
    macroOffset_ = offset;
    return *this;
}

ImageBuilder PanelBuilder::Image() const {
    ImageBuilder image;
    image.Chars(0, version_).Resize(kFirstRecord);
    std::size_t at = kFirstRecord;
    for (const Button& record : records_) {
        image.U8(at, record.kind)
            .I16(at + 2, record.x)
            .I16(at + 4, record.y)
            .I16(at + 6, record.length.value_or(static_cast<std::int16_t>(record.size)))
            .I32(at + 20, record.width)
            .Resize(at + record.size);
        // Each record's cells sit at +8 to +15, two bytes each, in the order normal, shift, ctrl,
        // alt.
        const Cell cells[] = {record.normal, record.shift, record.ctrl, record.alt};
        for (std::size_t shift = 0; shift < 4; ++shift) {
            image.U8(at + 8 + 2 * shift, cells[shift].first).U8(at + 9 + 2 * shift, cells[shift].index);
        }
        at += record.size;
    }
    const std::size_t listStart = at;
    for (const std::string& name : macros_) {
        image.Text(at, name);
        at += name.size() + 1;
    }
    image.U8(kCountOffset, count_.value_or(static_cast<std::uint8_t>(records_.size())));
    // The field counts from 24: two default records end at 28 + 48 = 76, so the field holds 52.
    image.I16(kMacroOffsetField, macroOffset_.value_or(static_cast<std::int16_t>(listStart - kMacroOffsetBase)));
    return image;
}

Bytes PanelBuilder::Build() const { return Image().Build(); }
