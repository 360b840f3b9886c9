// --get: one value of each file, as the listing shows it, as text lines, a
// JSON document (read back with a JSON parser) or CSV (read back with
// Python's csv module).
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

Bytes Profile(const std::string& host, const std::string& sessionName = "Office host") {
    return FullSessionProfile().Text("Last Used Host Name", host).Text("Session Name", sessionName).Build();
}

TEST(GetValues, OneLinePerFileInCommandLineOrder) {
    Sandbox sandbox;
    sandbox.Write("office.ses", Profile("mvs1.example.org"));
    sandbox.Write("branch.ses", Profile("mvs2.example.org"));
    ExpectRun(sandbox.Run({"--get", "Last Used Host Name", "office.ses", "branch.ses"}),
              "office.ses: mvs1.example.org\nbranch.ses: mvs2.example.org\n", 0);
}

TEST(GetValues, BindingsAndButtonsOfEveryKindTakeTheirPaths) {
    Sandbox sandbox;
    sandbox.Write("office.key", KeyTableBuilder().Bind(12, Shift::Shift, Oper(17).WithR()).Build());
    sandbox.Write("office.bar", PanelBuilder::Toolbar().Add({.x = 26, .normal = Macro(0)}).Macros({"logon"}).Build());
    sandbox.Write("office.pad", PanelBuilder::Keypad().Add({.x = 4, .y = -9, .normal = Char('A')}).Build());
    ExpectRun(sandbox.Run({"--get", "F12:Shift", "office.key"}), kNoKeyList + "office.key: Oper 0 1 PrintScreen\n", 0);
    ExpectRun(sandbox.Run({"--get", "0:Normal", "office.bar", "office.pad"}),
              kNoKeyList + "office.bar: Macro 0 0 logon.mac\noffice.pad: Char 0 0 A\n", 0);
    ExpectRun(sandbox.Run({"--get", "00:y", "office.pad"}), kNoKeyList + "office.pad: -9\n", 0);
}

TEST(GetValues, AReadOnlyFileIsRead) {
    Sandbox sandbox;
    sandbox.Write("office.ses", Profile("mvs1.example.org"));
    std::filesystem::permissions(std::filesystem::path(sandbox.Folder()) / "office.ses",
                                 std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    ExpectRun(sandbox.Run({"--get", "Last Used Host Name", "office.ses"}), "office.ses: mvs1.example.org\n", 0);
}

TEST(GetValues, JsonHoldsEachFileAndItsValue) {
    Sandbox sandbox;
    sandbox.Write("office.ses", Profile("mvs1.example.org", "Caf\xE9 \"One\""));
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
    sandbox.Write("a, b.ses", Profile("x", "said \"hi\", left \xBD"));
    sandbox.Write("c.ses", Profile("x", " padded "));
    ToolRun run = sandbox.Run({"--csv", "--get", "Session Name", "a, b.ses", "c.ses"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadCsv(sandbox, run), nlohmann::json::parse(R"([["file", "value"],
        ["a, b.ses", "said \"hi\", left \u00bd"], ["c.ses", " padded "]])"));
}

struct GetRefusal : NamedCase {
    std::vector<std::string> arguments;
    std::string out;
};

// The files the refusals name.
void WriteGetFiles(Sandbox& sandbox) {
    sandbox.Write("office.ses", Profile("mvs1.example.org"));
    sandbox.Write("damaged.ses", Bytes{'x'});
    sandbox.Write("legacy.key", KeyTableBuilder(KeyVersion::V1_00).Build());
    sandbox.Write("office.txt", Bytes{});
}

class GetRefusals : public testing::TestWithParam<GetRefusal> {};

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
        GetRefusal{{"as JSON"}, {"--json", "--get", "Alarm", "damaged.ses"},
         "{\n  \"schema\": 1,\n  \"error\": \"rareduzuver: damaged.ses: Error, Session file version not known\\n\",\n"
         "  \"status\": 8\n}\n"}}),
    CaseName());

TEST(GetValues, AMissingFileIsAnOpenError) {
    Sandbox sandbox;
    WriteGetFiles(sandbox);
    ToolRun missing = sandbox.Run({"--get", "Alarm", "office.ses", "missing.ses"});
    EXPECT_EQ(missing.status, 8);
    EXPECT_EQ(missing.out.rfind("Error opening file missing.ses\nrc=2 msg=", 0), 0u) << missing.out;
}

}  // namespace
