// Each kind of field has one codec: what its read side shows, its write
// side takes back to the same bytes. Written through the write side, every
// setting of a profile filled with values and junk, and every kind of
// binding cell, reads back as it was shown, and no byte outside the field
// changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "binding/binding_value.h"
#include "key_table_builder.h"
#include "keys/key_table_file.h"
#include "named_cases.h"
#include "session/session_model.h"
#include "session_builder.h"

namespace {

// Copies a built profile into a block of kImageSize bytes: a shorter file is padded with zero
// bytes, so the codecs can read any offset of the layout.
std::vector<std::uint8_t> Block(const Bytes& file) {
    std::vector<std::uint8_t> block(file.begin(), file.end());
    block.resize(static_cast<std::size_t>(kImageSize));
    return block;
}

// Decodes one setting into the text the tool would show, taken by its length rather than up to a
// NUL.
std::string Shown(const SessionEntry& entry, const std::vector<std::uint8_t>& block) {
    SettingValue value;
    DecodeSetting(entry, FileImage{block.data()}, value);
    return std::string(value.text.text, static_cast<std::size_t>(value.text.length));
}

// Each span is half-open: an offset equal to offset plus size is outside it.
bool InSpans(const FieldSpans& spans, std::int64_t offset) {
    for (int span = 0; span < spans.count; ++span) {
        if (offset >= spans.offset[span] && offset < spans.offset[span] + spans.size[span]) return true;
    }
    return false;
}

// The offsets outside `spans` where `before` and `after` differ.
std::vector<std::int64_t> ChangedOutside(const std::vector<std::uint8_t>& before,
                                         const std::vector<std::uint8_t>& after, const FieldSpans& spans) {
    // Walks `before` byte by byte, so `after` must be at least as long.
    std::vector<std::int64_t> changed;
    for (std::size_t at = 0; at < before.size(); ++at) {
        if (before[at] != after[at] && !InSpans(spans, static_cast<std::int64_t>(at))) {
            changed.push_back(static_cast<std::int64_t>(at));
        }
    }
    return changed;
}

// For every setting, its shown text is written back into a copy of the full profile. The write
// must report no error, every setting must still show what it showed, and only the spans the write
// reports may change, so the junk in gaps and spare bits must survive.
TEST(SettingCodec, EverySettingWrittenAsShownReadsBackTheSame) {
    const std::vector<std::uint8_t> before = Block(FullSessionProfile().Build());
    for (int setting = 0; setting < kSettingCount; ++setting) {
        const SessionEntry& entry = SettingEntry(setting);
        const std::string shown = Shown(entry, before);
        std::vector<std::uint8_t> after = before;
        FieldSpans spans;
        // An empty string from EncodeSetting means the text was taken; `spans` receives the bytes
        // it may have written.
        EXPECT_EQ(EncodeSetting(entry, after, shown, spans), "") << entry.label << " = " << shown;
        for (int other = 0; other < kSettingCount; ++other) {
            EXPECT_EQ(Shown(SettingEntry(other), after), Shown(SettingEntry(other), before))
                << SettingEntry(other).label << " after writing " << entry.label;
        }
        EXPECT_EQ(ChangedOutside(before, after, spans), std::vector<std::int64_t>{}) << entry.label;
    }
}

struct CellCase : NamedCase {
    Cell cell;
};

class BindingCodec : public testing::TestWithParam<CellCase> {};

TEST_P(BindingCodec, WrittenAsShownGivesBackItsTwoBytes) {
    constexpr int kKey = 37;
    const std::int64_t offset = KeyCellOffset(kKey, 2);
    // Key 37 is bound under Ctrl, and two macro names are listed so that Macro(1) has a name to
    // show and take back.
    const std::vector<std::uint8_t> before = Block(
        KeyTableBuilder(KeyVersion::V1_26).Bind(kKey, Shift::Ctrl, GetParam().cell).Macros({"logon", "exit"}).Build());
    FunctionList list;
    // A Missing source must still give a loaded function list; otherwise the test stops here.
    ASSERT_EQ(LoadFunctionList(FunctionListSource{FunctionListSource::Missing}, list), FunctionListLoad::Loaded);
    FileImage image{before.data()};
    MacroNames macros;
    // Macro names are indexed from the list that follows the key table, whose start depends on the
    // key count the image holds.
    IndexMacroNames(image, KeyMacroListStart(KeyCountOf(image)), macros);

    std::string shown;
    ShowBindingValue(DecodeBinding(list, image, offset, macros), shown);
    std::vector<std::uint8_t> after = before;
    FieldSpans spans;
    // The shown text must give back the identical block, unused bits included, with exactly one
    // two-byte span at the cell.
    EXPECT_EQ(WriteBindingValue(list, macros, after, offset, shown, spans), "") << shown;
    EXPECT_EQ(after, before) << shown;
    ASSERT_EQ(spans.count, 1);
    EXPECT_EQ(spans.offset[0], offset);
    EXPECT_EQ(spans.size[0], 2);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfCell, BindingCodec,
    testing::Values(CellCase{{"an Action"}, Action(3)}, CellCase{{"an Edit with I"}, Edit(5).WithI()},
                    CellCase{{"a Char with R"}, Char('x').WithR()},
                    CellCase{{"an Oper with I and R"}, Oper(7).WithI().WithR()},
                    CellCase{{"the second macro"}, Macro(1)}, CellCase{{"a shift state"}, OfType(15, 9)},
                    CellCase{{"the unused bits kept"}, Edit(3).WithBits(0xA0)},
                    CellCase{{"an empty Char"}, Char(0)}),
    CaseName());

}  // namespace
