// --check: damaged files, each built from a readable description, with the
// findings they must give; clean files and the bundled examples; several
// files in one run; the function list the bindings are judged against; the
// JSON read back by a JSON parser; the refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image_builder.h"
#include "key_list_builder.h"
#include "key_table_builder.h"
#include "panel_builder.h"
#include "session_builder.h"
#include "tool_runner.h"

namespace {

using nlohmann::json;

// The one-line refusal for a name outside the four kinds; the same text ends a plain run and is
// the error member of a JSON refusal.
const std::string kCannotFormat = "This function can only format SES, KEY, BAR, and PAD files\n";
// Findings of key.lst and the notice of its failed opening are printed under this path, so
// expected text is built from it rather than from a written-out path.
const std::string kKeyListPath = kInstalledKeyListPath;

// The lines a file's findings print: "NAME: " before each.
std::string Found(const std::string& name, const std::vector<std::string>& lines) {
    // For example Found("x.ses", {"a", "b"}) gives "x.ses: a\nx.ses: b\n"; an empty list gives an
    // empty string.
    std::string out;
    for (const std::string& line : lines) out += name + ": " + line + "\n";
    return out;
}


// Takes the bytes by value, so the builder's output is copied and then extended. The string's
// characters are added raw with no NUL of their own, so std::string(2, '\0') adds exactly two zero
// bytes.
Bytes Appended(Bytes bytes, const std::string& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

// Cuts or pads to an exact size, padding with zero bytes. 100001 gives a file one byte past the
// 100000 that are read, and 951 leaves a V1.00 table one byte short of its 952.
Bytes Resized(Bytes bytes, std::size_t size) {
    bytes.resize(size, 0);
    return bytes;
}

// One file, what --check prints for it and its status.
struct Damage {
    // The case's description: TestName turns it into the test's name, and PrintTo prints it in
    // failure reports.
    const char* why;
    std::string name;
    Bytes bytes;
    // The whole standard output expected, compared as one string.
    std::string out;
    // Exit status expected: 0 with an OK line, 1 when any finding is printed.
    int status;
    // Found by argument-dependent lookup, so gtest reports a failing case by its description
    // instead of dumping its bytes.
    friend void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.why; }
};

class Findings : public testing::TestWithParam<Damage> {};

// Each case writes its one file into a fresh sandbox and checks it alone, so the output holds that
// file's lines only.
TEST_P(Findings, AreListedOneALine) {
    const Damage& damage = GetParam();
    Sandbox sandbox;
    sandbox.Write(damage.name, damage.bytes);
    ExpectRun(sandbox.Run({"--check", damage.name}), damage.out, damage.status);
}

// Builds a gtest parameter name, which may hold only letters, digits and underscores: each other
// character becomes '_', so "version not read" becomes version_not_read. Descriptions must
// therefore stay distinct within one instantiation.
std::string TestName(const char* why) {
    std::string name;
    // The cast keeps std::isalnum from receiving a negative value for a byte above 127.
    for (const char* c = why; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}



// In these messages the session's fields end at 6350. For "Laser" written at 6349, the expected
// end, 6355, is one past its five letters, while the file stops at 6354. The two out-of-range
// choices are set in the opposite order to their offsets, and their findings are expected in
// offset order.
INSTANTIATE_TEST_SUITE_P(
    CheckSession, Findings,
    testing::Values(
        // Last items of lists, a text one short of its room: nothing to say.
        Damage{"complete profile", "x.ses",
               CompleteSessionProfile()
                   .Set("Window Placement Style", 2)
                   .Set("Last Used SSL Mode", 5)
                   .Text("Last Used Host Name", std::string(64, 'h'))
                   .Build(),
               "x.ses: OK\n", 0},
        Damage{"full profile with junk where no field is", "x.ses", FullSessionProfile().Build(), "x.ses: OK\n", 0},
        Damage{"version not read", "x.ses",
               Bytes(CompleteSessionProfile().Image().Chars(0, "Tarnu Session V1.25 ").Build()),
               Found("x.ses", {"offset 0: the version text is not one this tool reads (Tarnu Session V1.26)"}), 1},
        Damage{"only the version text", "x.ses", SessionBuilder().Build(),
               Found("x.ses", {"offset 20: the file ends after 20 bytes, before its fields end at 6350"}), 1},
        Damage{"last text cut by the end of the file", "x.ses",
               Bytes(SessionBuilder().Image().Chars(6349, "Laser").Build()),
               Found("x.ses", {"offset 6354: the file ends after 6354 bytes, before its fields end at 6355"}), 1},
        Damage{"longer than read", "x.ses", Resized(CompleteSessionProfile().Build(), 100001),
               Found("x.ses", {"offset 100000: the file is 100001 bytes long; only its first 100000 are read"}), 1},
        Damage{"choices one past their lists", "x.ses",
               CompleteSessionProfile().Set("Cursor Color", 5).Set("Window Placement Style", 3).Build(),
               Found("x.ses", {"offset 88, Window Placement Style: choice 3 is beyond the 3 items of its list",
                               "offset 2600, Cursor Color: choice 5 is beyond the 5 items of its list"}),
               1},
        // The last text's room is the 256 bytes it can show; filled, it
        // reaches the end of the fields, so the file is not short.
        Damage{"texts that fill their rooms", "x.ses",
               Bytes(SessionBuilder()
                         .Image()
                         .Fill(342, 65, 'h')
                         .Fill(2073 + 51, 33, 'p')
                         .Fill(6349, 256, 'q')
                         .Build()),
               Found("x.ses", {"offset 342, Last Used Host Name: the text fills its 65 bytes with no NUL",
                               "offset 2124, Mod 3: the text fills its 33 bytes with no NUL",
                               "offset 6349, Last Used Printer Name: the text fills its 256 bytes with no NUL"}),
               1}),
    [](const testing::TestParamInfo<Damage>& info) { return TestName(info.param.why); });

// A cell's offset is 24 + 8 × key + 2 × state, with Normal, Shift, Ctrl and Alt as states 0 to 3.
// So key 37 Ctrl is 24 + 296 + 4 = 324, and key 118 Alt is 24 + 944 + 6 = 974. A V1.00 table's 116
// keys end at 952, and 119 keys end at 976, so "logon" and its NUL reach 982, where the appended
// "logoff" begins. The first case binds the last index of each table. Name findings are listed
// before binding findings.
INSTANTIATE_TEST_SUITE_P(
    CheckKeyTable, Findings,
    testing::Values(
        Damage{"every kind of binding within its table", "x.key",
               KeyTableBuilder()
                   .Bind(0, Shift::Normal, Action(49))
                   .Bind(0, Shift::Shift, Edit(65))
                   .Bind(0, Shift::Ctrl, Oper(63))
                   .Bind(0, Shift::Alt, Char(255))
                   .Bind(1, Shift::Normal, Macro(1))
                   .Bind(1, Shift::Shift, OfType(15, 200))
                   .Bind(1, Shift::Ctrl, OfType(5, 200))
                   .Macros({"logon", "logoff"})
                   .Build(),
               "x.key: OK\n", 0},
        Damage{"version not read", "x.key", KeyTableBuilder().VersionText("Tarnu Keytable V1.02").Build(),
               Found("x.key",
                     {"offset 0: the version text is not one this tool reads (Tarnu Keytable V1.00, V1.01 or V1.26)"}),
               1},
        Damage{"V1.00 table cut inside its bindings", "x.key", Resized(KeyTableBuilder(KeyVersion::V1_00).Build(), 951),
               Found("x.key", {"offset 951: the file ends after 951 bytes, before its fields end at 952"}), 1},
        Damage{"longer than read", "x.key", Resized(KeyTableBuilder().Build(), 100001),
               Found("x.key", {"offset 100000: the file is 100001 bytes long; only its first 100000 are read"}), 1},
        // The built-in list has 50 Action, 66 Edit and 64 Oper entries.
        Damage{"functions past the tables of the built-in list", "x.key",
               KeyTableBuilder()
                   .Bind(0, Shift::Normal, Action(50))
                   .Bind(0, Shift::Shift, Edit(66))
                   .Bind(0, Shift::Ctrl, Oper(64))
                   .Bind(118, Shift::Alt, Oper(255).WithI().WithR())
                   .Build(),
               Found("x.key", {"offset 24, key 0 Escape Normal: Action 50 is past the 50 entries of the Action table",
                               "offset 26, key 0 Escape Shift: Edit 66 is past the 66 entries of the Edit table",
                               "offset 28, key 0 Escape Ctrl: Oper 64 is past the 64 entries of the Oper table",
                               "offset 974, key 118 Local Alt: Oper 255 is past the 64 entries of the Oper table"}),
               1},
        // V1.00 names start at 952; two zero bytes hold an empty name.
        Damage{"macro numbers past the stored names", "x.key",
               Appended(KeyTableBuilder(KeyVersion::V1_00)
                            .Bind(115, Shift::Ctrl, Macro(2))
                            .Bind(115, Shift::Alt, Macro(3))
                            .Macros({"logon"})
                            .Build(),
                        std::string(2, '\0')),
               Found("x.key", {"offset 950, key 115 Lock-Dot Alt: macro 3 is past the 3 macro names stored"}), 1},
        Damage{"macro name without its NUL", "x.key",
               Appended(KeyTableBuilder().Bind(37, Shift::Ctrl, Macro(1)).Macros({"logon"}).Build(), "logoff"),
               Found("x.key", {"offset 982: macro name 1 runs to the end of the file with no NUL",
                               "offset 324, key 37 Tab Ctrl: macro 1 is past the 1 macro name stored"}),
               1},
        Damage{"no macro list at all", "x.key", KeyTableBuilder().Bind(37, Shift::Ctrl, Macro(0)).Build(),
               Found("x.key", {"offset 324, key 37 Tab Ctrl: macro 0 is past the 0 macro names stored"}), 1}),
    [](const testing::TestParamInfo<Damage>& info) { return TestName(info.param.why); });

INSTANTIATE_TEST_SUITE_P(
    CheckPanels, Findings,
    testing::Values(
        // A separator's cells are never read: its macro 9 is no finding.
        Damage{"toolbar of buttons, a separator and macros", "x.bar",
               PanelBuilder::Toolbar()
                   .Add({.x = 10, .width = 40, .normal = Action(49), .alt = Oper(63)})
                   .Separator({.normal = Macro(9), .size = 30})
                   .Add({.normal = Macro(1), .size = 40})
                   .Macros({"logon", "logoff"})
                   .Build(),
               "x.bar: OK\n", 0},
        Damage{"keypad file under a toolbar's name", "x.bar", PanelBuilder::Keypad().Build(),
               Found("x.bar", {"offset 0: the version text is not one this tool reads (Tarnu Toolbar V1.26)"}), 1},
        Damage{"toolbar under a keypad's name", "x.pad", PanelBuilder::Toolbar().Build(),
               Found("x.pad", {"offset 0: the version text is not one this tool reads (Tarnu KeyPad V1.26)"}), 1},
        Damage{"header cut after the version text", "x.bar",
               Bytes(PanelBuilder::Toolbar().Image().Resize(20).Build()),
               Found("x.bar", {"offset 20: the file ends after 20 bytes, before its fields end at 28",
                               "offset 26: the macro list at 24 lies outside the 20 bytes of the file"}),
               1},
        Damage{"count past the records", "x.bar", PanelBuilder::Toolbar().Add({}).Add({}).Count(3).Build(),
               Found("x.bar", {"offset 76, button 02: the record lies outside the 76 bytes of the file; "
                               "the count asks for 3"}),
               1},
        // The walk stops at the first record that goes nowhere or back.
        Damage{"record of length 0", "x.pad",
               PanelBuilder::Keypad().Add({.length = 0}).Add({.normal = Macro(7)}).Build(),
               Found("x.pad", {"offset 34, button 00: the record's length 0 is less than the 24 bytes of its fields"}),
               1},
        Damage{"record of negative length", "x.bar",
               PanelBuilder::Toolbar().Add({}).Add({.length = -24}).Add({}).Count(4).Build(),
               Found("x.bar", {"offset 58, button 01: the record's length -24 is less than the 24 bytes of its fields"}),
               1},
        Damage{"record shorter than its fields", "x.bar", PanelBuilder::Toolbar().Add({.length = 23}).Build(),
               Found("x.bar", {"offset 34, button 00: the record's length 23 is less than the 24 bytes of its fields"}),
               1},
        Damage{"macro list before the file", "x.bar",
               PanelBuilder::Toolbar().Add({.shift = Macro(0)}).Macros({"logon"}).MacroOffset(-100).Build(),
               Found("x.bar", {"offset 26: the macro list at -76 lies outside the 58 bytes of the file",
                               "offset 38, button 00 Shift: macro 0 is past the 0 macro names stored"}),
               1},
        Damage{"keypad bindings past names and tables", "x.pad",
               PanelBuilder::Keypad()
                   .Separator()
                   .Add({.normal = Macro(2), .alt = Edit(66)})
                   .Macros({"logon", "logoff"})
                   .Build(),
               Found("x.pad", {"offset 60, button 01 Normal: macro 2 is past the 2 macro names stored",
                               "offset 66, button 01 Alt: Edit 66 is past the 66 entries of the Edit table"}),
               1}),
    [](const testing::TestParamInfo<Damage>& info) { return TestName(info.param.why); });

// The examples as they are shipped, each clean.
TEST(CheckExamples, BundledExamplesAreClean) {
    // The examples folder is found two levels above the golden folder that RAREDUZUVER_GOLDEN_DIR
    // names.
    const std::filesystem::path examples = std::filesystem::path(RAREDUZUVER_GOLDEN_DIR) / ".." / ".." / "examples";
    const std::vector<std::string> names = {"office.ses", "branch.ses", "office.key", "branch.key",
                                            "legacy.key", "office.bar", "office.pad"};
    Sandbox sandbox;
    std::vector<std::string> arguments = {"--check"};
    std::string out;
    // All seven files go on one command line. The expected output is built in the same order, one
    // OK line each, so the test also checks that files are reported in argument order.
    for (const std::string& name : names) {
        std::ifstream file(examples / name, std::ios::binary);
        // Stops the test when an example is missing, instead of writing an empty file that would
        // then be checked.
        ASSERT_TRUE(file) << name;
        // Reads the raw bytes; the {} is the end-of-stream iterator.
        sandbox.Write(name, Bytes(std::istreambuf_iterator<char>(file), {}));
        arguments.push_back(name);
        out += name + ": OK\n";
    }
    ExpectRun(sandbox.Run(arguments), out, 0);
}

// Each file is checked in turn; the status is the worst: 8 for a file that
// cannot be opened, else 1 for any finding.
TEST(CheckRun, EveryFileIsCheckedAndTheWorstStatusWins) {
    Sandbox sandbox;
    sandbox.Write("a.ses", CompleteSessionProfile().Build());
    // The upper-case extension is still taken as a key table; its one finding is macro 0 with no
    // macro list.
    sandbox.Write("b.KEY", KeyTableBuilder().Bind(37, Shift::Ctrl, Macro(0)).Build());
    sandbox.Write("c.ses", CompleteSessionProfile().Build());
    const std::string b = Found("b.KEY", {"offset 324, key 37 Tab Ctrl: macro 0 is past the 0 macro names stored"});
    ExpectRun(sandbox.Run({"--check", "a.ses"}), "a.ses: OK\n", 0);
    // b.KEY's finding does not stop c.ses from being checked, and the status is 1.
    ExpectRun(sandbox.Run({"--check", "a.ses", "b.KEY", "c.ses"}), "a.ses: OK\n" + b + "c.ses: OK\n", 1);
    // The missing file's message is judged by ExpectOpenError rather than spelled out, after the
    // lines of the two files before it.
    ExpectOpenError(sandbox.Run({"--check", "a.ses", "b.KEY", "missing.bar"}), "a.ses: OK\n" + b, "missing.bar", 2, 2);
}

TEST(CheckRun, RefusalsComeBeforeAnyFileIsChecked) {
    Sandbox sandbox;
    sandbox.Write("a.ses", CompleteSessionProfile().Build());
    sandbox.Write("notes.txt", Bytes{'x'});
    // A run with no file at all is a usage refusal, status 8.
    ExpectRun(sandbox.Run({"--check"}), "rareduzuver: --check needs one or more files (see rareduzuver --help)\n", 8);
    // One unsupported name refuses the whole run: not even a.ses's OK line is printed.
    ExpectRun(sandbox.Run({"--check", "a.ses", "notes.txt"}), kCannotFormat, 8);
    // The kind is told by the name before the file is opened.
    ExpectRun(sandbox.Run({"--check", "missing.txt", "a.ses"}), kCannotFormat, 8);
}

// The function list is read only for key tables, toolbars and keypads; an
// invalid one refuses such a run, as it refuses their listings.
TEST(CheckFunctionList, InvalidKeyListRefusesOnlyRunsThatUseIt) {
    Sandbox sandbox;
    // This magic text makes the list invalid, as the refusal below shows.
    sandbox.WriteKeyList(KeyListBuilder().Magic("Tarnu Keylist V1.01").Build());
    sandbox.Write("a.ses", CompleteSessionProfile().Build());
    sandbox.Write("b.pad", PanelBuilder::Keypad().Build());
    // A session alone never reads the list, so this run is clean.
    ExpectRun(sandbox.Run({"--check", "a.ses"}), "a.ses: OK\n", 0);
    // Adding a keypad makes the run read the list, and the whole run is refused with no file's
    // line printed.
    ExpectRun(sandbox.Run({"--check", "a.ses", "b.pad"}), "Invalid KEY.LST key table\n", 8);
}

// With key.lst installed its own table sizes count: two Action entries,
// one Edit entry, one Oper entry.
TEST(CheckFunctionList, BindingsAreJudgedAgainstTheInstalledList) {
    Sandbox sandbox;
    sandbox.WriteKeyList(KeyListBuilder().Action({"Attn", "Clear"}).Edit({"Left"}).Oper({"Print"}).Build());
    sandbox.Write("x.key", KeyTableBuilder()
                               .Bind(1, Shift::Normal, Action(1))
                               .Bind(1, Shift::Shift, Action(2))
                               .Bind(1, Shift::Ctrl, Edit(1))
                               .Bind(1, Shift::Alt, Oper(1))
                               .Bind(2, Shift::Normal, Oper(0))
                               .Build());
    // Action 1, and Oper 0 on key 2, lie within their tables and give nothing. The three findings
    // sit at 24 + 8 plus 2, 4 and 6. A size of 1 reads "entry" rather than "entries".
    ExpectRun(sandbox.Run({"--check", "x.key"}),
              Found("x.key", {"offset 34, key 1 F1 Shift: Action 2 is past the 2 entries of the Action table",
                              "offset 36, key 1 F1 Ctrl: Edit 1 is past the 1 entry of the Edit table",
                              "offset 38, key 1 F1 Alt: Oper 1 is past the 1 entry of the Oper table"}),
              1);
}

// A negative Edit size puts the Oper table before the block: key.lst's own
// findings come first, under its path, and no binding can name an entry of
// a table outside the block.
TEST(CheckFunctionList, TablesOutsideTheBlockAreFindingsOfKeyList) {
    Bytes list = KeyListBuilder().Action({"Attn"}).Edit({"Left"}).Oper({"Print"}).Build();
    // Writes -200 little-endian into the Edit size field at 28: the low byte is 0x38 and the high
    // byte 0xFF.
    list[28] = static_cast<std::uint8_t>(-200 & 0xFF);
    list[29] = static_cast<std::uint8_t>((-200 >> 8) & 0xFF);
    Sandbox sandbox;
    sandbox.WriteKeyList(list);
    sandbox.Write("x.bar", PanelBuilder::Toolbar().Add({.shift = Edit(0), .ctrl = Oper(0)}).Build());
    sandbox.Write("y.ses", CompleteSessionProfile().Build());
    // key.lst's two findings come first, under its path. Then x.bar is judged against empty Edit
    // and Oper tables, then y.ses follows, and the status is 1.
    ExpectRun(sandbox.Run({"--check", "x.bar", "y.ses"}),
              Found(kKeyListPath, {"offset 28: the Edit table's size -200 is negative",
                                   "offset 30: the Oper table (-5 to 155) reaches outside the 100000 bytes read"}) +
                  Found("x.bar", {"offset 38, button 00 Shift: Edit 0 is past the 0 entries of the Edit table",
                                  "offset 40, button 00 Ctrl: Oper 0 is past the 0 entries of the Oper table"}) +
                  "y.ses: OK\n",
              1);
}

// The JSON document: the function list in use, each file with its kind,
// length and findings (or its error), and the run's status.
TEST(CheckJson, NamesEachFindingsPlaceAndCheck) {
    Sandbox sandbox;
    // Choice 9 is far past the 3 items of Window Placement Style.
    sandbox.Write("a.ses", CompleteSessionProfile().Set("Window Placement Style", 9).Build());
    sandbox.Write("b.key", KeyTableBuilder().Bind(37, Shift::Alt, Macro(4)).Macros({"x"}).Build());
    sandbox.Write("c.pad", PanelBuilder::Keypad().Add({.length = 0}).Build());
    sandbox.Write("d.bar", PanelBuilder::Toolbar().Build());
    // --json may come before --check. gone.ses is never written, so the run's status is 8 despite
    // the findings of the others.
    ToolRun run = sandbox.Run({"--json", "--check", "a.ses", "b.key", "c.pad", "d.bar", "gone.ses"});
    EXPECT_EQ(run.status, 8);
    // In JSON mode even the open error goes into the document on standard output, and nothing goes
    // to standard error.
    EXPECT_EQ(run.err, "");
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.back(), '\n');
    json doc = json::parse(run.out);
    EXPECT_EQ(doc["schema"], 1);
    EXPECT_EQ(doc["kind"], "check");
    EXPECT_EQ(doc["status"], 8);
    // No key.lst is installed in this sandbox, so the built-in list is used and the notice carries
    // the failed opening.
    EXPECT_EQ(doc["functionList"]["source"], "built-in");
    EXPECT_EQ(doc["functionList"]["notice"], "Error opening file " + kKeyListPath);
    const json& files = doc["files"];
    // There is one entry per named file, in argument order, with the missing one included.
    ASSERT_EQ(files.size(), 5u) << run.out;

    EXPECT_EQ(files[0], json::parse(R"({"file": "a.ses", "kind": "session", "length": 6357, "findings": [
        {"check": "choice-beyond-list", "offset": 88, "setting": "Window Placement Style",
         "message": "choice 9 is beyond the 3 items of its list"}]})"));
    // The length 978 is the 976 bytes of 119 keys plus two bytes for its one macro name. The Alt
    // cell of key 37 is at 24 + 296 + 6 = 326.
    EXPECT_EQ(files[1], json::parse(R"({"file": "b.key", "kind": "keys", "length": 978, "findings": [
        {"check": "macro-past-names", "offset": 326, "key": 37, "keyName": "Tab", "shift": "Alt",
         "message": "macro 4 is past the 1 macro name stored"}]})"));
    EXPECT_EQ(files[2], json::parse(R"({"file": "c.pad", "kind": "keypad", "length": 52, "findings": [
        {"check": "record-too-short", "offset": 34, "button": 0,
         "message": "the record's length 0 is less than the 24 bytes of its fields"}]})"));
    EXPECT_EQ(files[3], json::parse(R"({"file": "d.bar", "kind": "toolbar", "length": 28, "findings": []})"));
    EXPECT_EQ(files[4]["file"], "gone.ses");
    EXPECT_EQ(files[4]["kind"], "session");
    // rfind at position 0 tests for a prefix, because the system's code and message after "rc="
    // vary by platform.
    EXPECT_EQ(files[4]["error"].get<std::string>().rfind("Error opening file gone.ses\nrc=", 0), 0u) << files[4];
    // A file that could not be read has an error member and no findings member.
    EXPECT_FALSE(files[4].contains("findings"));
}

TEST(CheckJson, KeyListFindingsAndTheStatusOfACleanRun) {
    Bytes list = KeyListBuilder().Action({"Attn"}).Build();
    // Overwrites the Action size field at 26 with the most negative 16-bit value, low byte first.
    list[26] = 0x00;
    list[27] = 0x80;  // -32768
    Sandbox sandbox;
    sandbox.Write("a.ses", CompleteSessionProfile().Build());
    // This run happens before key.lst is written. A run of sessions only has no functionList
    // member at all, as the whole expected document shows.
    json clean = json::parse(sandbox.Run({"--check", "--json", "a.ses"}).out);
    EXPECT_EQ(clean, json::parse(R"({"schema": 1, "kind": "check", "status": 0,
        "files": [{"file": "a.ses", "kind": "session", "length": 6357, "findings": []}]})"));

    sandbox.WriteKeyList(list);
    // Each cell of this table is judged against an Action table of no entries.
    sandbox.Write("b.key", KeyTableBuilder(KeyVersion::V1_01).Build());
    ToolRun run = sandbox.Run({"--check", "--json", "b.key"});
    EXPECT_EQ(run.status, 1);
    json doc = json::parse(run.out);
    // Once key.lst is read, the source names it and the notice is null.
    EXPECT_EQ(doc["functionList"], json::parse(R"({"source": "key.lst", "notice": null})"));
    ASSERT_EQ(doc["files"].size(), 2u) << run.out;
    // key.lst is reported as the first file entry, with a null length, ahead of the file named on
    // the command line.
    EXPECT_EQ(doc["files"][0]["file"], kKeyListPath);
    EXPECT_EQ(doc["files"][0]["kind"], "function list");
    EXPECT_EQ(doc["files"][0]["length"], nullptr);
    EXPECT_EQ(doc["files"][0]["findings"], json::parse(R"([{"check": "table-size-negative", "offset": 26,
        "message": "the Action table's size -32768 is negative"}])"));
    // Every key of the table is Action 0, past the no entries of its table.
    EXPECT_EQ(doc["files"][1]["findings"].size(), 119u * 4);
    EXPECT_EQ(doc["files"][1]["findings"][0]["check"], "function-past-table");
}

TEST(CheckJson, RefusalIsAJsonError) {
    Sandbox sandbox;
    // A .doc name is refused before any file is opened; none was written.
    ToolRun run = sandbox.Run({"--json", "--check", "x.doc"});
    EXPECT_EQ(run.status, 8);
    // A refusal's document has schema, status and error only, with no kind or files member.
    EXPECT_EQ(json::parse(run.out), json::parse(R"({"schema": 1, "status": 8,
        "error": "This function can only format SES, KEY, BAR, and PAD files\n"})"));
}

// Only Windows refuses to open a file another program holds open.
TEST(CheckSharing, FileHeldOpenIsAnOpenError) {
    // Elsewhere a file held open can still be opened, so the test is skipped.
    if (!TestingWindowsBuild()) GTEST_SKIP() << "only Windows refuses to share a file held open";
    Sandbox sandbox;
    sandbox.Write("a.ses", CompleteSessionProfile().Build());
    sandbox.Write("held.ses", CompleteSessionProfile().Build());
    HeldFile held(sandbox, "held.ses");
    // The assertion prints held.Reply() when Held() is false, so the run never goes ahead with a
    // file that is not held.
    ASSERT_TRUE(held.Held()) << held.Reply();
    // a.ses is checked and reported before the held file's open error.
    ExpectOpenError(sandbox.Run({"--check", "a.ses", "held.ses"}), "a.ses: OK\n", "held.ses", 0, 32);
}

}  // namespace
