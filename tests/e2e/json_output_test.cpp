// The JSON documents of every listing and comparison, read with a real JSON
// parser and held field by field against the text report of the same
// files, so that the two outputs cannot drift apart. Texts from files carry
// markup, quotes, backslashes, control and high bytes: each byte must come
// back as the character of the same number.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "key_table_samples.h"
#include "named_cases.h"
#include "panel_builder.h"
#include "session_builder.h"
#include "tool_runner.h"

namespace {

using nlohmann::json;

// Every byte from 1 to 255 that a JSON string must escape or encode, and
// markup around them.
const std::string kHostile = std::string("<a href=\"x\">&amp;\\ \x01\t\x1f\x7f\x80\x9f\xa0\xe9\xff'");

// Splits a report into its lines without their newlines; a blank line stays as an empty string,
// and a final newline adds no empty entry at the end.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The bytes a JSON string stands for: every character must be U+0000 to
// U+00FF, one byte each.
std::string Bytes8(const json& value) {
    // Valid JSON output is UTF-8, so a byte from 0x80 up arrives as two bytes led by C2 or C3.
    const std::string utf8 = value.get<std::string>();
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            // The lead byte gives the top two bits and the continuation byte the low six. For
            // example, C3 A9 gives (3 << 6) | 0x29 = 0xE9, and C2 80 gives 0x80.
            bytes += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            // A three- or four-byte character, a stray continuation byte or a C2/C3 at the very
            // end lands here. The test fails, but the loop goes on and drops that byte.
            ADD_FAILURE() << "a character beyond U+00FF in " << utf8;
        }
    }
    return bytes;
}

// The exit status is not checked here, so each caller checks it. A refusal must also come out on
// standard output. If the output is not JSON, json::parse throws, which fails the test.
json Parse(const ToolRun& run) {
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.signal, 0);
    return json::parse(run.out);
}

// Drops trailing spaces only, so a shift name read from a fixed-width column can be compared with
// the JSON's bare name.
std::string RightTrimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Never shortens. A text longer than the column stays longer and so fails the comparison with the
// fixed-width slice.
std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// "Window Items -------": the section a header line opens.
std::string SectionOf(const std::string& header) { return header.substr(0, header.find(" --")); }

// Checks a binding of the JSON against a text cell "%-8s  %d  %d  <function>";
// the key table pads its function column to 24.
void ExpectCell(const json& binding, const std::string& cell, std::size_t functionWidth) {
    // The cell is laid out as "%-8s  %d  %d  ": the type fills columns 0 to 7, i is at column 10
    // and r at 13, each one digit, and the function starts at 16. A width of 0 leaves the function
    // unpadded, so it must match the rest of the cell exactly.
    EXPECT_EQ(Padded(binding["type"].get<std::string>(), 8), cell.substr(0, 8)) << cell;
    EXPECT_EQ(std::to_string(binding["i"].get<int>()), cell.substr(10, 1)) << cell;
    EXPECT_EQ(std::to_string(binding["r"].get<int>()), cell.substr(13, 1)) << cell;
    EXPECT_EQ(Padded(Bytes8(binding["function"]), functionWidth), cell.substr(16)) << cell;
}

TEST(JsonOutput, SessionListingHoldsEverySettingAsTheTextShowsIt) {
    Sandbox sandbox;
    SessionBuilder profile = FullSessionProfile();
    // The name gets the first 31 hostile bytes, and the host name a quote and a backslash, the two
    // characters a JSON string must escape.
    profile.Text("Session Name", kHostile.substr(0, 31)).Text("Last Used Host Name", "host\"\\");
    sandbox.Write("office.ses", profile.Build());
    const std::vector<std::string> text = Lines(sandbox.Run({"office.ses"}).out);
    const ToolRun run = sandbox.Run({"--json", "office.ses"});
    ASSERT_EQ(run.status, 0);
    const json document = Parse(run);
    EXPECT_EQ(document["schema"], 1);
    EXPECT_EQ(document["kind"], "session");
    EXPECT_EQ(document["file"], "office.ses");
    EXPECT_EQ(document["version"], "Tarnu Session V1.26 ");

    const json& settings = document["settings"];
    ASSERT_EQ(settings.size(), 165u);
    std::size_t next = 0;
    std::string section;
    // The first two lines of the report are skipped. After that, every non-blank line is either a
    // section header or the next setting in order.
    for (std::size_t line = 2; line < text.size(); ++line) {
        const std::string& row = text[line];
        if (row.empty()) continue;
        // A header is recognised by its width of 56 and its trailing dashes. It sets the section
        // expected of the settings that follow.
        if (row.size() == 56 && row.ends_with("---")) {
            section = SectionOf(row);
            continue;
        }
        ASSERT_LT(next, settings.size());
        const json& setting = settings[next++];
        EXPECT_EQ(setting["section"], section) << row;
        // The label plus its colon is padded to 30 columns, then a space, so the shown value
        // always starts at column 31.
        EXPECT_EQ(Padded(setting["label"].get<std::string>() + ":", 30) + " " + Bytes8(setting["text"]), row);
        const std::string shown = row.substr(31);
        // Only settings that carry "raw" are held against their number. A shown text that is
        // neither Yes/No nor all digits is not compared with it.
        if (setting.contains("raw")) {
            const long long raw = setting["raw"].get<long long>();
            // A flag shows Yes for any stored number but 0; a number shows
            // itself; a choice its item, or its number past the list.
            if (shown == "Yes" || shown == "No") {
                EXPECT_EQ(shown == "Yes", raw != 0) << row;
            } else if (!shown.empty() && shown.find_first_not_of("-0123456789") == std::string::npos) {
                EXPECT_EQ(shown, std::to_string(raw)) << row;
            }
        }
    }
    EXPECT_EQ(next, settings.size());
    // One of each kind, by its stored number.
    auto named = [&](const std::string& label) {
        for (const json& setting : settings) {
            if (setting["label"] == label) return setting;
        }
        return json();
    };
    EXPECT_FALSE(named("Last Used Host Name").contains("raw"));
    EXPECT_EQ(Bytes8(named("Last Used Host Name")["text"]), "host\"\\");
    EXPECT_EQ(Bytes8(named("Session Name")["text"]), kHostile.substr(0, 31));
    EXPECT_TRUE(named("Window Placement Style").contains("raw"));
    EXPECT_FALSE(named("Transfer Dialog Position").contains("raw"));
}

TEST(JsonOutput, KeyTableListingHoldsEveryBindingAsTheTextShowsIt) {
    Sandbox sandbox;
    KeyTableBuilder table = OfficeKeyTable();
    table.Bind(60, Shift::Normal, Macro(4)).Bind(61, Shift::Normal, Char(0xE9)).Bind(62, Shift::Normal, Char('"'));
    // The macro list covers an empty name, a name wider than its column and the hostile text. Key
    // 60's Macro(4) uses the fifth entry.
    table.Macros({"logon", "logoff", "", "a_macro_name_much_wider_than_its_column", kHostile});
    sandbox.Write("office.key", table.Build());
    const std::vector<std::string> text = Lines(sandbox.Run({"office.key"}).out);
    const ToolRun run = sandbox.Run({"--json", "office.key"});
    ASSERT_EQ(run.status, 0);
    const json document = Parse(run);
    EXPECT_EQ(document["kind"], "keys");
    EXPECT_EQ(document["version"], "Tarnu Keytable V1.26");
    EXPECT_EQ(document["functionList"]["source"], "built-in");
    EXPECT_EQ(document["functionList"]["notice"].get<std::string>() + "\n", kNoKeyList);

    const json& keys = document["keys"];
    ASSERT_EQ(keys.size(), 119u);
    std::size_t rows = 0;
    for (const std::string& row : text) {
        // Lines shorter than 41 columns or starting with N, - or E are not binding rows.
        if (row.size() < 41 || row[0] == 'N' || row[0] == '-' || row[0] == 'E') continue;
        // The key number from the first three columns indexes the array directly, so the keys
        // array must be ordered so that index equals number.
        const int number = std::stoi(row.substr(0, 3));
        const json& key = keys[static_cast<std::size_t>(number)];
        const std::string shift = RightTrimmed(row.substr(15, 8));
        const json* binding = nullptr;
        // Finds the binding whose shift name matches the row's shift column; if several matched,
        // the last would be used.
        for (const json& candidate : key["bindings"]) {
            if (candidate["shift"] == shift) binding = &candidate;
        }
        ASSERT_NE(binding, nullptr) << row;
        EXPECT_EQ(key["number"], number);
        EXPECT_EQ(Padded(key["name"].get<std::string>(), 8), row.substr(5, 8));
        ExpectCell(*binding, row.substr(25), 24);
        ++rows;
    }
    // 476 rows is 119 keys times 4 shift states, so every binding appears in the text exactly
    // once.
    EXPECT_EQ(rows, 476u);
    // The numbers behind the texts.
    const json& tabCtrl = keys[37]["bindings"][2];
    EXPECT_EQ(tabCtrl["shift"], "Ctrl");
    EXPECT_EQ(tabCtrl["typeNumber"], 3);
    EXPECT_EQ(tabCtrl["index"], 5);
    const json& shiftL = keys[74]["bindings"][0];
    EXPECT_EQ(shiftL["type"], "<Shift>");
    EXPECT_EQ(shiftL["typeNumber"], 15);
    // Here the type text is empty while typeNumber and index still carry the stored numbers, so
    // the JSON keeps what the text cannot show.
    const json& lock = keys[105]["bindings"][0];
    EXPECT_EQ(lock["type"], "");
    EXPECT_EQ(lock["typeNumber"], 5);
    EXPECT_EQ(lock["index"], 85);
    // A macro's function is shown as its name with ".mac" appended, byte for byte. The lone high
    // byte 0xE9 must come back unchanged.
    EXPECT_EQ(Bytes8(keys[60]["bindings"][0]["function"]), kHostile + ".mac");
    EXPECT_EQ(Bytes8(keys[61]["bindings"][0]["function"]), "\xe9");
}

TEST(JsonOutput, LoadedKeyListIsNamedAsTheSource) {
    Sandbox sandbox;
    sandbox.WriteKeyList(SmallKeyList());
    sandbox.Write("office.key", OfficeKeyTable().Build());
    const json document = Parse(sandbox.Run({"--json", "office.key"}));
    EXPECT_EQ(document["functionList"]["source"], "key.lst");
    // With a key list loaded, the notice is null rather than absent or empty.
    EXPECT_TRUE(document["functionList"]["notice"].is_null());
}

// prefix is the number of columns in front of a binding row's shift name, and it differs between
// toolbar and keypad.
struct PanelKind : NamedCase {
    PanelBuilder builder;
    const char* name;
    const char* kind;
    std::size_t prefix;
};

class PanelJson : public testing::TestWithParam<PanelKind> {};

TEST_P(PanelJson, HoldsEveryButtonAsTheTextShowsIt) {
    const Button first = {.x = 12, .y = -7, .width = 40, .normal = Action(2),
                                  .shift = Macro(0).WithI(), .ctrl = Char('<'),
                                  .alt = OfType(9, 3).WithR()};
    PanelKind kind = GetParam();
    Sandbox sandbox;
    // The separator sits between two buttons. A width of 100000 does not fit in 16 bits, so the
    // JSON must carry the full number.
    kind.builder.Add(first).Separator({.x = 60}).Add({.x = 70, .width = 100000, .normal = Oper(17)});
    sandbox.Write(kind.name, kind.builder.Macros({kHostile}).Build());
    const std::vector<std::string> text = Lines(sandbox.Run({kind.name}).out);
    const ToolRun run = sandbox.Run({"--json", kind.name});
    ASSERT_EQ(run.status, 0);
    const json document = Parse(run);
    EXPECT_EQ(document["kind"], kind.kind);
    const json& buttons = document["buttons"];
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[1]["separator"], true);
    EXPECT_EQ(buttons[1]["bindings"].size(), 0u);
    EXPECT_EQ(buttons[0]["separator"], false);
    EXPECT_EQ(buttons[2]["width"], 100000);
    // A toolbar reports its x as "loc" and has no y. A keypad has both x and y, and y keeps its
    // negative sign.
    const bool toolbar = std::string(kind.kind) == "toolbar";
    EXPECT_EQ(buttons[0][toolbar ? "loc" : "x"], 12);
    EXPECT_EQ(buttons[0].contains("y"), !toolbar);
    if (!toolbar) {
        EXPECT_EQ(buttons[0]["y"], -7);
    }
    EXPECT_EQ(Bytes8(buttons[0]["bindings"][1]["function"]), kHostile + ".mac");
    // Every row of the text: the first three rows of a button follow the
    // prefix, its shift state in the first eight columns after it.
    std::size_t rows = 0;
    // button advances on a separator row without using up a shift, and after four binding rows.
    // shift counts 0 to 3 within a button.
    for (std::size_t line = 0, button = 0, shift = 0; line < text.size(); ++line) {
        const std::string& row = text[line];
        if (row.find("<Separator>") != std::string::npos) {
            ++button;
            continue;
        }
        // Short lines and lines starting with N, - or E are skipped as non-binding rows.
        if (row.size() <= kind.prefix + 20 || row[0] == 'N' || row[0] == '-' || row[0] == 'E') continue;
        const json& binding = buttons[button]["bindings"][shift];
        // The shift name takes eight columns one past the prefix, and the cell proper starts ten
        // columns after that.
        EXPECT_EQ(Padded(binding["shift"].get<std::string>(), 8), row.substr(kind.prefix + 1, 8)) << row;
        ExpectCell(binding, row.substr(kind.prefix + 11), 0);
        ++rows;
        if (++shift == 4) shift = 0, ++button;
    }
    // Eight rows means four for each of the two real buttons; the separator contributes none.
    EXPECT_EQ(rows, 8u);
}

INSTANTIATE_TEST_SUITE_P(JsonOutput, PanelJson,
                         testing::Values(PanelKind{"toolbar", PanelBuilder::Toolbar(), "tools.bar", "toolbar", 16},
                                         PanelKind{"keypad", PanelBuilder::Keypad(), "keys.pad", "keypad", 20}),
                         CaseName());

TEST(JsonOutput, ComparisonsHoldTheRowsTheTextPrints) {
    Sandbox sandbox;
    SessionBuilder second = FullSessionProfile();
    // Two settings differ: the session name, with hostile bytes, and Window Width.
    second.Text("Session Name", kHostile.substr(0, 20)).Set("Window Width", 1);
    ComparePair(sandbox, "ses", FullSessionProfile().Build(), second.Build());
    const std::vector<std::string> text = Lines(sandbox.Run({"a.ses", "b.ses"}).out);
    json document = Parse(sandbox.Run({"--json", "a.ses", "b.ses"}));
    EXPECT_EQ(document["files"], json::array({"a.ses", "b.ses"}));
    EXPECT_EQ(document["identical"], false);
    const json& differences = document["differences"];
    std::size_t next = 0;
    for (const std::string& row : text) {
        // A difference row has a space at column 30 and does not end in dashes, which excludes
        // section headers.
        if (row.size() < 31 || row[30] != ' ' || row.ends_with("---")) continue;
        ASSERT_LT(next, differences.size());
        const json& difference = differences[next++];
        // Each row is the padded label, then the first file's text, " : ", and the second file's
        // text.
        EXPECT_EQ(Padded(difference["label"].get<std::string>() + ":", 30) + " " + Bytes8(difference["texts"][0]) +
                      " : " + Bytes8(difference["texts"][1]),
                  row);
    }
    EXPECT_EQ(next, 2u);
    EXPECT_EQ(next, differences.size());
    EXPECT_EQ(differences[0]["section"], "Window Items");

    KeyTableBuilder changed = OfficeKeyTable();
    // Only key 37's Ctrl binding may show up as a difference; the change on key 59 must produce no
    // row.
    changed.Bind(37, Shift::Ctrl, Oper(6)).Bind(59, Shift::Ctrl, Char(' '));  // a blank looks like nothing
    ComparePair(sandbox, "key", OfficeKeyTable().Build(), changed.Build());
    const std::vector<std::string> keyText = Lines(sandbox.Run({"a.key", "b.key"}).out);
    document = Parse(sandbox.Run({"--json", "a.key", "b.key"}));
    ASSERT_EQ(document["differences"].size(), 1u);
    const json& row = document["differences"][0];
    EXPECT_EQ(row["number"], 37);
    EXPECT_EQ(row["name"], "Tab");
    EXPECT_EQ(row["shift"], "Ctrl");
    // The last report line is the difference row. The first file's cell spans columns 25 to 64,
    // and the second file's starts at 66.
    const std::string printed = keyText.back();
    ExpectCell(row["bindings"][0], printed.substr(25, 40), 24);
    ExpectCell(row["bindings"][1], printed.substr(66), 24);

    ComparePair(sandbox, "key", OfficeKeyTable().Build(), OfficeKeyTable().Build());
    document = Parse(sandbox.Run({"--json", "a.key", "b.key"}));
    // Identical files still give a "differences" member, as an empty array.
    EXPECT_EQ(document["identical"], true);
    EXPECT_EQ(document["differences"].size(), 0u);
}

// Every refusal keeps its message and its status, as a JSON object.
struct JsonRefusal : NamedCase {
    std::vector<std::string> arguments;
    std::string error;
};

class JsonRefusals : public testing::TestWithParam<JsonRefusal> {};

TEST_P(JsonRefusals, AreOneObjectWithTheMessageAndStatus8) {
    const JsonRefusal& refusal = GetParam();
    Sandbox sandbox;
    // A one-byte file is too short for any known version, which triggers the version refusals
    // below.
    sandbox.Write("old.ses", Bytes{'x'});
    sandbox.Write("old.key", Bytes{'x'});
    sandbox.Write("old.bar", Bytes{'x'});
    sandbox.Write("good.ses", SessionBuilder().Build());
    sandbox.Write("good.key", OfficeKeyTable().Build());
    // A table at another version gives the mismatch refusal when compared with good.ses's
    // neighbour good.key.
    sandbox.Write("legacy.key", OfficeKeyTable(KeyVersion::V1_00).Build());
    sandbox.Write("plain.txt", Bytes{'x'});
    const ToolRun run = sandbox.Run(refusal.arguments);
    EXPECT_EQ(run.status, 8);
    const json document = Parse(run);
    EXPECT_EQ(document["schema"], 1);
    EXPECT_EQ(document["status"], 8);
    EXPECT_EQ(document["error"], refusal.error);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, JsonRefusals,
    testing::Values(
        JsonRefusal{"kinds differ", {"--json", "a.ses", "b.key"}, "When comparing files, both need to be the same type\n"},
        JsonRefusal{"second file missing", {"--json", "good.ses", "none.ses"}, "Error opening file2 none.ses\n"},
        JsonRefusal{"unsupported kind", {"--json", "plain.txt"},
                    "This function can only format SES, KEY, BAR, and PAD files\n"},
        JsonRefusal{"session version", {"--json", "old.ses"}, "Error, Session file version not known\n"},
        JsonRefusal{"key table version", {"--json", "old.key"}, "Error, Keyfile version not known for old.key\n"},
        JsonRefusal{"toolbar version", {"--json", "old.bar"}, "Error, Toolbar file version not known\n"},
        JsonRefusal{"key tables of two versions", {"--json", "good.key", "legacy.key"},
                    "Error, Keyfiles to compare are not at the same version\n"},
        JsonRefusal{"three names", {"--json", "a.ses", "b.ses", "c.ses"},
                    "rareduzuver: give one file to list or two to compare (see rareduzuver --help)\n"},
        JsonRefusal{"unknown option after --json", {"--json", "--jsn", "good.ses"},
                    "rareduzuver: unknown option --jsn (see rareduzuver --help)\n"}),
    CaseName());

TEST(JsonOutput, OpenErrorKeepsTheSystemsMessage) {
    Sandbox sandbox;
    const ToolRun run = sandbox.Run({"--json", "none.ses"});
    EXPECT_EQ(run.status, 8);
    const std::string error = Parse(run)["error"];
    // After the newline the message goes on with "rc=" and the system's own text, so only its
    // start is compared.
    EXPECT_TRUE(error.starts_with("Error opening file none.ses\nrc=")) << error;
}

}  // namespace
