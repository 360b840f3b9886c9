// Every value object of a listing's JSON (a setting, a binding, a button)
// carries its field's exact bytes as "hex", and --build writes them back:
// an object copied from one file's JSON into another's brings along what
// no listing shows (the bytes after a text's NUL, a binding's unused bits,
// a colour's fourth byte). The places are checked against the builders'
// own copy of the layouts, not the tool's tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "edited_files.h"
#include "key_table_builder.h"
#include "named_cases.h"
#include "panel_builder.h"
#include "session_builder.h"
#include "tool_runner.h"

namespace {

using Json = nlohmann::json;

std::string Extension(const std::string& name) { return name.substr(name.rfind('.')); }

Bytes AsBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Example(const std::string& name) {
    const std::filesystem::path examples = std::filesystem::path(RAREDUZUVER_GOLDEN_DIR) / ".." / ".." / "examples";
    std::ifstream file(examples / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// `count` bytes of `file` from `offset` as lower-case hex; past the file's
// end zeros, as the tool reads them.
std::string HexOf(const Bytes& file, std::size_t offset, std::size_t count) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t at = offset; at < offset + count; ++at) {
        std::uint8_t byte = at < file.size() ? file[at] : 0;
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

int I16At(const Bytes& file, std::size_t offset) {
    auto low = offset < file.size() ? file[offset] : 0;
    auto high = offset + 1 < file.size() ? file[offset + 1] : 0;
    return static_cast<std::int16_t>(low | high << 8);
}

// The JSON listing of `name`, as the tool writes it.
Json Listing(const Sandbox& sandbox, const std::string& name) {
    ToolRun run = sandbox.Run({"--json", name});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.err, "");
    return Json::parse(run.out);
}

// What a value object's "hex" says, and the bytes the layout puts there.
struct Found {
    std::string object;
    std::string hex;
    std::string expected;
};

std::string HexMember(const Json& object) { return object.value("hex", std::string("(no hex)")); }

// A setting's bytes: its room, its number's width, both numbers of a pair
// (a colour pair's partner 32 bytes on), the shared byte of a find flag.
std::vector<Found> SettingHexes(const Json& document, const Bytes& file) {
    std::vector<Found> found;
    for (const Json& setting : document["settings"]) {
        const std::string label = setting["label"];
        const SessionField& field = SessionFieldNamed(label);
        auto offset = static_cast<std::size_t>(field.offset);
        std::string expected;
        switch (field.type) {
            case SessionFieldType::ColorPair: expected = HexOf(file, offset, 1) + HexOf(file, offset + 32, 1); break;
            case SessionFieldType::FindBit: expected = HexOf(file, offset, 1); break;
            default: expected = HexOf(file, offset, static_cast<std::size_t>(field.room)); break;
        }
        found.push_back({label, HexMember(setting), expected});
    }
    return found;
}

// A key's four cells, two bytes each, from byte 24 on.
std::vector<Found> KeyHexes(const Json& document, const Bytes& file) {
    std::vector<Found> found;
    for (const Json& key : document["keys"]) {
        const int number = key["number"];
        for (std::size_t shift = 0; shift < 4; ++shift) {
            found.push_back({"key " + std::to_string(number) + " shift " + std::to_string(shift),
                             HexMember(key["bindings"][shift]),
                             HexOf(file, 24 + 8 * static_cast<std::size_t>(number) + 2 * shift, 2)});
        }
    }
    return found;
}

// Records from byte 28, each found through the length at 6 of the one
// before: the button's kind (0), x (2), y (4), length (6) and width (20),
// and its four cells from 8.
std::vector<Found> ButtonHexes(const Json& document, const Bytes& file) {
    std::vector<Found> found;
    std::size_t start = 28;
    for (const Json& button : document["buttons"]) {
        const std::string name = "button " + std::to_string(button["number"].get<int>());
        found.push_back({name, HexMember(button),
                         HexOf(file, start, 1) + HexOf(file, start + 2, 2) + HexOf(file, start + 4, 2) +
                             HexOf(file, start + 6, 2) + HexOf(file, start + 20, 4)});
        std::size_t shift = 0;
        for (const Json& binding : button["bindings"]) {
            found.push_back({name + " shift " + std::to_string(shift), HexMember(binding),
                             HexOf(file, start + 8 + 2 * shift, 2)});
            ++shift;
        }
        start = static_cast<std::size_t>(static_cast<std::int64_t>(start) + I16At(file, start + 6));
    }
    return found;
}

struct LayoutCase : NamedCase {
    std::string name;
    Bytes bytes;
    std::size_t objects;  // value objects the listing holds
};

std::vector<LayoutCase> LayoutCases() {
    SessionBuilder hidden = FullSessionProfile();
    hidden.Text("Session Name", std::string("Office\0OLDSECRET", 16)).FindByte(0xFD).Swatch(3, {3, 2, 1, 0xEE});
    Bytes cut = FullSessionProfile().Build();
    cut.resize(700);
    const Bytes keys = KeyTableBuilder(KeyVersion::V1_26)
                           .Bind(12, Shift::Shift, Action(18).WithI().WithBits(0xA0))
                           .Bind(118, Shift::Alt, Macro(0).WithBits(0x80))
                           .Macros({"logon"})
                           .Build();
    const Bytes toolbar = PanelBuilder::Toolbar()
                              .Add({.x = 10, .y = 77, .width = 40, .normal = Action(2).WithBits(0x20), .kind = 7,
                                    .size = 30})
                              .Separator({.x = 55, .width = 8})
                              .Add({.x = -5, .width = 24, .normal = Macro(0), .alt = Char('A').WithR()})
                              .Macros({"logon"})
                              .Build();
    const Bytes keypad = PanelBuilder::Keypad().Add({.x = 1, .y = -2, .width = 30, .normal = Edit(0)}).Build();
    return {
        {{"a profile with bytes no listing shows"}, "a.ses", hidden.Build(), 165},
        {{"a profile cut short, its later fields past its end"}, "b.ses", cut, 165},
        {{"office.ses"}, "office.ses", Example("office.ses"), 165},
        {{"branch.ses"}, "branch.ses", Example("branch.ses"), 165},
        {{"a key table with unused bits set"}, "a.key", keys, 119 * 4},
        {{"office.key"}, "office.key", Example("office.key"), 119 * 4},
        {{"branch.key"}, "branch.key", Example("branch.key"), 119 * 4},
        {{"legacy.key, 116 keys"}, "legacy.key", Example("legacy.key"), 116 * 4},
        {{"a toolbar with a long record, an odd kind and a separator"}, "a.bar", toolbar, 3 + 2 * 4},
        {{"office.bar"}, "office.bar", Example("office.bar"), 0},
        {{"a keypad"}, "a.pad", keypad, 1 + 4},
        {{"office.pad"}, "office.pad", Example("office.pad"), 0},
    };
}

class ListingHex : public testing::TestWithParam<LayoutCase> {};

TEST_P(ListingHex, IsTheFieldsBytesWhereTheLayoutPutsThem) {
    const LayoutCase& test = GetParam();
    ASSERT_FALSE(test.bytes.empty());
    Sandbox sandbox;
    sandbox.Write(test.name, test.bytes);
    const Json document = Listing(sandbox, test.name);
    const std::string extension = Extension(test.name);
    const std::vector<Found> found = extension == ".ses"   ? SettingHexes(document, test.bytes)
                                     : extension == ".key" ? KeyHexes(document, test.bytes)
                                                           : ButtonHexes(document, test.bytes);
    if (test.objects != 0) {
        EXPECT_EQ(found.size(), test.objects);
    }
    ASSERT_GT(found.size(), 4u);
    for (const Found& object : found) EXPECT_EQ(object.hex, object.expected) << object.object;
    // The whole file stays at the end, as before.
    EXPECT_EQ(document["bytes"]["hex"], HexOf(test.bytes, 0, test.bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(Files, ListingHex, testing::ValuesIn(LayoutCases()), CaseName());

// An object copied from one file's JSON into another's, and what the built
// file holds then: the second file, but for the copied bytes.
struct Copy : NamedCase {
    std::string extension;
    Bytes from;
    Bytes into;
    std::function<Json&(Json&)> object;
    std::vector<std::pair<std::size_t, Bytes>> copied;  // offsets and bytes written out by hand
};

Json& Setting(Json& document, const std::string& label) {
    for (Json& setting : document["settings"]) {
        if (setting["label"] == label) return setting;
    }
    throw std::runtime_error("no setting " + label);
}

Bytes Padded(const std::string& text, std::size_t room) {
    Bytes bytes(text.begin(), text.end());
    bytes.resize(room, 0);
    return bytes;
}

std::vector<Copy> Copies() {
    SessionBuilder secret = FullSessionProfile();
    secret.Image().Fill(301, 41, 0);
    secret.Text("Session Name", std::string("Office\0OLDSECRET", 16));
    SessionBuilder swatch = FullSessionProfile();
    swatch.Swatch(3, {9, 8, 7, 0xEE});
    SessionBuilder flags = FullSessionProfile();
    flags.FindByte(0xFD);  // Words and Auto Find, and bits no flag owns
    SessionBuilder matchOnly = FullSessionProfile();
    matchOnly.FindByte(0x02);
    return {
        {{"a text with what follows its NUL"}, ".ses", secret.Build(), FullSessionProfile().Build(),
         [](Json& d) -> Json& { return Setting(d, "Session Name"); },
         {{301, Padded(std::string("Office\0OLDSECRET", 16), 41)}}},
        {{"a colour with its fourth byte"}, ".ses", swatch.Build(), FullSessionProfile().Build(),
         [](Json& d) -> Json& { return Setting(d, "Color swatch 3"); }, {{36, {9, 8, 7, 0xEE}}}},
        // The other bits of the byte belong to the other flags, and to none.
        {{"a flag, its own bit of the shared byte alone"}, ".ses", flags.Build(), matchOnly.Build(),
         [](Json& d) -> Json& { return Setting(d, "Find Words"); }, {{2863, {0x03}}}},
        {{"a binding with its unused bits"}, ".key",
         KeyTableBuilder().Bind(12, Shift::Shift, Action(18).WithI().WithBits(0xA0)).Build(),
         KeyTableBuilder().Bind(12, Shift::Shift, Action(18).WithI()).Build(),
         [](Json& d) -> Json& { return d["keys"][12]["bindings"][1]; }, {{24 + 8 * 12 + 2, {0xA1, 18}}}},
        // A toolbar's button: its kind, unread Y, place and width, and its
        // bindings, each with its own hex.
        {{"a button with its kind and a toolbar's unread y"}, ".bar",
         PanelBuilder::Toolbar().Add({.x = 10, .y = 77, .width = 40, .normal = Action(2), .kind = 7}).Build(),
         PanelBuilder::Toolbar().Add({.x = 5, .width = 20, .normal = Edit(1)}).Build(),
         [](Json& d) -> Json& { return d["buttons"][0]; },
         {{28, {7}}, {30, {10, 0, 77, 0}}, {36, {0x00, 2}}, {48, {40, 0, 0, 0}}}},
    };
}

class CopiedObject : public testing::TestWithParam<Copy> {};

TEST_P(CopiedObject, BringsItsBytesIntoTheOtherFile) {
    const Copy& test = GetParam();
    Sandbox sandbox;
    sandbox.Write("from" + test.extension, test.from);
    sandbox.Write("into" + test.extension, test.into);
    Json from = Listing(sandbox, "from" + test.extension);
    Json into = Listing(sandbox, "into" + test.extension);
    test.object(into) = test.object(from);
    sandbox.Write("in.json", AsBytes(into.dump(1)));
    const std::string built = "out" + test.extension;
    const std::string notice = test.extension == ".ses" ? "" : kNoKeyList;
    // The copied bytes show the copied texts: nothing is taken from text.
    ExpectRun(sandbox.Run({"--build", "in.json", built}),
              notice + "Wrote " + built + " (" + std::to_string(test.into.size()) + " bytes)\n", 0);
    Bytes expected = test.into;
    for (const auto& [offset, bytes] : test.copied) {
        ASSERT_LE(offset + bytes.size(), expected.size());
        std::copy(bytes.begin(), bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    ASSERT_NE(expected, test.into);
    EXPECT_EQ(ReadBack(sandbox, built), expected);
}

INSTANTIATE_TEST_SUITE_P(Objects, CopiedObject, testing::ValuesIn(Copies()), CaseName());

// A copied button whose hex would give its record another length (and so
// move the records after it) is not written: its place and width come from
// their texts, its record keeps its length.
TEST(CopiedButton, ThatWouldMoveTheRecordsAfterItTakesItsValuesFromText) {
    Sandbox sandbox;
    const Bytes into = PanelBuilder::Toolbar()
                           .Add({.x = 5, .width = 20, .normal = Edit(1)})
                           .Add({.x = 30, .width = 20, .normal = Edit(2)})
                           .Build();
    sandbox.Write("from.bar", PanelBuilder::Toolbar().Add({.x = 10, .width = 40, .kind = 7, .size = 30}).Build());
    sandbox.Write("into.bar", into);
    Json from = Listing(sandbox, "from.bar");
    Json document = Listing(sandbox, "into.bar");
    document["buttons"][0]["loc"] = from["buttons"][0]["loc"];
    document["buttons"][0]["width"] = from["buttons"][0]["width"];
    document["buttons"][0]["hex"] = from["buttons"][0]["hex"];
    sandbox.Write("in.json", AsBytes(document.dump()));
    ExpectRun(sandbox.Run({"--build", "in.json", "out.bar"}),
              kNoKeyList + "Wrote out.bar (" + std::to_string(into.size()) +
                  " bytes)\ntaken from text: 00:loc\ntaken from text: 00:width\n",
              0);
    Bytes expected = into;
    expected[30] = 10;  // loc
    expected[48] = 40;  // width
    EXPECT_EQ(ReadBack(sandbox, "out.bar"), expected);
}

// A hex that is not its field's width, or no hex at all, is refused with
// one line, status 8, and nothing is written.
struct HexRefusal : NamedCase {
    std::string name;
    Bytes bytes;
    std::function<void(Json&)> edit;
    std::string out;
};

std::string Shorter(const Json& value) { return value.get<std::string>().substr(2); }

std::vector<HexRefusal> HexRefusals() {
    const Bytes profile = FullSessionProfile().Build();
    const Bytes toolbar = PanelBuilder::Toolbar().Add({.x = 5, .width = 20, .normal = Edit(1)}).Build();
    const std::string nothing = "nothing was written\n";
    return {
        {{"a text's hex a byte short"}, "a.ses", profile,
         [](Json& d) { Setting(d, "Session Name")["hex"] = Shorter(Setting(d, "Session Name")["hex"]); },
         "rareduzuver: in.json: Session Name: its \"hex\" does not hold the 41 bytes of its field\n" + nothing},
        {{"a pair's hex of its first number alone"}, "a.ses", profile,
         [](Json& d) { Setting(d, "Find Dialog Position")["hex"] = "64000000"; },
         "rareduzuver: in.json: Find Dialog Position: its \"hex\" does not hold the 8 bytes of its field\n" +
             nothing},
        {{"a hex with a letter past f"}, "a.ses", profile, [](Json& d) { Setting(d, "Alarm")["hex"] = "0g"; },
         "rareduzuver: in.json: Alarm: its \"hex\" is no hexadecimal bytes, two digits each\n" + nothing},
        {{"a hex of an odd number of digits"}, "a.ses", profile, [](Json& d) { Setting(d, "Alarm")["hex"] = "001"; },
         "rareduzuver: in.json: Alarm: its \"hex\" is no hexadecimal bytes, two digits each\n" + nothing},
        {{"a hex that is a number"}, "a.ses", profile, [](Json& d) { Setting(d, "Alarm")["hex"] = 1; },
         "rareduzuver: in.json: Alarm: its \"hex\" is no hexadecimal bytes, two digits each\n" + nothing},
        {{"a binding's hex of three bytes"}, "a.bar", toolbar,
         [](Json& d) { d["buttons"][0]["bindings"][2]["hex"] = "000000"; },
         kNoKeyList + "rareduzuver: in.json: 00:Ctrl: its \"hex\" does not hold the 2 bytes of its field\n" + nothing},
        {{"a button's hex of its kind alone"}, "a.bar", toolbar, [](Json& d) { d["buttons"][0]["hex"] = "00"; },
         kNoKeyList + "rareduzuver: in.json: button 00: its \"hex\" does not hold the 11 bytes of its field\n" +
             nothing},
    };
}

class BuildHexRefusal : public testing::TestWithParam<HexRefusal> {};

TEST_P(BuildHexRefusal, WritesNothing) {
    const HexRefusal& test = GetParam();
    Sandbox sandbox;
    sandbox.Write(test.name, test.bytes);
    Json document = Listing(sandbox, test.name);
    test.edit(document);
    sandbox.Write("in.json", AsBytes(document.dump()));
    const std::string built = "out" + Extension(test.name);
    ExpectRun(sandbox.Run({"--build", "in.json", built}), test.out, 8);
    EXPECT_FALSE(FileExists(sandbox, built));
}

INSTANTIATE_TEST_SUITE_P(Documents, BuildHexRefusal, testing::ValuesIn(HexRefusals()), CaseName());

}  // namespace
