// The table of many files (--table): every kind side by side or in blocks,
// --diff and --exit-code, the refusals that come before any output, and
// the CSV and JSON outputs read back by real parsers.
#include <gtest/gtest.h>

#include <cstdio>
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

// Builds a session profile with three settings, Window Width defaulting to 1024, so two profiles
// that differ only in name or host give rows that differ only there.
Bytes Profile(const std::string& name, const std::string& host, int width = 1024) {
    return SessionBuilder().Text("Session Name", name).Text("Last Used Host Name", host).Set("Window Width", width)
        .Build();
}

// --diff drops the Window Width row because both files hold 1024. Each column is as wide as its
// longest cell: b.ses gets 16 dashes for "mvs2.example.org" and std.ses gets 7 for its own name.
TEST(Table, SessionDriftSideBySideShowsOnlyDifferingSettings) {
    Sandbox sandbox;
    sandbox.Write("std.ses", Profile("Office", "mvs1"));
    sandbox.Write("b.ses", Profile("Branch", "mvs2.example.org"));
    // The files differ, yet the status is 0 because --exit-code is not given.
    ExpectRun(sandbox.Run({"--table", "--diff", "std.ses", "b.ses"}),
              "\nTable of 2 SES files\n"
              "\nSetting                         std.ses  b.ses\n"
              "------------------------------  -------  ----------------\n"
              "\nGeneral Options ----------------------------------------\n\n"
              "Session Name:                   Office   Branch\n"
              "Last Used Host Name:            mvs1     mvs2.example.org\n",
              0);
}

// With four files the table is set out as one block per row, each file on its own indented line.
// Last Used Host Name is "mvs1" in all four, so --diff drops it, while Window Width stays because
// accounting.ses has 1280.
TEST(Table, ManyFilesGoInOneBlockPerRowWithinEightyColumns) {
    Sandbox sandbox;
    const std::vector<std::string> names = {"standard.ses", "accounting.ses", "warehouse.ses", "front-desk.ses"};
    sandbox.Write(names[0], Profile("Office", "mvs1"));
    sandbox.Write(names[1], Profile("Office", "mvs1", 1280));
    sandbox.Write(names[2], Profile("Office", "mvs1"));
    sandbox.Write(names[3], Profile("Front", "mvs1"));
    std::vector<std::string> arguments = {"--table", "--diff", "--exit-code"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    // Status 1 because --exit-code is given and at least one row differs.
    ExpectRun(sandbox.Run(arguments),
              "\nTable of 4 SES files\n"
              "\nWindow Items -------------------------------------------\n\n"
              "Window Width:\n"
              "    standard.ses    1024\n"
              "    accounting.ses  1280\n"
              "    warehouse.ses   1024\n"
              "    front-desk.ses  1024\n"
              "\nGeneral Options ----------------------------------------\n\n"
              "Session Name:\n"
              "    standard.ses    Office\n"
              "    accounting.ses  Office\n"
              "    warehouse.ses   Office\n"
              "    front-desk.ses  Front\n",
              1);
}

// Without --exit-code the status stays 0 even when rows differ, as in the a.ses and c.ses run.
// Without --diff, --exit-code still finds the host that differs among all three files. The CSV
// output keeps the same rule.
TEST(Table, ExitCodeTellsWhetherAnyRowDiffers) {
    Sandbox sandbox;
    sandbox.Write("a.ses", Profile("Office", "mvs1"));
    sandbox.Write("b.ses", Profile("Office", "mvs1"));
    sandbox.Write("c.ses", Profile("Office", "mvs9"));
    // When --diff finds no differing row, the heading is followed only by the "Files are
    // identical" line.
    const std::string identical = "\nTable of 2 SES files\n\nFiles are identical\n";
    ExpectRun(sandbox.Run({"--table", "--diff", "--exit-code", "a.ses", "b.ses"}), identical, 0);
    EXPECT_EQ(sandbox.Run({"--table", "--diff", "a.ses", "c.ses"}).status, 0);
    EXPECT_EQ(sandbox.Run({"--table", "--exit-code", "a.ses", "b.ses", "c.ses"}).status, 1);
    EXPECT_EQ(sandbox.Run({"--table", "--exit-code", "a.ses", "b.ses"}).status, 0);
    EXPECT_EQ(sandbox.Run({"--table", "--csv", "--diff", "--exit-code", "a.ses", "c.ses"}).status, 1);
}

// Key 12 and key 67 differ, and key 37 drops out. Keys 116 to 118 come only with the V1_26 table,
// so the old.key cells of those rows are blank.
TEST(Table, KeyTablesOfTwoVersionsShowTheKeysOneLacksAsEmptyCells) {
    Sandbox sandbox;
    sandbox.Write("old.key", KeyTableBuilder(KeyVersion::V1_00)
                                 .Bind(12, Shift::Shift, Action(0)).Bind(37, Shift::Normal, Char(0))
                                 .Bind(67, Shift::Ctrl, Macro(0)).Macros({"logon"}).Build());
    // Char NUL and Char blank look alike in a key table row: no difference.
    sandbox.Write("new.key", KeyTableBuilder(KeyVersion::V1_26)
                                 .Bind(12, Shift::Shift, Oper(0).WithI().WithR()).Bind(37, Shift::Normal, Char(' '))
                                 .Bind(67, Shift::Ctrl, Macro(0)).Bind(116, Shift::Alt, Edit(1))
                                 .Macros({"branchon"}).Build());
    // Builds the 12 rows for keys 116 to 118 in the same layout as the tool: three keys times four
    // shifts, in the order Normal, Shift, Ctrl, Alt.
    std::string rows;
    for (int key = 116; key <= 118; ++key) {
        for (const char* shift : {"Normal", "Shift", "Ctrl", "Alt"}) {
            // Indexed by key - 116, so key 116 takes "Click-M" and key 118 takes "Local".
            const char* names[] = {"Click-M", "Double-M", "Local"};
            // The longest row is 3+2+8+2+8+2+16+2+16 characters plus a newline, which is 60 plus
            // the terminating NUL, so 96 bytes is enough.
            char row[96];
            // The empty old.key cell is padded to 16, the width of "Action Attention". The last
            // column is not padded. Only key 116 with Alt is bound in new.key, to Edit(1).
            std::snprintf(row, sizeof row, "%3d  %-8s  %-8s  %-16s  %s\n", key, names[key - 116], shift, "",
                          key == 116 && std::string(shift) == "Alt" ? "Edit BackTab" : "Action Attention");
            rows += row;
        }
    }
    // The new.key column is 18 wide because of "Oper Capture [I,R]". The output starts with
    // kNoKeyList, as every bindings report in this file does.
    ExpectRun(sandbox.Run({"--table", "--diff", "old.key", "new.key"}),
              kNoKeyList +
                  "\nTable of 2 KEY files\n"
                  "\nNum  Key Name  Shift     old.key           new.key\n"
                  "---  --------  --------  ----------------  ------------------\n\n"
                  " 12  F12       Shift     Action Attention  Oper Capture [I,R]\n"
                  " 67  L         Ctrl      Macro logon.mac   Macro branchon.mac\n" +
                  rows,
              0);
}

// Button 00 is alike in both files, so it is dropped. Button 01 sits at x 26 in both, so it has no
// loc row, but its width is 24 against 8. A separator shows <Separator> in each action field.
// Button 02 exists only in b.bar, so a.bar's cells for it are blank.
TEST(Table, ToolbarsMatchButtonsByNumberAndShowMissingButtonsEmpty) {
    Sandbox sandbox;

    // Shift, Ctrl and Alt are not set here. They appear as "Action Attention" in the expected
    // rows.
    sandbox.Write("a.bar", PanelBuilder::Toolbar()
                               .Add({.x = 0, .width = 24, .normal = Action(2)})
                               .Add({.x = 26, .width = 24, .normal = Macro(0)})
                               .Macros({"logon"}).Build());
    sandbox.Write("b.bar", PanelBuilder::Toolbar()
                               .Add({.x = 0, .width = 24, .normal = Action(2)})
                               .Separator({.x = 26, .width = 8})
                               .Add({.x = 36, .width = 24, .normal = Char('a').WithR()})
                               .Build());
    ExpectRun(sandbox.Run({"--table", "--diff", "a.bar", "b.bar"}),
              kNoKeyList +
                  "\nTable of 2 BAR files\n"
                  "\nNum Field   a.bar             b.bar\n"
                  "--  ------  ----------------  ----------------\n\n"
                  "01  width   24                8\n"
                  "01  Normal  Macro logon.mac   <Separator>\n"
                  "01  Shift   Action Attention  <Separator>\n"
                  "01  Ctrl    Action Attention  <Separator>\n"
                  "01  Alt     Action Attention  <Separator>\n"
                  "02  loc                       36\n"
                  "02  width                     24\n"
                  "02  Normal                    Char a [R]\n"
                  "02  Shift                     Action Attention\n"
                  "02  Ctrl                      Action Attention\n"
                  "02  Alt                       Action Attention\n",
              0);
}

// Keypad buttons carry a y row as well. Here only y (8 against 40) and Normal differ, while x 4
// and width 30 are alike and dropped.
TEST(Table, KeypadRowsNameXAndY) {
    Sandbox sandbox;

    sandbox.Write("a.pad", PanelBuilder::Keypad().Add({.x = 4, .y = 8, .width = 30, .normal = Action(2)})
                               .Build());
    sandbox.Write("b.pad", PanelBuilder::Keypad().Add({.x = 4, .y = 40, .width = 30, .normal = Edit(1)})
                               .Build());
    // Status 1 because --exit-code is given and two rows differ.
    ExpectRun(sandbox.Run({"--table", "--diff", "--exit-code", "a.pad", "b.pad"}),
              kNoKeyList +
                  "\nTable of 2 PAD files\n"
                  "\nNum Field   a.pad         b.pad\n"
                  "--  ------  ------------  ------------\n\n"
                  "00  y       8             40\n"
                  "00  Normal  Action Enter  Edit BackTab\n",
              1);
}

// Refusals come before anything else is printed (the missing key.lst line
// of reports of bindings aside), with status 8.
struct Refusal : NamedCase {
    // The arguments passed to the tool, with no file content of their own. The files come from
    // WriteRefusedFiles.
    std::vector<std::string> arguments;
    // The whole expected standard output. Every case expects status 8.
    std::string out;
};

// Writes every file any refusal case needs. junk.ses holds five bytes that match no known session
// version, and junk.key is empty. a.pad holds toolbar content under a keypad extension, so it
// reads as a keypad of unknown version, while b.pad is a real keypad.
void WriteRefusedFiles(const Sandbox& sandbox) {
    sandbox.Write("a.ses", Profile("Office", "mvs1"));
    sandbox.Write("a.key", KeyTableBuilder().Build());
    sandbox.Write("a.bar", PanelBuilder::Toolbar().Add({}).Build());
    sandbox.Write("junk.ses", Bytes{'T', 'a', 'r', 'n', 'u'});
    sandbox.Write("junk.key", Bytes{});
    sandbox.Write("a.pad", PanelBuilder::Toolbar().Add({}).Build());
    sandbox.Write("b.pad", PanelBuilder::Keypad().Add({}).Build());
}

class TableRefusals : public testing::TestWithParam<Refusal> {};

// Each case must print exactly its message and nothing else, and end with status 8.
TEST_P(TableRefusals, ComeBeforeAnythingIsPrinted) {
    Sandbox sandbox;
    WriteRefusedFiles(sandbox);
    ExpectRun(sandbox.Run(GetParam().arguments), GetParam().out, 8);
}

std::vector<Refusal> TableRefusalCases() {
    return {
        {"one file", {"--table", "a.ses"}, "rareduzuver: --table needs two or more files (see rareduzuver --help)\n"},
        {"mixed kinds", {"--table", "a.ses", "a.ses", "a.key"},
         "rareduzuver: --table takes files of one kind: a.ses and a.key differ\n"},
        {"unknown kind", {"--table", "notes.txt", "a.txt"},
         "This function can only format SES, KEY, BAR, and PAD files\n"},
        {"session of unknown version", {"--table", "a.ses", "junk.ses"},
         "Error, Session file version not known for junk.ses\n"},
        {"key table of unknown version", {"--table", "a.key", "junk.key", "a.key"},
         kNoKeyList + "Error, Keyfile version not known for junk.key\n"},
        {"keypad that is a toolbar", {"--table", "a.pad", "b.pad"},
         kNoKeyList + "Error, KeyPad file version not known for a.pad\n"},
        {"csv without table", {"--csv", "a.ses"},
         "rareduzuver: --csv goes with --check, --table or --get (see rareduzuver --help)\n"},
        {"as JSON", {"--json", "--table", "a.ses", "junk.ses"},
         "{\n  \"schema\": 1,\n  \"error\": \"Error, Session file version not known for junk.ses\\n\",\n"
         "  \"status\": 8\n}\n"},
    };
}

INSTANTIATE_TEST_SUITE_P(Table, TableRefusals, testing::ValuesIn(TableRefusalCases()), CaseName());

// missing.ses is never written, and the expected refusal names it rather than junk.ses, which
// comes after it.
TEST(Table, AFileThatCannotBeOpenedIsRefusedWithTheSystemsCode) {
    Sandbox sandbox;
    WriteRefusedFiles(sandbox);
    // CSV has no place to name it: the run is refused.
    ExpectOpenError(sandbox.Run({"--table", "--csv", "a.ses", "missing.ses", "junk.ses"}), "", "missing.ses", 2, 2);
}

// The JSON document names each row as the listing does and has one cell
// per file, null where a file lacks the row.
TEST(Table, JsonParsesWithOneCellPerFile) {
    // Without --diff every row is listed, each with its alike flag.
    Sandbox sandbox;
    // a.key and c.key are V1_00 tables with the same binding. b.key is a V1_26 table with no
    // bindings, so every cell it has holds the default.
    sandbox.Write("a.key", KeyTableBuilder(KeyVersion::V1_00).Bind(37, Shift::Ctrl, Oper(5)).Build());
    sandbox.Write("b.key", KeyTableBuilder(KeyVersion::V1_26).Build());
    sandbox.Write("c.key", KeyTableBuilder(KeyVersion::V1_00).Bind(37, Shift::Ctrl, Oper(5)).Build());
    sandbox.Write("a.ses", Profile("Off\xE9" "ce \"1\"", "mvs1"));
    sandbox.Write("b.ses", Profile("Office", "mvs1"));
    sandbox.Write("a.pad", PanelBuilder::Keypad().Add({.x = 3}).Build());
    sandbox.Write("b.pad", PanelBuilder::Keypad().Build());

    ToolRun keys = sandbox.Run({"--json", "--table", "a.key", "b.key", "c.key"});
    ASSERT_EQ(keys.status, 0);
    nlohmann::json doc = nlohmann::json::parse(keys.out);
    EXPECT_EQ(doc["schema"], 1);
    EXPECT_EQ(doc["kind"], "keys");
    EXPECT_EQ(doc["files"], nlohmann::json({"a.key", "b.key", "c.key"}));
    // 119 keys times four shifts, 476 rows, because the V1_26 table reaches key 118.
    ASSERT_EQ(doc["rows"].size(), 119u * 4);
    // Rows go key by key in the shift order Normal, Shift, Ctrl, Alt, so 37 * 4 + 2 = 150 is key
    // 37 with Ctrl.
    const nlohmann::json& ctrlTab = doc["rows"][37 * 4 + 2];
    EXPECT_EQ(ctrlTab, nlohmann::json::parse(R"({"number": 37, "name": "Tab", "shift": "Ctrl", "alike": false,
        "cells": ["Oper FontNarrower", "Action Attention", "Oper FontNarrower"]})"));
    // Row 472 is key 118 with Normal. The V1_00 tables lack that key, so their cells are null,
    // while b.key shows its default.
    EXPECT_EQ(doc["rows"][118 * 4]["cells"], nlohmann::json::parse(R"([null, "Action Attention", null])"));

    // With --diff the JSON keeps only differing rows, here the single Session Name row, and
    // reports identical as false.
    ToolRun sessions = sandbox.Run({"--json", "--table", "--diff", "a.ses", "b.ses"});
    ASSERT_EQ(sessions.status, 0);
    doc = nlohmann::json::parse(sessions.out);
    EXPECT_EQ(doc["identical"], false);
    EXPECT_EQ(doc["rows"], nlohmann::json::parse(R"([{"section": "General Options", "label": "Session Name",
        "alike": false, "cells": ["Off\u00e9ce \"1\"", "Office"]}])"));

    // b.pad has no buttons, so all seven rows of button 0 are listed with null in its cell. The x
    // row comes first, with 3 as the string "3".
    ToolRun keypads = sandbox.Run({"--json", "--table", "a.pad", "b.pad"});
    ASSERT_EQ(keypads.status, 0);
    doc = nlohmann::json::parse(keypads.out);
    EXPECT_EQ(doc["kind"], "keypad");
    ASSERT_EQ(doc["rows"].size(), 7u);
    EXPECT_EQ(doc["rows"][0], nlohmann::json::parse(R"({"button": 0, "field": "x", "alike": false,
        "cells": ["3", null]})"));
}

// The CSV is read back by Python's csv module: a header of the row-naming
// columns and the file names, the same number of fields on every row, and
// texts with commas, quotes and bytes beyond ASCII intact.
TEST(Table, CsvReadsBackWithPythonsCsvModule) {
    Sandbox sandbox;
    // The file name holds a comma and a space, the name holds a comma, quotes and a byte beyond
    // ASCII, and the host starts with a space. All of them must come back unchanged.
    sandbox.Write("std, main.ses", Profile("Off\xE9" "ce, \"1\"", " mvs1"));
    sandbox.Write("b.ses", Profile("Office", "mvs1"));
    ToolRun run = sandbox.Run({"--table", "--csv", "std, main.ses", "b.ses"});
    ASSERT_EQ(run.status, 0);
    nlohmann::json rows = ReadCsv(sandbox, run);
    // The header plus one row per session setting, 165 in all, since no --diff is given.
    ASSERT_EQ(rows.size(), 1u + 165);
    EXPECT_EQ(rows[0], nlohmann::json({"section", "setting", "std, main.ses", "b.ses"}));
    for (const nlohmann::json& row : rows) EXPECT_EQ(row.size(), 4u) << row;
    // Returns the first row whose setting column equals label, or a null JSON value, so a row that
    // is not found fails the comparison instead of indexing past the end.
    auto named = [&](const char* label) {
        for (const nlohmann::json& row : rows) {
            if (row[1] == label) return row;
        }
        return nlohmann::json();
    };
    EXPECT_EQ(named("Session Name"), nlohmann::json({"General Options", "Session Name", "Off\u00e9ce, \"1\"", "Office"}));
    EXPECT_EQ(named("Last Used Host Name"), nlohmann::json({"General Options", "Last Used Host Name", " mvs1", "mvs1"}));
}

// Every kind in CSV and JSON: the same rows in both, named alike, one
// cell per file, and the CSV's empty field where JSON has null.
struct KindCase : NamedCase {
    // The extension given to both a. and b. files, which selects the kind.
    const char* extension;
    Bytes first, second;
    std::vector<std::string> csvHeader;  // the row-naming columns
    std::vector<std::string> jsonNames;  // the members that name a row
    // The expected number of data rows, excluding the CSV header.
    std::size_t rows;
};

class EveryKind : public testing::TestWithParam<KindCase> {};

// The CSV and JSON naming columns are matched by position, since their names differ, for example
// setting against label.
TEST_P(EveryKind, AgreesInCsvAndJson) {
    const KindCase& kind = GetParam();
    Sandbox sandbox;
    const std::string a = std::string("a.") + kind.extension, b = std::string("b.") + kind.extension;
    sandbox.Write(a, kind.first);
    sandbox.Write(b, kind.second);
    ToolRun csvRun = sandbox.Run({"--table", "--csv", a, b});
    ToolRun jsonRun = sandbox.Run({"--table", "--json", a, b});
    ASSERT_EQ(csvRun.status, 0);
    ASSERT_EQ(jsonRun.status, 0);
    nlohmann::json csv = ReadCsv(sandbox, csvRun);
    nlohmann::json json = nlohmann::json::parse(jsonRun.out);
    std::vector<std::string> header = kind.csvHeader;
    header.push_back(a);
    header.push_back(b);
    ASSERT_EQ(csv[0], nlohmann::json(header));
    ASSERT_EQ(csv.size(), 1 + kind.rows);
    ASSERT_EQ(json["rows"].size(), kind.rows);
    EXPECT_EQ(json["files"], nlohmann::json({a, b}));
    for (std::size_t row = 0; row < kind.rows; ++row) {
        const nlohmann::json& line = csv[row + 1];
        const nlohmann::json& entry = json["rows"][row];
        ASSERT_EQ(line.size(), header.size()) << line;
        nlohmann::json named = nlohmann::json::array();
        for (const std::string& member : kind.jsonNames) {
            // CSV fields are all text, so numeric members are turned into their JSON text with
            // dump(). A number 37 is compared as "37", while strings are compared as they are.
            named.push_back(entry[member].is_number() ? nlohmann::json(entry[member].dump()) : entry[member]);
        }
        for (std::size_t i = 0; i < kind.jsonNames.size(); ++i) EXPECT_EQ(line[i], named[i]) << entry;
        ASSERT_EQ(entry["cells"].size(), 2u);
        for (std::size_t file = 0; file < 2; ++file) {
            const nlohmann::json& cell = entry["cells"][file];
            // A null JSON cell, a row the file lacks, must match an empty CSV field.
            EXPECT_EQ(line[kind.jsonNames.size() + file], cell.is_null() ? nlohmann::json("") : cell) << entry;
        }
    }
}

// Each kind's row count covers the file with more buttons. The toolbar is 2 buttons of 6 fields
// (x, width and four actions), where a separator counts as a button. The keypad is 2 buttons of 7
// fields, since it also has y. The key case's macro name holds a comma and quotes, which the CSV
// must quote.
INSTANTIATE_TEST_SUITE_P(
    Table, EveryKind,
    testing::Values(
        KindCase{"session profiles", "ses", Profile("Office", "mvs1"), Profile("Branch", "mvs1"),
                 {"section", "setting"}, {"section", "label"}, 165},
        KindCase{"key tables", "key",
                 KeyTableBuilder(KeyVersion::V1_00).Bind(3, Shift::Alt, Macro(0).WithI()).Macros({"a,\"b\""}).Build(),
                 KeyTableBuilder().Build(), {"number", "key", "shift"}, {"number", "name", "shift"}, 119 * 4},
        KindCase{"toolbars", "bar", PanelBuilder::Toolbar().Add({.x = 5}).Separator().Build(),
                 PanelBuilder::Toolbar().Add({}).Build(), {"button", "field"}, {"button", "field"}, 2 * 6},
        KindCase{"keypads", "pad", PanelBuilder::Keypad().Add({.y = 5}).Build(),
                 PanelBuilder::Keypad().Add({}).Add({}).Build(), {"button", "field"}, {"button", "field"}, 2 * 7}),
    CaseName());

}  // namespace
