// Hostile arguments and files: what is not a regular file is refused in
// every mode before anything is read; an option word is never a value; a
// value with control bytes is refused, and values and names that hold them
// are shown as visible escapes in the tool's own text and CSV, exact in
// JSON; CSV cells are safe from spreadsheet formulas; names reach JSON and
// CSV as UTF-8; --set writes a field's own bytes and nothing more.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <vector>

#include "edited_files.h"
#include "key_table_builder.h"
#include "named_cases.h"
#include "panel_builder.h"
#include "read_csv.h"
#include "session_builder.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

const std::string kNothingChanged = "No file was changed.\n";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// ---- Files that are not regular files ----

struct ModeCase : NamedCase {
    std::vector<std::string> arguments;  // NAME stands for the file under test
    std::string out;                     // OPEN stands for its open refusal
};

// The open refusal of a file that is not a regular file; FILE stands for
// the file's whole name.
std::string NotAFile() {
    return "Error opening file FILE\nrc=" + std::to_string(ENOTSUP) + " msg=" + std::strerror(ENOTSUP) + "\n";
}

std::vector<ModeCase> EveryMode() {
    const std::string openJson = Replace(NotAFile(), "\n", "\\n");
    return {
        {"the listing", {"NAME.ses"}, "OPEN"},
        {"the comparison, first file", {"NAME.ses", "a.ses"}, "OPEN"},
        {"the comparison, second file", {"a.ses", "NAME.ses"}, "Error opening file2 FILE\n"},
        {"--json", {"--json", "NAME.ses"},
         "{\n  \"schema\": 1,\n  \"error\": \"" + openJson + "\",\n  \"status\": 8\n}\n"},
        {"--table", {"--table", "--csv", "a.ses", "NAME.ses"}, "OPEN"},
        {"--get", {"--get", "Session Name", "NAME.ses"}, "OPEN"},
        {"--set", {"--set", "Session Name", "x", "NAME.ses"}, "OPEN" + kNothingChanged},
        {"--check", {"--check", "NAME.ses"}, "OPEN"},
        {"--html", {"--html", "NAME.key"}, "OPEN"},
    };
}

// A FIFO or a device (a link to /dev/zero), and a mode.
using FileInMode = std::tuple<std::string, ModeCase>;

class NonRegularFileInEveryMode : public testing::TestWithParam<FileInMode> {};

// Every mode meets the FIFO or device at once: no hang, no endless read.
TEST_P(NonRegularFileInEveryMode, IsRefusedAtOnce) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "FIFOs and /dev/zero are POSIX files";
    const auto& [name, mode] = GetParam();
    Sandbox sandbox;
    sandbox.Write("a.ses", FullSessionProfile().Build());
    const fs::path folder = sandbox.Folder();
    for (const char* extension : {".ses", ".key"}) {
        ASSERT_EQ(mkfifo((folder / (std::string("fifo") + extension)).c_str(), 0644), 0);
        fs::create_symlink("/dev/zero", folder / (std::string("zero") + extension));
    }
    std::vector<std::string> arguments;
    std::string file;
    for (const std::string& word : mode.arguments) {
        arguments.push_back(Replace(word, "NAME", name));
        if (word.find("NAME") != std::string::npos) file = arguments.back();
    }
    ExpectRun(sandbox.Run(arguments), Replace(Replace(mode.out, "OPEN", NotAFile()), "FILE", file), 8);
    // Nothing was written beside them.
    EXPECT_FALSE(fs::exists(folder / "fifo.ses.bak"));
    EXPECT_FALSE(fs::exists(folder / "zero.ses.bak"));
}

INSTANTIATE_TEST_SUITE_P(NonRegularFiles, NonRegularFileInEveryMode,
                         testing::Combine(testing::Values("fifo", "zero"), testing::ValuesIn(EveryMode())),
                         [](const testing::TestParamInfo<FileInMode>& info) {
                             return CaseIdentifier(std::get<0>(info.param) + " " + std::get<1>(info.param).why);
                         });

// An installed key.lst that is a FIFO counts as missing: the built-in
// list serves, as when there is none.
TEST(NonRegularFiles, AFunctionListThatIsAFifoCountsAsMissing) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "FIFOs are POSIX files";
    Sandbox sandbox;
    sandbox.Write("a.key", KeyTableBuilder(KeyVersion::V1_26).Build());
    const ToolRun missing = sandbox.Run({"a.key"});
    ASSERT_EQ(missing.status, 0);
    ASSERT_EQ(missing.out.substr(0, kNoKeyList.size()), kNoKeyList);
    sandbox.WriteKeyList({});
    const fs::path keyList =
        fs::path(sandbox.Folder()) / "prefix/drive_c/Program Files (x86)/Olverun/TarnuTN3270/key.lst";
    ASSERT_TRUE(fs::remove(keyList));
    ASSERT_EQ(mkfifo(keyList.c_str(), 0644), 0);
    ExpectRun(sandbox.Run({"a.key"}), missing.out, 0);
}

// ---- Option words are never values ----

class OptionWord : public testing::TestWithParam<ModeCase> {};

TEST_P(OptionWord, IsNeverTakenAsAPathOrAValue) {
    const Bytes profile = FullSessionProfile().Build();
    Sandbox sandbox;
    sandbox.Write("a.ses", profile);
    ExpectRun(sandbox.Run(GetParam().arguments), GetParam().out, 8);
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), profile);
    EXPECT_FALSE(fs::exists(fs::path(sandbox.Folder()) / "a.ses.bak"));
}

INSTANTIATE_TEST_SUITE_P(
    OptionWords, OptionWord,
    testing::Values(
        ModeCase{"--dry-run as a value", {"--set", "Session Name", "--dry-run", "a.ses"},
                 "rareduzuver: --set PATH VALUE: --dry-run is an option, not a value (see rareduzuver --help)\n"},
        ModeCase{"-- as a value", {"--set", "Session Name", "--", "a.ses"},
                 "rareduzuver: --set PATH VALUE: -- is an option, not a value (see rareduzuver --help)\n"},
        ModeCase{"an option as the path", {"--set", "--no-backup", "x", "a.ses"},
                 "rareduzuver: --set PATH VALUE: --no-backup is an option, not a value (see rareduzuver --help)\n"},
        ModeCase{"help as a value", {"--set", "Session Name", "-h", "a.ses"},
                 "rareduzuver: --set PATH VALUE: -h is an option, not a value (see rareduzuver --help)\n"},
        ModeCase{"--get's path", {"--get", "--csv", "a.ses"},
                 "rareduzuver: --get PATH: --csv is an option, not a value (see rareduzuver --help)\n"},
        ModeCase{"in JSON", {"--json", "--get", "--table", "a.ses"},
                 "{\n  \"schema\": 1,\n  \"error\": \"rareduzuver: --get PATH: --table is an option, not a value (see "
                 "rareduzuver --help)\\n\",\n  \"status\": 8\n}\n"}),
    CaseName());

// ---- Control bytes in values ----

struct ControlCase : NamedCase {
    std::string value;
    const char* shown;
};

class ControlByte : public testing::TestWithParam<ControlCase> {};

TEST_P(ControlByte, InAValueIsRefusedAndNothingIsWritten) {
    const Bytes profile = FullSessionProfile().Build();
    const ControlCase& c = GetParam();
    Sandbox sandbox;
    // Wine reads the arguments' bytes in the locale's encoding.
    sandbox.SetEnvironment("LC_ALL", "C.UTF-8");
    sandbox.Write("a.ses", profile);
    ExpectRun(sandbox.Run({"--set", "Session Name", c.value, "a.ses"}),
              std::string("rareduzuver: a.ses: Session Name: the value holds the control character ") + c.shown +
                  "; values are printable text\n" + kNothingChanged,
              8);
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), profile);
}

INSTANTIATE_TEST_SUITE_P(
    ControlBytes, ControlByte,
    testing::Values(ControlCase{"an escape that would drive the terminal", "a\x1B[2Jb", "\\x1B"},
                    ControlCase{"a line end that would fake a line", "a\nfake.ses: b", "\\x0A"},
                    ControlCase{"a carriage return", "a\rb", "\\x0D"},
                    ControlCase{"a tab", "a\tb", "\\x09"},
                    ControlCase{"a delete", "a\x7F", "\\x7F"},
                    ControlCase{"a control of the upper half (U+0085)", "a\xC2\x85", "\\x85"}),
    CaseName());

// ---- Values and names as the outputs show them ----

// A profile whose texts hold what --set refuses: files come from anywhere.
Bytes HostileProfile() {
    return FullSessionProfile()
        .Text("Session Name", "a\x1B[2J\nfake: line\\x")
        .Text("Window Title", "=HYPERLINK(\"x\")")
        .Text("Status Line", "+1")
        .Text("Last Used Host Name", "-8,16")
        .Build();
}

TEST(VisibleEscapes, GetShowsControlBytesAsEscapesInTextAndCsvAndExactInJson) {
    Sandbox sandbox;
    sandbox.Write("a.ses", HostileProfile());
    ExpectRun(sandbox.Run({"--get", "Session Name", "a.ses"}), "a.ses: a\\x1B[2J\\nfake: line\\\\x\n", 0);

    ToolRun json = sandbox.Run({"--get", "Session Name", "--json", "a.ses"});
    ASSERT_EQ(json.status, 0);
    EXPECT_EQ(nlohmann::json::parse(json.out)["values"][0]["value"], "a\x1B[2J\nfake: line\\x");

    ToolRun csv = sandbox.Run({"--get", "Session Name", "--csv", "a.ses"});
    ASSERT_EQ(csv.status, 0);
    EXPECT_EQ(ReadCsv(sandbox, csv), nlohmann::json::array({nlohmann::json::array({"file", "value"}),
                                                   nlohmann::json::array({"a.ses", "a\\x1B[2J\\nfake: line\\\\x"})}));
}

TEST(VisibleEscapes, TableShowsControlBytesAsEscapes) {
    Sandbox sandbox;
    sandbox.Write("a.ses", HostileProfile());
    sandbox.Write("b.ses", FullSessionProfile().Build());
    ToolRun text = sandbox.Run({"--table", "--diff", "a.ses", "b.ses"});
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("a\\x1B[2J\\nfake: line\\\\x"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find('\x1B'), std::string::npos) << "a raw escape reached the terminal";
    EXPECT_EQ(text.out.find("\nfake: line"), std::string::npos) << "a value faked a line";
}

// The plain listing stays exact: it shows the file's bytes as they are.
TEST(VisibleEscapes, AreNotUsedByThePlainListing) {
    Sandbox sandbox;
    sandbox.Write("a.ses", HostileProfile());
    ToolRun listing = sandbox.Run({"a.ses"});
    ASSERT_EQ(listing.status, 0);
    EXPECT_NE(listing.out.find("a\x1B[2J\nfake: line\\x\n"), std::string::npos) << listing.out;
}

// A spreadsheet runs a cell that starts with = + - @; numbers stay numbers.
struct CsvCase : NamedCase {
    const char* path;
    const char* cell;  // nullptr: as --get shows the value
};

class CsvCell : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvCell, ThatWouldRunAsAFormulaIsNeutralised) {
    const CsvCase& c = GetParam();
    Sandbox sandbox;
    sandbox.Write("a.ses", HostileProfile());
    ToolRun get = sandbox.Run({"--get", c.path, "a.ses"});
    ToolRun csv = sandbox.Run({"--get", c.path, "--csv", "a.ses"});
    ASSERT_EQ(csv.status, 0);
    std::string shown = get.out.substr(std::strlen("a.ses: "), get.out.size() - std::strlen("a.ses: ") - 1);
    EXPECT_EQ(ReadCsv(sandbox, csv)[1][1], c.cell ? std::string(c.cell) : shown);
}

INSTANTIATE_TEST_SUITE_P(
    CsvCells, CsvCell,
    testing::Values(CsvCase{"a formula", "Window Title", "'=HYPERLINK(\"x\")"},
                    CsvCase{"a number", "Status Line", "+1"},
                    CsvCase{"a pair of numbers", "Last Used Host Name", "-8,16"},
                    CsvCase{"a negative number as the listing shows it", "Keypad Location X", nullptr}),
    CaseName());

TEST(CsvCells, OfATableThatWouldRunAsFormulasAreNeutralised) {
    Sandbox sandbox;
    sandbox.Write("a.ses", HostileProfile());
    sandbox.Write("b.ses", FullSessionProfile().Build());
    ToolRun table = sandbox.Run({"--table", "--csv", "a.ses", "b.ses"});
    ASSERT_EQ(table.status, 0);
    bool found = false;
    for (const nlohmann::json& row : ReadCsv(sandbox, table)) found |= row[2] == "'=HYPERLINK(\"x\")";
    EXPECT_TRUE(found);
}

// Names are UTF-8 on the command line; JSON and CSV carry them as they are.
TEST(FileNames, ReachJsonAndCsvAsUtf8) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "the Windows suite names its files through Wine";
    Sandbox sandbox;
    const std::string cafe = "caf\xC3\xA9.ses";
    sandbox.Write(cafe, FullSessionProfile().Build());
    sandbox.Write("a\nb.ses", FullSessionProfile().Build());
    sandbox.Write("bad\xFF.ses", FullSessionProfile().Build());

    ToolRun json = sandbox.Run({"--get", "Brightness", "--json", cafe, "a\nb.ses", "bad\xFF.ses"});
    ASSERT_EQ(json.status, 0);
    nlohmann::json values = nlohmann::json::parse(json.out)["values"];
    EXPECT_EQ(values[0]["file"], cafe);
    EXPECT_EQ(values[1]["file"], "a\nb.ses");
    EXPECT_EQ(values[2]["file"], "bad\xEF\xBF\xBD.ses");

    ToolRun listing = sandbox.Run({"--json", cafe});
    ASSERT_EQ(listing.status, 0);
    EXPECT_EQ(nlohmann::json::parse(listing.out)["file"], cafe);
    ToolRun table = sandbox.Run({"--table", "--json", cafe, "bad\xFF.ses"});
    ASSERT_EQ(table.status, 0);
    EXPECT_EQ(nlohmann::json::parse(table.out)["files"], nlohmann::json({cafe, "bad\xEF\xBF\xBD.ses"}));
    ToolRun check = sandbox.Run({"--check", "--json", cafe});
    EXPECT_EQ(nlohmann::json::parse(check.out)["files"][0]["file"], cafe);

    ToolRun csv = sandbox.Run({"--get", "Brightness", "--csv", cafe, "a\nb.ses", "bad\xFF.ses"});
    ASSERT_EQ(csv.status, 0);
    nlohmann::json rows = ReadCsv(sandbox, csv);
    EXPECT_EQ(rows[1][0], cafe);
    EXPECT_EQ(rows[2][0], "a\\x0Ab.ses");
    EXPECT_EQ(rows[3][0], "bad\xEF\xBF\xBD.ses");

    // Text shows a name's control bytes as escapes; the plain listing keeps it exact.
    ToolRun get = sandbox.Run({"--get", "Brightness", "a\nb.ses"});
    ASSERT_EQ(get.status, 0);
    EXPECT_EQ(get.out.substr(0, 12), "a\\x0Ab.ses: ");
    ToolRun checked = sandbox.Run({"--check", "a\nb.ses"});
    EXPECT_EQ(checked.out.substr(0, 12), "a\\x0Ab.ses: ");
    ToolRun plain = sandbox.Run({"a\nb.ses"});
    ASSERT_EQ(plain.status, 0);
    EXPECT_NE(plain.out.find("a\nb.ses"), std::string::npos);
}

// ---- --set writes the field's bytes and nothing more ----

struct LastTextCase : NamedCase {
    Bytes before;
    std::string value;
    Bytes after;
};

class LastText : public testing::TestWithParam<LastTextCase> {};

TEST_P(LastText, WritesItsTextAndNulAlone) {
    const LastTextCase& c = GetParam();
    Sandbox sandbox;
    sandbox.Write("a.ses", c.before);
    ToolRun run = sandbox.Run({"--set", "Last Used Printer Name", c.value, "--no-backup", "a.ses"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), c.after);
}

std::vector<LastTextCase> LastTextCases() {
    const int offset = SessionFieldNamed("Last Used Printer Name").offset;
    const Bytes full = FullSessionProfile().Build();
    const Bytes longer = ImageBuilder().Raw(0, full).Fill(full.size(), 300, 0x5A).Build();
    const Bytes versionOnly = SessionBuilder().Build();
    return {
        {"the bytes after the NUL stay", full, "LPT9", ImageBuilder().Raw(0, full).Text(offset, "LPT9").Build()},
        {"a longer file keeps its length and its tail", longer, "LPT9",
         ImageBuilder().Raw(0, longer).Text(offset, "LPT9").Build()},
        {"a text past the end grows the file by what it needs", full, std::string(40, 'p'),
         ImageBuilder().Raw(0, full).Text(offset, std::string(40, 'p')).Build()},
        {"a short file grows to the text's NUL", versionOnly, "ab",
         ImageBuilder().Raw(0, versionOnly).Text(offset, "ab").Resize(offset + 3).Build()},
    };
}

INSTANTIATE_TEST_SUITE_P(FieldBytes, LastText, testing::ValuesIn(LastTextCases()), CaseName());

// A short file (the version text alone) grows with zeros only as far as
// the field's own bytes: a swatch's three, never its fourth.
struct ShortFileCase : NamedCase {
    std::string label, value;
    std::function<void(SessionBuilder&)> after;
};

class ShortFile : public testing::TestWithParam<ShortFileCase> {};

TEST_P(ShortFile, GrowsOnlyToTheFieldsOwnBytes) {
    const ShortFileCase& c = GetParam();
    Sandbox sandbox;
    sandbox.Write("short.ses", SessionBuilder().Build());
    ToolRun run = sandbox.Run({"--set", c.label, c.value, "--no-backup", "short.ses"});
    ASSERT_EQ(run.status, 0) << run.out;
    SessionBuilder expected;
    c.after(expected);
    EXPECT_EQ(ReadBack(sandbox, "short.ses"), expected.Build());
}

constexpr std::array<std::uint8_t, 16> kPrintValues = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

INSTANTIATE_TEST_SUITE_P(
    FieldBytes, ShortFile,
    testing::Values(
        ShortFileCase{"a flag", "Show Tool Bar", "Yes", [](auto& p) { p.Set("Show Tool Bar", 1); }},
        ShortFileCase{"a 32-bit number", "Keypad Location X", "-8", [](auto& p) { p.Set("Keypad Location X", -8); }},
        ShortFileCase{"a dialog position", "Find Dialog Position", "-1,5",
                      [](auto& p) { p.Pair("Find Dialog Position", -1, 5); }},
        ShortFileCase{"a colour pair", "Blue", "0,255", [](auto& p) { p.Pair("Blue", 0, 255); }},
        ShortFileCase{"a swatch", "Color swatch 9", "1,2,3",
                      [](auto& p) {
                          const auto swatch = static_cast<std::size_t>(SessionFieldNamed("Color swatch 9").offset);
                          p.Image().U8(swatch, 3).U8(swatch + 1, 2).U8(swatch + 2, 1);
                      }},
        ShortFileCase{"a print setup", "Mod 3", "'m' orient=1 twoup=2 1,2,3,4 5,6,7,8 9,10,11,12 13,14,15,16",
                      [](auto& p) { p.PrintSetup("Mod 3", "m", 1, 2, kPrintValues); }},
        // A bounded text: its NUL and the rest of its room.
        ShortFileCase{"a bounded text", "Session Name", "x",
                      [](auto& p) {
                          const SessionField& field = SessionFieldNamed("Session Name");
                          p.Image().Resize(static_cast<std::size_t>(field.offset + field.room));
                          p.Text("Session Name", "x");
                      }}),
    CaseName());

// A Char binding from NUL to a blank looks alike in the comparison; its
// byte changes all the same, and the change report names the key.
TEST(ChangeReport, NamesAChangedByteThatLooksAlike) {
    Sandbox sandbox;
    KeyTableBuilder keys(KeyVersion::V1_26);
    keys.Bind(28, Shift::Normal, Char(0));
    sandbox.Write("a.key", keys.Build());
    ToolRun run = sandbox.Run({"--set", "=:Normal", "Char  ", "--dry-run", "a.key"});
    ExpectRun(run,
              kNoKeyList +
                  "\nComparing KEY files a.key.bak : a.key\n\n"
                  "Num  Key Name  Shift     Type      I  R  Function                 Type      I  R  Function\n"
                  "---  --------  --------  --------  -  -  -----------------------  --------  -  -  "
                  "------------------------\n\n"
                  " 28  =         Normal    Char      0  0                           Char      0  0                          \n"
                  "\nDry run: no file was written.\n",
              0);
}

// A name outside any single-byte code page: on Windows the option modes
// read it as UTF-16 and open it with the system's wide calls.
TEST(FileNames, OutsideTheAnsiCodePageAreOpenedAndWritten) {
    Sandbox sandbox;
    // Wine reads the arguments' bytes and the folder's names in the
    // locale's encoding.
    sandbox.SetEnvironment("LC_ALL", "C.UTF-8");
    const std::string name = "\xCE\xA9\xE6\x97\xA5.ses";  // U+03A9 U+65E5
    const Bytes profile = FullSessionProfile().Build();
    sandbox.Write(name, profile);
    ToolRun get = sandbox.Run({"--get", "Brightness", "--json", name});
    ASSERT_EQ(get.status, 0) << get.out;
    EXPECT_EQ(nlohmann::json::parse(get.out)["values"][0]["file"], name);

    ToolRun set = sandbox.Run({"--set", "Session Name", "caf\xC3\xA9", name});
    ASSERT_EQ(set.status, 0) << set.out;
    EXPECT_EQ(ReadBack(sandbox, name + ".bak"), profile);
    EXPECT_EQ(ReadBack(sandbox, name),
              FullSessionProfile()
                  .Text("Session Name", "caf\xE9")
                  .Image()
                  .Fill(static_cast<std::size_t>(SessionFieldNamed("Session Name").offset) + 5,
                        static_cast<std::size_t>(SessionFieldNamed("Session Name").room) - 5, 0)
                  .Build());
}

// A toolbar's change line shows a macro name's control bytes as escapes.
TEST(VisibleEscapes, SetShowsAToolbarMacroNameWithEscapes) {
    Sandbox sandbox;
    sandbox.Write("a.bar", PanelBuilder::Toolbar().Add({.width = 5, .normal = Macro(0)}).Macros({"a\x1B[2J"}).Build());
    ExpectRun(sandbox.Run({"--set", "00:Normal", "Action PF3", "--dry-run", "a.bar"}),
              kNoKeyList + "\nComparing BAR files a.bar.bak : a.bar\n\n00:Normal: Macro 0 0 a\\x1B[2J.mac : Action 0 0 PF3\n"
                           "\nDry run: no file was written.\n",
              0);
}

// A message of an option mode ends with a line end; the plain listing's
// stays as it always was.
class Message : public testing::TestWithParam<ModeCase> {};

TEST_P(Message, InAnOptionModeEndsWithALineEnd) {
    Sandbox sandbox;
    sandbox.Write("old.ses", ImageBuilder().Chars(0, "Tarnu Session V1.25 ").Build());
    sandbox.Write("a.ses", FullSessionProfile().Build());
    ExpectRun(sandbox.Run(GetParam().arguments), GetParam().out, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, Message,
    testing::Values(
        ModeCase{"the plain listing", {"old.ses"}, "Error, Session file version not known"},
        ModeCase{"the plain comparison", {"old.ses", "a.ses"}, "Error, Session file version not known"},
        ModeCase{"--exit-code", {"--exit-code", "old.ses", "a.ses"}, "Error, Session file version not known\n"},
        ModeCase{"--textconv", {"--textconv", "old.ses"}, "Error, Session file version not known\n"},
        ModeCase{"--table", {"--table", "a.ses", "old.ses"}, "Error, Session file version not known for old.ses\n"}),
    CaseName());

}  // namespace
