// --build JSON FILE: the JSON of a listing carries the whole file, and
// --build writes it again byte for byte; a value a user edited in the JSON
// is written as --set writes it; a document --build cannot trust writes
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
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

// What a run on a key table, toolbar or keypad says first when no key.lst
// is installed, as the listings do.
std::string Notice(const std::string& name) {
    return Extension(name) == ".ses" ? "" : std::string("Error opening file ") + kInstalledKeyListPath + "\n";
}

// The JSON listing of `name`, as the tool writes it.
std::string Listing(const Sandbox& sandbox, const std::string& name) {
    ToolRun run = sandbox.Run({"--json", name});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.err, "");
    return run.out;
}

Bytes AsBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The document as the tool wrote it before its values carried their bytes.
Json WithoutHex(Json document) {
    for (const char* list : {"settings", "keys", "buttons"}) {
        if (!document.contains(list)) continue;
        for (Json& object : document[list]) {
            object.erase("hex");
            if (!object.contains("bindings")) continue;
            for (Json& binding : object["bindings"]) binding.erase("hex");
        }
    }
    return document;
}

KeyTableBuilder OfficeKeys(KeyVersion version) {
    KeyTableBuilder keys(version);
    keys.Bind(12, Shift::Shift, Action(18).WithI().WithBits(0xA0))
        .Bind(37, Shift::Ctrl, Oper(5))
        .Bind(28, Shift::Normal, Char('x'))
        .Bind(1, Shift::Normal, Macro(1))
        .Bind(2, Shift::Normal, OfType(15, 7))
        .Macros({"logon", "logoff", "logon"});
    return keys;
}

Bytes Toolbar() {
    return PanelBuilder::Toolbar()
        .Add({.x = 10, .width = 40, .normal = Action(2)})
        .Add({.x = 55, .width = 8, .kind = kSeparator})
        .Add({.x = -5, .width = 24, .normal = Macro(0), .alt = Char('A').WithR()})
        .Macros({"logon", "logoff"})
        .Build();
}

Bytes Keypad() { return PanelBuilder::Keypad().Add({.x = 1, .y = 2, .width = 30, .normal = Edit(0)}).Build(); }

// A profile with bytes no listing shows: junk after a text's NUL, the
// Icon Number's top bit, the find options' upper bits, a swatch's fourth
// byte.
Bytes HiddenBytesProfile() {
    SessionBuilder profile = FullSessionProfile();
    profile.Text("Session Name", std::string("Office\0OLDSECRET", 16));
    profile.Set("Icon Number", 0xFF);
    profile.FindByte(0xFC);
    profile.Swatch(3, {3, 2, 1, 0xEE});
    return profile.Build();
}

Bytes Cut(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

struct RoundTrip : NamedCase {
    std::string name;
    Bytes bytes;
};

std::vector<RoundTrip> RoundTrips() {
    std::vector<RoundTrip> cases = {
        {{"a full profile"}, "a.ses", FullSessionProfile().Build()},
        {{"a profile with bytes the listing does not show"}, "b.ses", HiddenBytesProfile()},
        {{"a profile cut short"}, "c.ses", Cut(FullSessionProfile().Build(), 700)},
        {{"a profile with bytes past its fields"}, "d.ses", [] {
             Bytes bytes = FullSessionProfile().Build();
             bytes.insert(bytes.end(), {0x00, 0x7F, 0x1B, 0xFF});
             return bytes;
         }()},
        {{"key table 1.00"}, "a.key", OfficeKeys(KeyVersion::V1_00).Build()},
        {{"key table 1.01"}, "b.key", OfficeKeys(KeyVersion::V1_01).Build()},
        {{"key table 1.26"}, "c.key", OfficeKeys(KeyVersion::V1_26).Build()},
        {{"a toolbar with a separator"}, "a.bar", Toolbar()},
        {{"a keypad"}, "a.pad", Keypad()},
    };
    const std::filesystem::path examples = std::filesystem::path(RAREDUZUVER_GOLDEN_DIR) / ".." / ".." / "examples";
    for (const char* name : {"office.ses", "branch.ses", "office.key", "branch.key", "legacy.key", "office.bar",
                             "office.pad"}) {
        std::ifstream file(examples / name, std::ios::binary);
        cases.push_back({{name}, name, Bytes(std::istreambuf_iterator<char>(file), {})});
    }
    return cases;
}

class BuildRoundTrip : public testing::TestWithParam<RoundTrip> {};

// --json then --build gives the very bytes the listing was made of.
TEST_P(BuildRoundTrip, GivesTheSameBytes) {
    const RoundTrip& test = GetParam();
    ASSERT_FALSE(test.bytes.empty()) << test.name;
    Sandbox sandbox;
    sandbox.Write(test.name, test.bytes);
    sandbox.Write("listing.json", AsBytes(Listing(sandbox, test.name)));
    const std::string rebuilt = "rebuilt" + Extension(test.name);
    ExpectRun(sandbox.Run({"--build", "listing.json", rebuilt}),
              Notice(rebuilt) + "Wrote " + rebuilt + " (" + std::to_string(test.bytes.size()) + " bytes)\n", 0);
    EXPECT_EQ(ReadBack(sandbox, rebuilt), test.bytes);
    // The rebuilt file lists as the original does.
    EXPECT_EQ(sandbox.Run({"--textconv", rebuilt}).out, sandbox.Run({"--textconv", test.name}).out);
    // A document whose values carry no bytes of their own builds the same.
    sandbox.Write("listing.json", AsBytes(WithoutHex(Json::parse(Listing(sandbox, test.name))).dump()));
    ExpectRun(sandbox.Run({"--no-backup", "--build", "listing.json", rebuilt}),
              Notice(rebuilt) + "Wrote " + rebuilt + " (" + std::to_string(test.bytes.size()) + " bytes)\n", 0);
    EXPECT_EQ(ReadBack(sandbox, rebuilt), test.bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, BuildRoundTrip, testing::ValuesIn(RoundTrips()),
                         CaseName());

// An edit a user makes in the JSON, and the --set that makes the same change.
struct Edit : NamedCase {
    std::string name;
    Bytes bytes;
    std::function<void(Json&)> edit;
    std::string path;
    std::string value;
};

Json& Setting(Json& document, const std::string& label) {
    for (Json& setting : document["settings"]) {
        if (setting["label"] == label) return setting;
    }
    throw std::runtime_error("no setting " + label);
}

// The key or button object of `number`, wherever it stands in its list.
Json& Numbered(Json& document, const char* list, int number) {
    for (Json& object : document[list]) {
        if (object["number"] == number) return object;
    }
    throw std::runtime_error("no number " + std::to_string(number));
}

// Leaves out the first object of `list` and turns the rest around, as an
// edit with jq may leave a document.
void LeaveOutFirstAndReverse(Json& document, const char* list) {
    document[list].erase(0);
    std::reverse(document[list].begin(), document[list].end());
}

std::vector<Edit> Edits() {
    const Bytes profile = HiddenBytesProfile();
    const Bytes keys = OfficeKeys(KeyVersion::V1_26).Build();
    return {
        {{"a host name"}, "a.ses", profile,
         [](Json& d) { Setting(d, "Last Used Host Name")["text"] = "new.example.org"; }, "Last Used Host Name",
         "new.example.org"},
        {{"a text beyond ASCII"}, "a.ses", profile, [](Json& d) { Setting(d, "Window Title")["text"] = "Caf\xC3\xA9"; },
         "Window Title", "Caf\xC3\xA9"},  // --set takes UTF-8
        {{"a choice by its text"}, "a.ses", profile, [](Json& d) { Setting(d, "Terminal Type")["text"] = "Mod-3"; },
         "Terminal Type", "Mod-3"},
        {{"a colour"}, "a.ses", profile, [](Json& d) { Setting(d, "Color swatch 3")["text"] = "9,8,7"; },
         "Color swatch 3", "9,8,7"},
        {{"the Icon Number, its top bit kept"}, "a.ses", profile,
         [](Json& d) { Setting(d, "Icon Number")["text"] = "5"; }, "Icon Number", "5"},
        {{"a binding by its function name"}, "a.key", keys,
         [](Json& d) { d["keys"][37]["bindings"][2]["function"] = "FontLarger"; }, "Tab:Ctrl", "Oper FontLarger"},
        {{"a binding's flag"}, "a.key", keys, [](Json& d) { d["keys"][12]["bindings"][1]["i"] = 0; }, "F12:Shift",
         "Action 0 0 PF13"},
        {{"a toolbar button's place"}, "a.bar", Toolbar(), [](Json& d) { d["buttons"][2]["loc"] = 77; }, "02:loc",
         "77"},
        {{"a keypad button's function"}, "a.pad", Keypad(),
         [](Json& d) { d["buttons"][0]["bindings"][0]["function"] = "Tab"; }, "00:Normal", "Edit Tab"},
        {{"a keypad button's y"}, "a.pad", Keypad(), [](Json& d) { d["buttons"][0]["y"] = -9; }, "00:y", "-9"},
        // Its byte's other bits (the other flags', and the unused ones) stay.
        {{"a flag kept in one bit of a shared byte"}, "a.ses", profile,
         [](Json& d) { Setting(d, "Find Match CAse")["text"] = "Yes"; }, "Find Match CAse", "Yes"},
        // Values are found by their labels and numbers, not by their places
        // in the lists: one left out keeps its bytes, the others their own.
        {{"a setting among others left out and turned around"}, "a.ses", profile,
         [](Json& d) {
             LeaveOutFirstAndReverse(d, "settings");
             Setting(d, "Window Location Y")["text"] = "33";
         },
         "Window Location Y", "33"},
        {{"a binding among keys left out and turned around"}, "a.key", keys,
         [](Json& d) {
             LeaveOutFirstAndReverse(d, "keys");
             Json& bindings = Numbered(d, "keys", 37)["bindings"];
             std::reverse(bindings.begin(), bindings.end());
             bindings[1]["function"] = "FontLarger";
         },
         "Tab:Ctrl", "Oper FontLarger"},
        {{"a button among others left out and turned around"}, "a.bar", Toolbar(),
         [](Json& d) {
             LeaveOutFirstAndReverse(d, "buttons");
             Numbered(d, "buttons", 2)["loc"] = 77;
         },
         "02:loc", "77"},
    };
}

class BuildFromEditedJson : public testing::TestWithParam<Edit> {};

// Every object of the document keeps its hex as the listing wrote it: the
// edited value's no longer shows its text, so the value is written from its
// text, everything else from the bytes: the file is the one --set writes.
// A document without any hex, as the tool wrote them before, builds it too.
TEST_P(BuildFromEditedJson, WritesWhatSetWrites) {
    const Edit& test = GetParam();
    Sandbox sandbox;
    // Under Wine a C locale garbles an argument beyond ASCII before the tool
    // sees it.
    sandbox.SetEnvironment("LC_ALL", "C.UTF-8");
    sandbox.Write(test.name, test.bytes);
    Json document = Json::parse(Listing(sandbox, test.name));
    test.edit(document);
    sandbox.Write("edited.json", AsBytes(document.dump(1)));
    sandbox.Write("set" + Extension(test.name), test.bytes);
    ToolRun set = sandbox.Run({"--set", test.path, test.value, "--no-backup", "set" + Extension(test.name)});
    ASSERT_EQ(set.status, 0) << set.out;
    const Bytes expected = ReadBack(sandbox, "set" + Extension(test.name));
    ASSERT_NE(expected, test.bytes);
    const std::string built = "built" + Extension(test.name);
    ExpectRun(sandbox.Run({"--build", "edited.json", built}),
              Notice(built) + "Wrote " + built + " (" + std::to_string(expected.size()) + " bytes)\ntaken from text: " + test.path +
                  "\n",
              0);
    EXPECT_EQ(ReadBack(sandbox, built), expected);

    sandbox.Write("edited.json", AsBytes(WithoutHex(document).dump(1)));
    ExpectRun(sandbox.Run({"--no-backup", "--build", "edited.json", built}),
              Notice(built) + "Wrote " + built + " (" + std::to_string(expected.size()) + " bytes)\ntaken from text: " + test.path +
                  "\n",
              0);
    EXPECT_EQ(ReadBack(sandbox, built), expected);
}

INSTANTIATE_TEST_SUITE_P(Values, BuildFromEditedJson, testing::ValuesIn(Edits()),
                         CaseName());

// A document --build cannot trust is refused with one line and status 8,
// and nothing is written.
struct Refusal : NamedCase {
    std::function<std::string(const Sandbox&)> document;
    std::string out;
    std::string target = "out.ses";
};

// The listing of `name` in the sandbox (a.ses, a.key, a.bar) with `edit` made.
std::string EditedListing(const Sandbox& sandbox, const std::string& name, const std::function<void(Json&)>& edit) {
    Json document = Json::parse(Listing(sandbox, name));
    edit(document);
    return document.dump();
}

std::string EditedProfile(const Sandbox& sandbox, const std::function<void(Json&)>& edit) {
    return EditedListing(sandbox, "a.ses", edit);
}

// A value that names no place of its file, or the place of another.
Refusal Misnamed(const char* why, const std::string& name, std::function<void(Json&)> edit, const std::string& said) {
    return {{why},
            [name, edit](const Sandbox& s) { return EditedListing(s, name, edit); },
            "rareduzuver: in.json: " + said + "\nnothing was written\n",
            "out" + Extension(name)};
}

// The listing of `name` with `insertion` placed after the first `after` in
// its text: a document no JSON library writes, such as one with a member
// given twice.
std::string ListingWith(const Sandbox& sandbox, const std::string& name, const std::string& after,
                        const std::string& insertion) {
    std::string text = Listing(sandbox, name);
    std::size_t at = text.find(after);
    if (at == std::string::npos) throw std::runtime_error("no " + after + " in the listing of " + name);
    return text.insert(at + after.size(), insertion);
}

// Objects and arrays in turn, `levels` deep: {"a": [{"a": [...]}]}.
Json Nested(int levels) {
    Json value = Json::object();
    for (int level = 1; level < levels; ++level) value = level % 2 ? Json::array({value}) : Json{{"a", value}};
    return value;
}

std::vector<Refusal> Refusals() {
    return {
        {{"no JSON"}, [](const Sandbox&) { return std::string("{\"schema\": 1,"); },
         "rareduzuver: in.json is no JSON document\nnothing was written\n"},
        {{"a comparison"},
         [](const Sandbox& s) {
             ToolRun run = s.Run({"--json", "a.ses", "a.ses"});
             return run.out;
         },
         "rareduzuver: in.json is a comparison; --build needs the JSON of a listing\nnothing was written\n"},
        {{"an unknown schema"}, [](const Sandbox& s) { return EditedProfile(s, [](Json& d) { d["schema"] = 3; }); },
         "rareduzuver: in.json: its schema is not known (--build reads schema 1)\nnothing was written\n"},
        {{"no bytes"}, [](const Sandbox& s) { return EditedProfile(s, [](Json& d) { d.erase("bytes"); }); },
         "rareduzuver: in.json is incomplete: it lacks the file's \"bytes\"\nnothing was written\n"},
        {{"a hex cut short"},
         [](const Sandbox& s) {
             return EditedProfile(s, [](Json& d) {
                 d["bytes"]["hex"] = d["bytes"]["hex"].get<std::string>().substr(2);
             });
         },
         "rareduzuver: in.json is incomplete: \"hex\" does not hold \"length\" bytes\nnothing was written\n"},
        {{"a setting left out"},
         [](const Sandbox& s) { return EditedProfile(s, [](Json& d) { d["settings"][3].erase("text"); }); },
         "rareduzuver: in.json is incomplete: a value lacks a member the listing writes\nnothing was written\n"},
        {{"a file longer than the tool reads"},
         [](const Sandbox& s) {
             return EditedProfile(s, [](Json& d) {
                 d["bytes"]["length"] = 100001;
                 d["bytes"]["truncated"] = true;
             });
         },
         "rareduzuver: in.json describes a file longer than the 100000 bytes the tool reads; its rest is not in "
         "the JSON\nnothing was written\n"},
        {{"a text no byte stands for"},
         [](const Sandbox& s) {
             return EditedProfile(s, [](Json& d) { Setting(d, "Session Name")["text"] = "\xC4\x80"; });
         },
         "rareduzuver: in.json: Session Name: the text has a character no byte of the file stands for\n"
         "nothing was written\n"},
        {{"a text --set refuses"},
         [](const Sandbox& s) {
             return EditedProfile(s, [](Json& d) { Setting(d, "Terminal Type")["text"] = "Mod-9"; });
         },
         ""},
        Misnamed("a label no setting has", "a.ses", [](Json& d) { Setting(d, "Session Name")["label"] = "Sesion Name"; },
                 "no session setting has the label \"Sesion Name\""),
        Misnamed("a setting given twice", "a.ses", [](Json& d) { d["settings"].push_back(Setting(d, "Window Height")); },
                 "Window Height is given twice"),
        Misnamed("a key past the last key", "a.key", [](Json& d) { d["keys"][0]["number"] = 119; },
                 "a key table has no key 119"),
        Misnamed("a negative key", "a.key", [](Json& d) { d["keys"][0]["number"] = -1; }, "a key table has no key -1"),
        Misnamed("a fifth binding", "a.key", [](Json& d) { d["keys"][0]["bindings"].push_back(d["keys"][0]["bindings"][0]); },
                 "Escape:Normal is given twice"),
        Misnamed("a shift no key has", "a.key", [](Json& d) { d["keys"][0]["bindings"][3]["shift"] = "Meta"; },
                 "a binding's shift is Normal, Shift, Ctrl or Alt, not \"Meta\""),
        Misnamed("a negative button", "a.bar", [](Json& d) { d["buttons"][0]["number"] = -1; },
                 "a file has no button -1"),
        Misnamed("a button number past 32 bits", "a.bar", [](Json& d) { d["buttons"][0]["number"] = 4294967296LL; },
                 "a file has no button 4294967296"),
        Misnamed("a button given twice", "a.bar", [](Json& d) { d["buttons"].push_back(d["buttons"][0]); },
                 "00:loc is given twice"),
        // JSON readers differ on which of two members of one name counts.
        {{"bytes given twice"},
         [](const Sandbox& s) {
             return ListingWith(s, "a.ses", "{",
                                "\"bytes\": {\"length\": 1, \"truncated\": false, \"hex\": \"41\"}, ");
         },
         "rareduzuver: in.json: its top object has the member \"bytes\" twice\nnothing was written\n"},
        {{"a binding's function given twice"},
         [](const Sandbox& s) {
             return ListingWith(s, "a.key", "{\"shift\": \"Ctrl\", ", "\"function\": \"FontLarger\", ");
         },
         "rareduzuver: in.json: the object at .keys[0].bindings[2] has the member \"function\" twice\n"
         "nothing was written\n",
         "out.key"},
        {{"objects and arrays 65 levels deep"},
         [](const Sandbox& s) { return EditedProfile(s, [](Json& d) { d["note"] = Nested(64); }); },
         "rareduzuver: in.json: its objects and arrays nest deeper than the 64 levels --build reads\n"
         "nothing was written\n"},
        {{"a document one byte longer than 16 MiB"},
         [](const Sandbox& s) {
             std::string document = Listing(s, "a.ses");
             return document.append((16u << 20) + 1 - document.size(), ' ');
         },
         "rareduzuver: in.json: a document of 16777217 bytes is longer than the 16 MiB (16777216 bytes) --build "
         "reads\nnothing was written\n"},
    };
}

class BuildRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(BuildRefusal, WritesNothing) {
    const Refusal& test = GetParam();
    Sandbox sandbox;
    sandbox.Write("a.ses", FullSessionProfile().Build());
    sandbox.Write("a.key", OfficeKeys(KeyVersion::V1_26).Build());
    sandbox.Write("a.bar", Toolbar());
    sandbox.Write("in.json", AsBytes(test.document(sandbox)));
    ToolRun run = sandbox.Run({"--build", "in.json", test.target});
    EXPECT_EQ(run.status, 8);
    EXPECT_EQ(run.err, "");
    if (!test.out.empty()) {
        EXPECT_EQ(run.out, test.out);
    } else {
        EXPECT_EQ(run.out.rfind("rareduzuver: in.json: Terminal Type: ", 0), 0u) << run.out;
    }
    EXPECT_FALSE(FileExists(sandbox, test.target));
}

INSTANTIATE_TEST_SUITE_P(Documents, BuildRefusal, testing::ValuesIn(Refusals()),
                         CaseName());

// A document at both limits builds: 16 MiB long, with a member that --build
// passes over nesting its objects and arrays 64 levels deep.
TEST(BuildLimits, ADocumentAtBothLimitsBuilds) {
    Sandbox sandbox;
    const Bytes profile = FullSessionProfile().Build();
    sandbox.Write("a.ses", profile);
    Json document = Json::parse(Listing(sandbox, "a.ses"));
    document["note"] = Nested(63);
    std::string text = document.dump();
    text.append((16u << 20) - text.size(), ' ');
    sandbox.Write("in.json", AsBytes(text));
    ExpectRun(sandbox.Run({"--build", "in.json", "out.ses"}),
              "Wrote out.ses (" + std::to_string(profile.size()) + " bytes)\n", 0);
    EXPECT_EQ(ReadBack(sandbox, "out.ses"), profile);
}

// The document as some editors and shells write it.
TEST(BuildEncodings, ByteOrderMarksAndUtf16) {
    Sandbox sandbox;
    const Bytes profile = HiddenBytesProfile();
    sandbox.Write("a.ses", profile);
    // Escaped to ASCII, so that each character is one UTF-16 unit.
    const std::string plain = Json::parse(Listing(sandbox, "a.ses")).dump(-1, ' ', true);
    auto utf16 = [&](bool little) {
        Bytes out = little ? Bytes{0xFF, 0xFE} : Bytes{0xFE, 0xFF};
        for (char c : plain) {
            auto unit = static_cast<std::uint8_t>(c);
            out.push_back(little ? unit : 0);
            out.push_back(little ? 0 : unit);
        }
        return out;
    };
    Bytes withMark = {0xEF, 0xBB, 0xBF};
    withMark.insert(withMark.end(), plain.begin(), plain.end());
    const std::vector<std::pair<std::string, Bytes>> forms = {
        {"UTF-8 with its mark", withMark}, {"UTF-16LE", utf16(true)}, {"UTF-16BE", utf16(false)}};
    for (const auto& [form, bytes] : forms) {
        sandbox.Write("in.json", bytes);
        ExpectRun(sandbox.Run({"--no-backup", "--build", "in.json", "out.ses"}),
                  "Wrote out.ses (" + std::to_string(profile.size()) + " bytes)\n", 0);
        EXPECT_EQ(ReadBack(sandbox, "out.ses"), profile) << form;
    }
}

// An existing file is replaced as --set replaces one: its old bytes stay as
// NAME.bak, unless --no-backup.
TEST(BuildTarget, ExistingFileKeepsABackup) {
    Sandbox sandbox;
    const Bytes profile = FullSessionProfile().Build();
    const Bytes old = Cut(profile, 100);
    sandbox.Write("a.ses", profile);
    sandbox.Write("in.json", AsBytes(Listing(sandbox, "a.ses")));
    sandbox.Write("out.ses", old);
    const std::string wrote = "Wrote out.ses (" + std::to_string(profile.size()) + " bytes)\n";
    ExpectRun(sandbox.Run({"--build", "in.json", "out.ses"}), wrote, 0);
    EXPECT_EQ(ReadBack(sandbox, "out.ses"), profile);
    EXPECT_EQ(ReadBack(sandbox, "out.ses.bak"), old);
    sandbox.Write("out.ses", old);
    ExpectRun(sandbox.Run({"--no-backup", "--build", "in.json", "out.ses"}), wrote, 0);
    EXPECT_EQ(ReadBack(sandbox, "out.ses"), profile);
    EXPECT_EQ(ReadBack(sandbox, "out.ses.bak"), old);  // the first backup, untouched
}

}  // namespace

namespace {

// A key table's bindings lie where its version puts them: bytes that name
// no known version are refused, not guessed at.
TEST(BuildKeyTable, BytesOfNoKnownVersionAreRefused) {
    Sandbox sandbox;
    sandbox.Write("a.key", OfficeKeys(KeyVersion::V1_26).Build());
    Json document = Json::parse(Listing(sandbox, "a.key"));
    std::string hex = document["bytes"]["hex"];
    document["bytes"]["hex"] = "58" + hex.substr(2);  // "Tarnu" becomes "Xarnu"
    sandbox.Write("in.json", AsBytes(document.dump()));
    ExpectRun(sandbox.Run({"--build", "in.json", "out.key"}),
              Notice("a.key") + "rareduzuver: in.json: its bytes are no key table of a known version\n"
                                "nothing was written\n",
              8);
    EXPECT_FALSE(FileExists(sandbox, "out.key"));
}

}  // namespace

namespace {

// A file longer than the block the tool reads: its JSON says so and holds
// the bytes read; --build does not pretend to know the rest.
TEST(BuildLongFile, IsMarkedAndRefused) {
    Sandbox sandbox;
    Bytes profile = FullSessionProfile().Build();
    profile.resize(100001, 0x41);
    sandbox.Write("long.ses", profile);
    Json document = Json::parse(Listing(sandbox, "long.ses"));
    EXPECT_EQ(document["bytes"]["length"], 100001);
    EXPECT_EQ(document["bytes"]["truncated"], true);
    EXPECT_EQ(document["bytes"]["hex"].get<std::string>().size(), 200000u);
    sandbox.Write("long.json", AsBytes(document.dump()));
    ExpectRun(sandbox.Run({"--build", "long.json", "out.ses"}),
              "rareduzuver: long.json describes a file longer than the 100000 bytes the tool reads; its rest is "
              "not in the JSON\nnothing was written\n",
              8);
    EXPECT_FALSE(FileExists(sandbox, "out.ses"));
}

}  // namespace

namespace {

// A value the bytes have no place for is named, not invented: a button
// added to the JSON of a toolbar has no record in the file.
TEST(BuildNotKept, AButtonTheFileHasNoRecordFor) {
    Sandbox sandbox;
    const Bytes toolbar = Toolbar();
    sandbox.Write("a.bar", toolbar);
    Json document = Json::parse(Listing(sandbox, "a.bar"));
    Json extra = document["buttons"][0];
    extra["number"] = 3;
    document["buttons"].push_back(extra);
    sandbox.Write("in.json", AsBytes(document.dump()));
    ExpectRun(sandbox.Run({"--build", "in.json", "out.bar"}),
              Notice("a.bar") + "Wrote out.bar (" + std::to_string(toolbar.size()) +
                  " bytes)\nnot kept: 03:loc\nnot kept: 03:width\nnot kept: 03:Normal\nnot kept: 03:Shift\n"
                  "not kept: 03:Ctrl\nnot kept: 03:Alt\n",
              0);
    EXPECT_EQ(ReadBack(sandbox, "out.bar"), toolbar);
}

}  // namespace
