// --get with patterns, --only and --ignore: a path holding * or ? names
// every value one of whose words it matches (as --only does), in the
// file's order, each value once; --only and --ignore narrow the values the
// paths name. A value a file lacks (a key of a later version, a button past
// its last, a separator's binding) is an empty cell, null in JSON, and one
// no file has is no column. Outputs are compared whole; JSON is read back
// with a JSON parser, CSV with Python's csv module.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "key_table_builder.h"
#include "named_cases.h"
#include "panel_builder.h"
#include "read_csv.h"
#include "session_builder.h"
#include "tool_runner.h"

namespace {

// Appends the file names after the shared options and returns the result, so each case lists only
// its files. For example, {"--csv", "--get", "*"} with {"a", "b"} gives {"--csv", "--get", "*",
// "a", "b"}. The options are taken by value, so the caller's vector is left unchanged.
std::vector<std::string> With(std::vector<std::string> options, const std::vector<std::string>& names) {
    options.insert(options.end(), names.begin(), names.end());
    return options;
}

// Two profiles, a key table of each end of the versions, two toolbars (the
// wide one with a separator between two buttons) and two keypads.
void WriteChoiceFiles(const Sandbox& sandbox) {
    // office.ses keeps the full profile's values except its name. The cases expect those values
    // back, for example the dialog position 140,240 and the file name under C:\Tarnu, and they
    // print Alarm as Yes.
    sandbox.Write("office.ses", FullSessionProfile().Text("Session Name", "Office").Build());
    // branch.ses differs from office.ses in each value the Session* cases print. A column whose
    // rows were swapped would therefore fail. Alarm set to 0 prints as No, against office.ses's
    // Yes.
    sandbox.Write("branch.ses", FullSessionProfile()
                                    .Text("Session Name", "Branch")
                                    .Text("Session File Name", "C:\\Tarnu\\branch.ses")
                                    .Pair("Session Dialog Position", 10, 20)
                                    .Set("Alarm", 0)
                                    .Build());
    // std.key is of the builder's default version. Key 12 shifted reads back as F12:Shift, Oper 0
    // 0 PrintScreen. Key 35 is Num * and holds the character '*'. Key 116 is Click-M, read as
    // Action 0 0 Enter. The keys left unbound print as Action 0 0 Attention.
    sandbox.Write("std.key", KeyTableBuilder()
                                 .Bind(12, Shift::Shift, Oper(17))
                                 .Bind(35, Shift::Normal, Char('*'))
                                 .Bind(116, Shift::Normal, Action(2))
                                 .Build());
    // legacy.key is of version V1_00, whose keys run from 0 to 115. Click-M is key 116, so it is
    // an empty cell for this file. Its unshifted key 12 reads back as Edit 0 0 BackTab.
    sandbox.Write("legacy.key", KeyTableBuilder(KeyVersion::V1_00).Bind(12, Shift::Normal, Edit(1)).Build());
    // wide.bar holds button 00 of width 24, separator 01 of width 6 and button 02 of width 40.
    // Button 02 is bound to macro 0, named logon and shown as logon.mac. The separator has a width
    // but no binding, so *:width names three columns and *:Normal names two.
    sandbox.Write("wide.bar", PanelBuilder::Toolbar()
                                  .Add({.x = 0, .width = 24, .normal = Action(2)})
                                  .Separator({.x = 24, .width = 6})
                                  .Add({.x = 30, .width = 40, .normal = Macro(0)})
                                  .Macros({"logon"})
                                  .Build());
    // narrow.bar has a single button, so its cells for 01 and 02 are empty, and null in JSON. Its
    // Action(3) prints as Action 0 0 PA1 in the JSON test.
    sandbox.Write("narrow.bar", PanelBuilder::Toolbar().Add({.x = 4, .width = 30, .normal = Action(3)}).Build());
    sandbox.Write("office.pad", PanelBuilder::Keypad().Add({.x = 4, .y = -9, .normal = Char('A')}).Build());
    sandbox.Write("branch.pad", PanelBuilder::Keypad()
                                    .Separator({.x = 1, .y = 2, .width = 3})
                                    .Add({.x = 5, .y = 6, .width = 7, .alt = Macro(0).WithI()})
                                    .Macros({"logon"})
                                    .Build());
}

// One case: the tool's arguments, the whole expected output and the exit status.
struct GetChoice : NamedCase {
    std::vector<std::string> arguments;
    std::string out;
    int status;
};

class GetChoices : public testing::TestWithParam<GetChoice> {};

// Every case gets a new sandbox holding the same files, so the cases share nothing. ExpectRun
// compares the whole output and the status.
TEST_P(GetChoices, PrintTheValuesTheyName) {
    Sandbox sandbox;
    WriteChoiceFiles(sandbox);
    ExpectRun(sandbox.Run(GetParam().arguments), GetParam().out, GetParam().status);
}

// The cases fall into three groups. In the first, patterns match and --only and --ignore narrow
// them, with status 0. In the second, refusals are found from the command line alone, with status
// 8. Each of these names missing.ses, so a run that read the files would print an open error
// instead. In the last, the files are read, and the refusal comes because they hold no value the
// pattern names.
INSTANTIATE_TEST_SUITE_P(
    GetValues, GetChoices,
    testing::ValuesIn(std::vector<GetChoice>{
        GetChoice{{"a pattern names every value it matches in the file's order"},
                  {"--get", "Session*", "office.ses", "branch.ses"},
                  "file        Session Dialog Position  Session File Name    Session Name\n"
                  "----------  -----------------------  -------------------  ------------\n"
                  "office.ses  140,240                  C:\\Tarnu\\office.ses  Office\n"
                  "branch.ses  10,20                    C:\\Tarnu\\branch.ses  Branch\n",
                  0},
        GetChoice{{"a value two patterns name is one column where first named"},
                  {"--get", "Session N*", "--get", "session*", "office.ses", "branch.ses"},
                  "file        Session Name  Session Dialog Position  Session File Name\n"
                  "----------  ------------  -----------------------  -------------------\n"
                  "office.ses  Office        140,240                  C:\\Tarnu\\office.ses\n"
                  "branch.ses  Branch        10,20                    C:\\Tarnu\\branch.ses\n",
                  0},
        GetChoice{{"a pattern among typed paths"},
                  {"--get", "Alarm", "--get", "Session Name", "--get", "Session*", "office.ses", "branch.ses"},
                  "file        Alarm  Session Name  Session Dialog Position  Session File Name\n"
                  "----------  -----  ------------  -----------------------  -------------------\n"
                  "office.ses  Yes    Office        140,240                  C:\\Tarnu\\office.ses\n"
                  "branch.ses  No     Branch        10,20                    C:\\Tarnu\\branch.ses\n",
                  0},
        GetChoice{{"ignore narrows a pattern"},
                  {"--get", "Session*", "--ignore", "*Position", "office.ses", "branch.ses"},
                  "file        Session File Name    Session Name\n"
                  "----------  -------------------  ------------\n"
                  "office.ses  C:\\Tarnu\\office.ses  Office\n"
                  "branch.ses  C:\\Tarnu\\branch.ses  Branch\n",
                  0},
        // One value left still has the shape of several: a script reads
        // the same shape whatever the files hold.
        GetChoice{{"only narrows typed paths and one value keeps the columns"},
                  {"--get", "Session Name", "--get", "Alarm", "--only", "A*", "office.ses", "branch.ses"},
                  "file        Alarm\n"
                  "----------  -----\n"
                  "office.ses  Yes\n"
                  "branch.ses  No\n",
                  0},
        GetChoice{{"every value only names"},
                  {"--get", "*", "--only", "Last Used*", "--ignore", "*Name", "office.ses", "branch.ses"},
                  "file        Last Used Port  Last Used TN3270E  Last Used SSL Mode\n"
                  "----------  --------------  -----------------  ------------------\n"
                  "office.ses  23              TN3270E            TLS1.2\n"
                  "branch.ses  23              TN3270E            TLS1.2\n",
                  0},
        GetChoice{{"a key's shift states"}, {"--get", "F12:*", "std.key", "legacy.key"},
                  kNoKeyList +
                      "file        F12:Normal            F12:Shift             F12:Ctrl              F12:Alt\n"
                      "----------  --------------------  --------------------  --------------------  --------------------\n"
                      "std.key     Action 0 0 Attention  Oper 0 0 PrintScreen  Action 0 0 Attention  Action 0 0 Attention\n"
                      "legacy.key  Edit 0 0 BackTab      Action 0 0 Attention  Action 0 0 Attention  Action 0 0 Attention\n",
                  0},
        GetChoice{{"keys a version lacks are empty"}, {"--get", "Click-?:Normal", "std.key", "legacy.key"},
                  kNoKeyList +
                      "file        Click-L:Normal        Click-R:Normal        Click-M:Normal\n"
                      "----------  --------------------  --------------------  ----------------\n"
                      "std.key     Action 0 0 Attention  Action 0 0 Attention  Action 0 0 Enter\n"
                      "legacy.key  Action 0 0 Attention  Action 0 0 Attention\n",
                  0},
        GetChoice{{"a path holding a star that names a key is that key"}, {"--get", "Num *:Normal", "std.key"},
                  kNoKeyList + "std.key: Char 0 0 *\n", 0},
        GetChoice{{"a question mark names the keys it matches"}, {"--get", "Num ?:Normal", "std.key"},
                  kNoKeyList +
                      "file     Num /:Normal          Num *:Normal  Num -:Normal          Num +:Normal\n"
                      "-------  --------------------  ------------  --------------------  --------------------\n"
                      "std.key  Action 0 0 Attention  Char 0 0 *    Action 0 0 Attention  Action 0 0 Attention\n",
                  0},
        GetChoice{{"buttons past a toolbar's last are empty"}, {"--get", "*:width", "wide.bar", "narrow.bar"},
                  kNoKeyList +
                      "file        00:width  01:width  02:width\n"
                      "----------  --------  --------  --------\n"
                      "wide.bar    24        6         40\n"
                      "narrow.bar  30\n",
                  0},
        GetChoice{{"a separator's binding is no column"}, {"--get", "*:Normal", "wide.bar"},
                  kNoKeyList +
                      "file      00:Normal         02:Normal\n"
                      "--------  ----------------  -------------------\n"
                      "wide.bar  Action 0 0 Enter  Macro 0 0 logon.mac\n",
                  0},
        // Refused before any file is read: missing.ses would be an open error.
        GetChoice{{"a pattern that matches nothing"}, {"--get", "Windw*", "office.ses", "missing.ses"},
                  "rareduzuver: --get Windw* matches nothing in SES files\n", 8},
        GetChoice{{"an only that matches nothing"}, {"--get", "Alarm", "--only", "Windw*", "office.ses", "missing.ses"},
                  "rareduzuver: --only Windw* matches nothing in SES files\n", 8},
        GetChoice{{"an ignore that leaves nothing"},
                  {"--get", "Session Name", "--ignore", "Session*", "office.ses", "missing.ses"},
                  "rareduzuver: --only and --ignore leave out every value --get names\n", 8},
        GetChoice{{"a pattern over two kinds"}, {"--get", "Session*", "office.ses", "std.key", "missing.ses"},
                  "rareduzuver: --get Session* takes files of one kind: office.ses and std.key differ (choose one "
                  "with --kind)\n",
                  8},
        GetChoice{{"an only over two kinds"},
                  {"--only", "00:*", "--get", "0:Normal", "wide.bar", "office.pad", "missing.pad"},
                  "rareduzuver: --only 00:* takes files of one kind: wide.bar and office.pad differ (choose one with "
                  "--kind)\n",
                  8},
        // As without a pattern, the path is refused for the kind that does
        // not read it.
        GetChoice{{"a path one kind reads and another does not"}, {"--get", "Num *:Normal", "office.ses", "std.key"},
                  "rareduzuver: Num *:Normal: no session setting has this label\n", 8},
        // After the files are read: none has a value the pattern names.
        GetChoice{{"a pattern no file has a value of"}, {"--get", "2?:*", "wide.bar", "narrow.bar"},
                  kNoKeyList + "rareduzuver: --get 2?:* names no value the files have\n", 8},
    }),
    CaseName());

// JSON and CSV: the shape of several paths, a value a file lacks null in
// JSON and an empty field in CSV.
TEST(GetChoices, JsonAndCsvHoldTheValuesTheyName) {
    Sandbox sandbox;
    WriteChoiceFiles(sandbox);
    // Two patterns in one run give five paths. *:width gives 00 to 02 and *:Normal gives 00 and
    // 02, in that order, with each path once. Each of narrow.bar's cells for a button it lacks, or
    // for a binding it lacks, is null.
    ToolRun json = sandbox.Run({"--json", "--get", "*:width", "--get", "*:Normal", "wide.bar", "narrow.bar"});
    ASSERT_EQ(json.status, 0) << json.out;
    EXPECT_EQ(json.err, "");
    EXPECT_EQ(nlohmann::json::parse(json.out), nlohmann::json::parse(R"({"schema": 1,
        "paths": ["00:width", "01:width", "02:width", "00:Normal", "02:Normal"], "values": [
        {"file": "wide.bar", "values": ["24", "6", "40", "Action 0 0 Enter", "Macro 0 0 logon.mac"]},
        {"file": "narrow.bar", "values": ["30", null, null, "Action 0 0 PA1", null]}]})"));
    // A pattern that matches a single value still gives the several-path shape, "paths" and
    // "values", and not the one-path keys "path" and "value".
    ToolRun one = sandbox.Run({"--json", "--get", "Session N?me", "office.ses"});
    ASSERT_EQ(one.status, 0) << one.out;
    EXPECT_EQ(nlohmann::json::parse(one.out), nlohmann::json::parse(R"({"schema": 1, "paths": ["Session Name"],
        "values": [{"file": "office.ses", "values": ["Office"]}]})"));
    // In CSV, legacy.key's Click-M field, for a key its version lacks, reads back as an empty
    // string.
    ToolRun csv = sandbox.Run({"--csv", "--get", "Click-?:Normal", "std.key", "legacy.key"});
    ASSERT_EQ(csv.status, 0) << csv.out;
    EXPECT_EQ(csv.err, "");
    EXPECT_EQ(ReadCsv(sandbox, csv), nlohmann::json::parse(R"([
        ["file", "Click-L:Normal", "Click-R:Normal", "Click-M:Normal"],
        ["std.key", "Action 0 0 Attention", "Action 0 0 Attention", "Action 0 0 Enter"],
        ["legacy.key", "Action 0 0 Attention", "Action 0 0 Attention", ""]])"));
}

// "*" names every value: each file's values are those of its row of
// --per-file (which names its columns as --get does), in that order, but
// the columns no file has a value in (a separator's bindings).
struct EveryValue : NamedCase {
    // The files of one kind that both runs read, in command-line order.
    std::vector<std::string> files;
};

class EveryValues : public testing::TestWithParam<EveryValue> {};

// Runs --get * and --per-file on the same files. The expected --get table is derived from the
// sheet: keep the file column, and keep every other column except sha256 that has a value in at
// least one file's row.
TEST_P(EveryValues, AreTheValuesOfThePerFileSheet) {
    Sandbox sandbox;
    WriteChoiceFiles(sandbox);
    ToolRun get = sandbox.Run(With({"--csv", "--get", "*"}, GetParam().files));
    ToolRun sheet = sandbox.Run(With({"--csv", "--per-file"}, GetParam().files));
    ASSERT_EQ(get.status, 0) << get.out;
    ASSERT_EQ(sheet.status, 0) << sheet.out;
    const nlohmann::json got = ReadCsv(sandbox, get);
    const nlohmann::json rows = ReadCsv(sandbox, sheet);
    // The two tables must have the same number of rows, a heading and one row per file, because
    // the loops below index both by the sheet's rows.
    ASSERT_EQ(got.size(), rows.size());
    nlohmann::json expected = nlohmann::json::array();
    for (std::size_t row = 0; row < rows.size(); ++row) expected.push_back(nlohmann::json::array());
    // The bound column + 1 stops one column early, leaving out the sheet's last column, sha256,
    // which --get * does not print. For example, a sheet of five columns looks at columns 0 to 3.
    for (std::size_t column = 0; column + 1 < rows[0].size(); ++column) {  // the last is sha256
        // Column 0 holds the file names and is always kept. Any other column is kept only if a row
        // below the heading is not empty. For example, a separator's binding column is empty for
        // every toolbar and drops out.
        bool any = column == 0;
        for (std::size_t row = 1; row < rows.size(); ++row) any |= rows[row][column] != "";
        if (!any) continue;
        // Copies the whole column, heading included, so the kept headings stay in the sheet's
        // order.
        for (std::size_t row = 0; row < rows.size(); ++row) expected[row].push_back(rows[row][column]);
    }
    EXPECT_EQ(got, expected);
}

// Each kind is run alone, since a pattern over two kinds is refused. The keypads are listed with
// branch.pad first, the reverse of the order they are written in.
INSTANTIATE_TEST_SUITE_P(GetValues, EveryValues,
                         testing::Values(EveryValue{{"profiles"}, {"office.ses", "branch.ses"}},
                                         EveryValue{{"key tables of two versions"}, {"std.key", "legacy.key"}},
                                         EveryValue{{"toolbars"}, {"wide.bar", "narrow.bar"}},
                                         EveryValue{{"keypads"}, {"branch.pad", "office.pad"}}),
                         CaseName());

}  // namespace
