// --get: one value of each file, as the listing shows it, as text lines, a
// JSON document (read back with a JSON parser) or CSV (read back with
// Python's csv module); with several paths, a column each.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "edited_files.h"
#include "key_table_builder.h"
#include "named_cases.h"
#include "panel_builder.h"
#include "read_csv.h"
#include "session_builder.h"
#include "tool_runner.h"

namespace {

// Builds a full profile in which only the host and the session name vary. The default name lets
// the single-path cases look at the host alone.
Bytes Profile(const std::string& host, const std::string& sessionName = "Office host") {
    return FullSessionProfile().Text("Last Used Host Name", host).Text("Session Name", sessionName).Build();
}

// The lines follow the order of the files on the command line.
TEST(GetValues, OneLinePerFileInCommandLineOrder) {
    Sandbox sandbox;
    sandbox.Write("office.ses", Profile("mvs1.example.org"));
    sandbox.Write("branch.ses", Profile("mvs2.example.org"));
    ExpectRun(sandbox.Run({"--get", "Last Used Host Name", "office.ses", "branch.ses"}),
              "office.ses: mvs1.example.org\nbranch.ses: mvs2.example.org\n", 0);
}

TEST(GetValues, BindingsAndButtonsOfEveryKindTakeTheirPaths) {
    Sandbox sandbox;
    // The R flag set by WithR shows as the second number: Oper 0 1 PrintScreen.
    sandbox.Write("office.key", KeyTableBuilder().Bind(12, Shift::Shift, Oper(17).WithR()).Build());
    sandbox.Write("office.bar", PanelBuilder::Toolbar().Add({.x = 26, .normal = Macro(0)}).Macros({"logon"}).Build());
    sandbox.Write("office.pad", PanelBuilder::Keypad().Add({.x = 4, .y = -9, .normal = Char('A')}).Build());
    ExpectRun(sandbox.Run({"--get", "F12:Shift", "office.key"}), kNoKeyList + "office.key: Oper 0 1 PrintScreen\n", 0);
    // The path 0:Normal reads button 0 of a toolbar and of a keypad in one run, since the two
    // kinds share the form.
    ExpectRun(sandbox.Run({"--get", "0:Normal", "office.bar", "office.pad"}),
              kNoKeyList + "office.bar: Macro 0 0 logon.mac\noffice.pad: Char 0 0 A\n", 0);
    // A path of 00 names the same button as 0. The negative y prints with its sign, as -9.
    ExpectRun(sandbox.Run({"--get", "00:y", "office.pad"}), kNoKeyList + "office.pad: -9\n", 0);
}

TEST(GetValues, AReadOnlyFileIsRead) {
    Sandbox sandbox;
    sandbox.Write("office.ses", Profile("mvs1.example.org"));
    // Removes the owner's write permission. --get only reads, so the run below still succeeds.
    std::filesystem::permissions(std::filesystem::path(sandbox.Folder()) / "office.ses",
                                 std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    ExpectRun(sandbox.Run({"--get", "Last Used Host Name", "office.ses"}), "office.ses: mvs1.example.org\n", 0);
}

TEST(GetValues, JsonHoldsEachFileAndItsValue) {
    Sandbox sandbox;
    // The name holds byte 0xE9 in the files' encoding, and quotes. JSON gives it back as U+00E9
    // with the quotes escaped.
    sandbox.Write("office.ses", Profile("mvs1.example.org", "Caf\xE9 \"One\""));
    // An empty session name is an empty string in JSON, not null.
    sandbox.Write("branch.ses", Profile("mvs2.example.org", ""));
    ToolRun run = sandbox.Run({"--json", "--get", "Session Name", "office.ses", "branch.ses"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    nlohmann::json document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document, nlohmann::json::parse(R"({"schema": 1, "path": "Session Name", "values": [
        {"file": "office.ses", "value": "Caf\u00e9 \"One\""},
        {"file": "branch.ses", "value": ""}]})"));
}

TEST(GetValues, CsvHasAHeadingAndOneRowPerFile) {
    Sandbox sandbox;
    // The file name holds a comma and a space. The value holds quotes, a comma and byte 0xBD. The
    // CSV must quote these fields so that they read back whole, with 0xBD as U+00BD.
    sandbox.Write("a, b.ses", Profile("x", "said \"hi\", left \xBD"));
    // The leading and trailing spaces survive in the field.
    sandbox.Write("c.ses", Profile("x", " padded "));
    ToolRun run = sandbox.Run({"--csv", "--get", "Session Name", "a, b.ses", "c.ses"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadCsv(sandbox, run), nlohmann::json::parse(R"([["file", "value"],
        ["a, b.ses", "said \"hi\", left \u00bd"], ["c.ses", " padded "]])"));
}

// Several paths: a heading of the paths over a rule, then a line per file,
// the columns aligned by characters (a UTF-8 name, a value's byte of the
// files' encoding, an escaped control byte counted as shown).
TEST(GetValues, SeveralPathsGiveAColumnEach) {
    Sandbox sandbox;
    // The Windows suite names its files through Wine, in ASCII.
    const std::string cafe = TestingWindowsBuild() ? "cafe.ses" : "caf\xC3\xA9.ses";
    sandbox.Write("office.ses", Profile("mvs1.example.org", "Office"));
    // The tab prints escaped as \t, which counts as two characters in the width. Byte 0xE9 prints
    // as one. So the value takes 9 characters and gets 5 spaces of padding, to fill the 14 of the
    // first row's "Office" column. Either spelling of the file name is 8 characters and is padded
    // with 4 spaces to office.ses's 10 plus 2.
    sandbox.Write(cafe, Profile("mvs2", "Caf\xE9\tbar"));
    // "last used host name" matches its setting although typed in lower case, and the heading
    // keeps the spelling as typed.
    ExpectRun(sandbox.Run({"--get", "Session Name", "--get", "last used host name", "--get", "Alarm", "office.ses",
                           cafe}),
              "file        Session Name  last used host name  Alarm\n"
              "----------  ------------  -------------------  -----\n"
              "office.ses  Office        mvs1.example.org     Yes\n" +
                  cafe + "    Caf\xE9\\tbar     mvs2                 Yes\n",
              0);
    // Paths of toolbars and keypads, in one run.
    sandbox.Write("office.bar", PanelBuilder::Toolbar().Add({.x = 26, .normal = Macro(0)}).Macros({"logon"}).Build());
    sandbox.Write("office.pad", PanelBuilder::Keypad().Add({.x = 4, .y = -9, .normal = Char('A')}).Build());
    // Neither button was given a width, so both print 0 under 0:width.
    ExpectRun(sandbox.Run({"--get", "0:Normal", "--get", "0:width", "office.bar", "office.pad"}),
              kNoKeyList +
                  "file        0:Normal             0:width\n"
                  "----------  -------------------  -------\n"
                  "office.bar  Macro 0 0 logon.mac  0\n"
                  "office.pad  Char 0 0 A           0\n",
              0);
}

// With two paths, JSON holds "paths" and one "values" array per file. The empty name of "a, b.ses"
// is an empty string in JSON and an empty field in CSV.
TEST(GetValues, SeveralPathsAsJsonAndCsv) {
    Sandbox sandbox;
    sandbox.Write("office.ses", Profile("mvs1.example.org", "Caf\xE9 \"One\""));
    sandbox.Write("a, b.ses", Profile("mvs2", ""));
    ToolRun json = sandbox.Run({"--json", "--get", "Session Name", "--get", "Last Used Host Name", "office.ses", "a, b.ses"});
    ASSERT_EQ(json.status, 0);
    EXPECT_EQ(json.err, "");
    EXPECT_EQ(nlohmann::json::parse(json.out), nlohmann::json::parse(R"({"schema": 1,
        "paths": ["Session Name", "Last Used Host Name"], "values": [
        {"file": "office.ses", "values": ["Caf\u00e9 \"One\"", "mvs1.example.org"]},
        {"file": "a, b.ses", "values": ["", "mvs2"]}]})"));
    ToolRun csv = sandbox.Run({"--csv", "--get", "Session Name", "--get", "Last Used Host Name", "office.ses", "a, b.ses"});
    ASSERT_EQ(csv.status, 0);
    EXPECT_EQ(csv.err, "");
    EXPECT_EQ(ReadCsv(sandbox, csv), nlohmann::json::parse(R"([["file", "Session Name", "Last Used Host Name"],
        ["office.ses", "Caf\u00e9 \"One\"", "mvs1.example.org"], ["a, b.ses", "", "mvs2"]])"));
}

struct GetRefusal : NamedCase {
    std::vector<std::string> arguments;
    std::string out;
};

// The files the refusals name.
void WriteGetFiles(Sandbox& sandbox) {
    // damaged.ses is a single byte, so its version cannot be read. legacy.key is of version V1_00.
    // office.txt is empty and is of no kind the tool reads.
    sandbox.Write("office.ses", Profile("mvs1.example.org"));
    sandbox.Write("damaged.ses", Bytes{'x'});
    sandbox.Write("legacy.key", KeyTableBuilder(KeyVersion::V1_00).Build());
    sandbox.Write("office.txt", Bytes{});
}

class GetRefusals : public testing::TestWithParam<GetRefusal> {};

// Every refusal expects status 8, so each case holds only its arguments and its message.
TEST_P(GetRefusals, PrintOnlyTheirMessage) {
    Sandbox sandbox;
    WriteGetFiles(sandbox);
    ExpectRun(sandbox.Run(GetParam().arguments), GetParam().out, 8);
}

INSTANTIATE_TEST_SUITE_P(
    GetValues, GetRefusals,
    testing::ValuesIn(std::vector<GetRefusal>{
        GetRefusal{{"a label no setting has"}, {"--get", "Host", "office.ses"}, "rareduzuver: Host: no session setting has this label\n"},
        GetRefusal{{"a kind the tool does not read"}, {"--get", "Alarm", "office.ses", "office.txt"},
         "rareduzuver: office.txt: the tool reads SES, KEY, BAR and PAD files\n"},
        GetRefusal{{"a version the tool does not read"}, {"--get", "Alarm", "office.ses", "damaged.ses"},
         "rareduzuver: damaged.ses: Error, Session file version not known\n"},
        GetRefusal{{"a key the version lacks"}, {"--get", "Click-M:Alt", "legacy.key"},
         kNoKeyList + "rareduzuver: legacy.key: Click-M:Alt: the file's version has keys 0 to 115 (Lock-Dot)\n"},
        GetRefusal{{"no file"}, {"--get", "Alarm"}, "rareduzuver: --get PATH needs one or more files (see rareduzuver --help)\n"},
        GetRefusal{{"--csv is for --get"}, {"--csv", "office.ses"}, "rareduzuver: --csv goes with --check, --table or --get (see rareduzuver --help)\n"},
        GetRefusal{{"--get with --set"}, {"--get", "Alarm", "--set", "Alarm", "No", "office.ses"},
         "rareduzuver: --get and --set do not go together (see rareduzuver --help)\n"},
        GetRefusal{{"--dry-run without --set"}, {"--dry-run", "--get", "Alarm", "office.ses"},
         "rareduzuver: --dry-run goes with --set or --restore (see rareduzuver --help)\n"},
        GetRefusal{{"a path asked for twice"}, {"--get", "Alarm", "--get", "Session Name", "--get", "ALARM", "office.ses"},
         "rareduzuver: --get ALARM: asked for twice (also as Alarm)\n"},
        GetRefusal{{"one path of several wrong"}, {"--get", "F1:Normal", "--get", "Alarm", "office.ses"},
         "rareduzuver: F1:Normal: no session setting has this label\n"},
        GetRefusal{{"as JSON"}, {"--json", "--get", "Alarm", "damaged.ses"},
         "{\n  \"schema\": 1,\n  \"error\": \"rareduzuver: damaged.ses: Error, Session file version not known\\n\",\n"
         "  \"status\": 8\n}\n"}}),
    CaseName());

TEST(GetValues, AMissingFileIsAnOpenError) {
    Sandbox sandbox;
    WriteGetFiles(sandbox);
    // Named after the files before it, with the system's code, and status 8.
    ToolRun missing = sandbox.Run({"--get", "Alarm", "missing.ses", "office.ses"});
    EXPECT_EQ(missing.status, 8);
    // rfind with position 0 returns 0 only if the output starts with the given text. Only this
    // prefix is compared, because the message after msg= comes from the system.
    EXPECT_EQ(missing.out.rfind("Error opening file missing.ses\nrc=2 msg=", 0), 0u) << missing.out;
}

}  // namespace
