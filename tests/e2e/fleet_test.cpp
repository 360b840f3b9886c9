// A fleet at a glance: its drift patterns (--patterns), the counts of its
// values (--counts), the sheets for databases and spreadsheets (--long,
// --per-file) and the rows --only and --ignore choose. Outputs are compared
// whole or read back by their consumers: a JSON parser, Python's csv
// module (as PowerShell's Import-Csv reads a header and filters by
// column), sqlite3, sha256sum, and the tool's own --set, which must take
// every value of a sheet back.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "key_table_builder.h"
#include "named_cases.h"
#include "panel_builder.h"
#include "read_csv.h"
#include "session_builder.h"
#include "tool_runner.h"

namespace {

// Builds a session profile that sets only the name, host, port and SSL mode. The defaults 992 and
// 5 are the baseline's values, so a call that changes only the host differs from Profile("mvs1")
// in that one setting.
Bytes Profile(const std::string& host, int port = 992, int sslMode = 5) {
    return SessionBuilder().Text("Session Name", "Office").Text("Last Used Host Name", host)
        .Set("Last Used Port", port).Set("Last Used SSL Mode", sslMode).Build();
}

// Runs a shell command in the sandbox folder; its standard output.
std::string Shell(const Sandbox& sandbox, const std::string& command, int* status = nullptr) {
    // The command runs inside the sandbox so it can name files by relative path. 2>&1 folds error
    // text into the returned output, which the sqlite3 test compares whole.
    FILE* pipe = popen(("cd '" + sandbox.Folder() + "' && " + command + " 2>&1").c_str(), "r");
    std::string printed;
    char buffer[4096];
    // Reads to end of stream in 4096-byte chunks. If popen failed, the loop never runs and the
    // result stays empty.
    for (std::size_t got; pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) printed.append(buffer, got);
    // pclose gives the command's wait status, so 0 means it exited with 0; -1 marks a pipe that
    // never opened.
    const int ended = pipe ? pclose(pipe) : -1;
    if (status) *status = ended;
    return printed;
}

// command -v exits 0 only when the shell finds the program, which lets a test skip instead of fail
// where sqlite3 or sha256sum is not installed.
bool HasProgram(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null").c_str()) == 0; }

// Splits JSON Lines output. Each line must be one whole JSON document, because parse throws on
// anything else. A final newline adds no empty line, because getline stops at end of stream.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Five profiles: the baseline and a copy; two that reach mvs2 on port 23;
// one that reaches mvs3.
void WriteDrift(const Sandbox& sandbox) {
    // std.ses comes first on every command line built from kDrift, which makes it the baseline.
    sandbox.Write("std.ses", Profile("mvs1"));
    sandbox.Write("a.ses", Profile("mvs1"));
    sandbox.Write("b.ses", Profile("mvs2", 23));
    sandbox.Write("c.ses", Profile("mvs2", 23));
    sandbox.Write("d.ses", Profile("mvs3"));
}
// This is the command-line order. Patterns list their files in it, and ties between patterns of
// equal size are broken by it.
const std::vector<std::string> kDrift = {"std.ses", "a.ses", "b.ses", "c.ses", "d.ses"};

// Takes the options by value, so the caller's list is left unchanged, and appends the file names
// after them; for example, With({"--counts"}, kDrift) gives --counts followed by the five names.
std::vector<std::string> With(std::vector<std::string> options, const std::vector<std::string>& names) {
    options.insert(options.end(), names.begin(), names.end());
    return options;
}

// Largest first, the tie between the baseline's pattern and another broken
// by the earlier first file; each difference once, as the two-file
// comparison writes it; --exit-code says whether any file drifts.
TEST(Patterns, TextShowsEachDriftOnceWithItsFiles) {
    Sandbox sandbox;
    WriteDrift(sandbox);
    // b and c drift in host and port, and d drifts in host only, so 3 files differ in 2 distinct
    // settings. Patterns 1 and 2 both hold 2 files; the baseline's comes first because std.ses
    // precedes b.ses. Drift makes --exit-code return 1.
    ExpectRun(sandbox.Run(With({"--patterns", "--exit-code"}, kDrift)),
              "\nPatterns of 5 SES files against the baseline std.ses\n\n"
              "5 files, 3 patterns; 3 files differ from the baseline in 2 settings.\n"
              "\nPattern 1: 2 files, the baseline's\n"
              "    std.ses\n"
              "    a.ses\n"
              "\nPattern 2: 2 files, 2 settings differ (baseline : pattern)\n"
              "    Last Used Host Name:           mvs1 : mvs2\n"
              "    Last Used Port:                992 : 23\n"
              "  files:\n"
              "    b.ses\n"
              "    c.ses\n"
              "\nPattern 3: 1 file, 1 setting differs (baseline : pattern)\n"
              "    Last Used Host Name:           mvs1 : mvs3\n"
              "  file:\n"
              "    d.ses\n",
              1);
    // With only the baseline and its copy, nothing drifts, so the summary counts are zero and
    // --exit-code returns 0.
    ExpectRun(sandbox.Run({"--patterns", "--exit-code", "std.ses", "a.ses"}),
              "\nPatterns of 2 SES files against the baseline std.ses\n\n"
              "2 files, 1 pattern; 0 files differ from the baseline in 0 settings.\n"
              "\nPattern 1: 2 files, the baseline's\n"
              "    std.ses\n"
              "    a.ses\n",
              0);
}

TEST(Counts, TextGivesEachValueWithItsFilesMostFrequentFirst) {
    Sandbox sandbox;
    WriteDrift(sandbox);
    // Host: mvs1 in std and a, mvs2 in b and c, mvs3 in d. Port: 992 in std, a and d, 23 in b and
    // c. mvs1 and mvs2 tie at 2, and the baseline's value is listed first. Without --exit-code the
    // status is 0 even though files drift.
    ExpectRun(sandbox.Run(With({"--counts"}, kDrift)),
              "\nValues of 5 SES files: 2 settings differ from the baseline std.ses\n"
              "\nGeneral Options ----------------------------------------\n\n"
              "Last Used Host Name:\n"
              "    2  mvs1  (the baseline's)\n"
              "    2  mvs2\n"
              "    1  mvs3\n"
              "\nLast Used Port:\n"
              "    3  992  (the baseline's)\n"
              "    2  23\n",
              0);
}

// The JSON documents parse, the patterns hold every file once, and the
// counts add up to the fleet; CSV reads back with a CSV reader.
TEST(Patterns, JsonAndCsvAgreeWithTheText) {
    Sandbox sandbox;
    WriteDrift(sandbox);
    ToolRun patterns = sandbox.Run(With({"--patterns", "--json"}, kDrift));
    ASSERT_EQ(patterns.status, 0);
    nlohmann::json doc = nlohmann::json::parse(patterns.out);
    EXPECT_EQ(doc["kind"], "session");
    EXPECT_EQ(doc["baseline"], "std.ses");
    EXPECT_EQ(doc["fileCount"], 5);
    EXPECT_EQ(doc["patternCount"], 3);
    EXPECT_EQ(doc["driftingFiles"], 3);
    // The baseline's own pattern has an empty differences list.
    EXPECT_EQ(doc["patterns"][0], nlohmann::json::parse(R"({"pattern": 1, "baseline": true, "fileCount": 2,
        "differences": [], "files": ["std.ses", "a.ses"]})"));
    // Each difference names its section and label and carries both values as strings; the port is
    // "992", not a number.
    EXPECT_EQ(doc["patterns"][1], nlohmann::json::parse(R"({"pattern": 2, "baseline": false, "fileCount": 2,
        "differences": [
          {"section": "General Options", "label": "Last Used Host Name", "baselineValue": "mvs1", "value": "mvs2"},
          {"section": "General Options", "label": "Last Used Port", "baselineValue": "992", "value": "23"}],
        "files": ["b.ses", "c.ses"]})"));
    EXPECT_EQ(doc["patterns"][2]["files"], nlohmann::json({"d.ses"}));

    ToolRun counts = sandbox.Run(With({"--counts", "--json"}, kDrift));
    ASSERT_EQ(counts.status, 0);
    // rows[1] is the port because the host row comes first, as in the text output.
    EXPECT_EQ(nlohmann::json::parse(counts.out)["rows"][1], nlohmann::json::parse(R"({"section": "General Options",
        "label": "Last Used Port", "values": [{"value": "992", "files": 3, "baseline": true},
        {"value": "23", "files": 2, "baseline": false}]})"));

    ToolRun csv = sandbox.Run(With({"--patterns", "--csv"}, kDrift));
    ASSERT_EQ(csv.status, 0);
    // One row per file and one column per setting that differs anywhere, each cell holding that
    // file's own value. d.ses keeps the baseline's 992 for the port but still has a port cell.
    EXPECT_EQ(ReadCsv(sandbox, csv), nlohmann::json::parse(R"([
        ["pattern", "differences", "file", "Last Used Host Name", "Last Used Port"],
        ["1", "0", "std.ses", "mvs1", "992"], ["1", "0", "a.ses", "mvs1", "992"],
        ["2", "2", "b.ses", "mvs2", "23"], ["2", "2", "c.ses", "mvs2", "23"],
        ["3", "1", "d.ses", "mvs3", "992"]])"));
    ToolRun countsCsv = sandbox.Run(With({"--counts", "--csv"}, kDrift));
    ASSERT_EQ(countsCsv.status, 0);
    // One row per value, in the text's order. The baseline flag is written as yes or no, and the
    // file count is written as text.
    EXPECT_EQ(ReadCsv(sandbox, countsCsv), nlohmann::json::parse(R"([
        ["section", "setting", "value", "files", "baseline"],
        ["General Options", "Last Used Host Name", "mvs1", "2", "yes"],
        ["General Options", "Last Used Host Name", "mvs2", "2", "no"],
        ["General Options", "Last Used Host Name", "mvs3", "1", "no"],
        ["General Options", "Last Used Port", "992", "3", "yes"],
        ["General Options", "Last Used Port", "23", "2", "no"]])"));
}

// Key tables are grouped by the two-file comparison's rules: a Char NUL and
// a Char blank, or flag bits 5 and 7, look alike; the keys a V1.00 table
// lacks make a difference of their own, shown as what it is.
TEST(Patterns, KeyTablesFollowTheComparisonsRules) {
    Sandbox sandbox;
    // The baseline binds key 37 Normal to a Char NUL and key 12 Shift to Action(29).
    sandbox.Write("std.key", KeyTableBuilder().Bind(37, Shift::Normal, Char(0)).Bind(12, Shift::Shift, Action(29))
                                 .Build());
    // blank.key differs from the baseline only in ways the comparison treats as alike, so it is
    // expected in pattern 1 with std.ses.
    sandbox.Write("blank.key", KeyTableBuilder().Bind(37, Shift::Normal, Char(' '))
                                   .Bind(12, Shift::Shift, Action(29).WithBits(0xA0)).Build());
    // print.key changes only the key 12 Shift binding, giving pattern 2 with a single difference.
    sandbox.Write("print.key", KeyTableBuilder().Bind(37, Shift::Normal, Char(0)).Bind(12, Shift::Shift, Oper(17))
                                   .Build());
    // old.key has the same bindings but is a V1.00 table. Its twelve differences are keys 116, 117
    // and 118 in four shift states each, so 1 + 12 = 13 key bindings differ across 2 drifting
    // files.
    sandbox.Write("old.key", KeyTableBuilder(KeyVersion::V1_00).Bind(37, Shift::Normal, Char(0))
                                 .Bind(12, Shift::Shift, Action(29)).Build());
    ExpectRun(sandbox.Run({"--patterns", "std.key", "blank.key", "print.key", "old.key"}),
              kNoKeyList +
                  "\nPatterns of 4 KEY files against the baseline std.key\n\n"
                  "4 files, 3 patterns; 2 files differ from the baseline in 13 key bindings.\n"
                  "\nPattern 1: 2 files, the baseline's\n"
                  "    std.key\n"
                  "    blank.key\n"
                  "\nPattern 2: 1 file, 1 key binding differs (baseline : pattern)\n"
                  "     12  F12       Shift    Action PF24 : Oper PrintScreen\n"
                  "  file:\n"
                  "    print.key\n"
                  "\nPattern 3: 1 file, 12 key bindings differ (baseline : pattern)\n"
                  "    116  Click-M   Normal   Action Attention : (no such key)\n"
                  "    116  Click-M   Shift    Action Attention : (no such key)\n"
                  "    116  Click-M   Ctrl     Action Attention : (no such key)\n"
                  "    116  Click-M   Alt      Action Attention : (no such key)\n"
                  "    117  Double-M  Normal   Action Attention : (no such key)\n"
                  "    117  Double-M  Shift    Action Attention : (no such key)\n"
                  "    117  Double-M  Ctrl     Action Attention : (no such key)\n"
                  "    117  Double-M  Alt      Action Attention : (no such key)\n"
                  "    118  Local     Normal   Action Attention : (no such key)\n"
                  "    118  Local     Shift    Action Attention : (no such key)\n"
                  "    118  Local     Ctrl     Action Attention : (no such key)\n"
                  "    118  Local     Alt      Action Attention : (no such key)\n"
                  "  file:\n"
                  "    old.key\n",
              0);
    // For these two files, the first counts row is key 116 Normal. old.key's absent binding is
    // counted as a null value held by one file.
    ToolRun json = sandbox.Run({"--counts", "--json", "std.key", "old.key"});
    ASSERT_EQ(json.status, 0);
    EXPECT_EQ(nlohmann::json::parse(json.out)["rows"][0], nlohmann::json::parse(R"({"number": 116, "name": "Click-M",
        "shift": "Normal", "values": [{"value": "Action Attention", "files": 1, "baseline": true},
        {"value": null, "files": 1, "baseline": false}]})"));
}

// --only and --ignore choose rows by their words, in any letter case, with
// * and ?: the rows of --table, and what the patterns compare.
struct Choice : NamedCase {
    std::vector<std::string> options;
    std::vector<std::string> files;
    // Panel rows are named by the button's plain integer, so "0:loc", although --only accepts the
    // padded "00:loc".
    std::vector<std::string> rows;  // the rows --table --diff --csv shows, by their names
    // The patternCount --patterns must report with the same options and files.
    int patterns;
};

class Choices : public testing::TestWithParam<Choice> {};

void WriteChoiceFleet(const Sandbox& sandbox) {
    // Height is half the width, so a and b also differ in height (512 against 400). c matches a's
    // window and differs from it only in host.
    auto profile = [](const char* host, int width) {
        return SessionBuilder().Text("Last Used Host Name", host).Set("Window Width", width).Set("Window Height", width / 2)
            .Build();
    };
    sandbox.Write("a.ses", profile("mvs1", 1024));
    sandbox.Write("b.ses", profile("mvs1", 800));
    sandbox.Write("c.ses", profile("mvs2", 1024));
    // The two key tables differ on key 12 Shift and on key 37 in Normal and Ctrl; each file binds
    // only one of those two shift states of key 37.
    sandbox.Write("a.key", KeyTableBuilder().Bind(12, Shift::Shift, Action(29)).Bind(37, Shift::Ctrl, Oper(5)).Build());
    sandbox.Write("b.key", KeyTableBuilder().Bind(12, Shift::Shift, Oper(17)).Bind(37, Shift::Normal, Edit(1)).Build());
    // Button 0 differs in loc and width, and b.bar has a second button that a.bar lacks.
    sandbox.Write("a.bar", PanelBuilder::Toolbar().Add({.x = 0, .width = 24, .normal = Action(2)}).Build());
    sandbox.Write("b.bar", PanelBuilder::Toolbar().Add({.x = 4, .width = 30, .normal = Action(2)})
                               .Add({.x = 40, .width = 24}).Build());
}

TEST_P(Choices, NameTheRowsTableAndPatternsCompare) {
    const Choice& choice = GetParam();
    Sandbox sandbox;
    WriteChoiceFleet(sandbox);
    // --diff keeps only the rows that differ among the chosen files, so the expected names list
    // just those.
    ToolRun table = sandbox.Run(With(With({"--table", "--diff", "--json"}, choice.options), choice.files));
    ASSERT_EQ(table.status, 0) << table.out;
    std::vector<std::string> rows;
    const nlohmann::json doc = nlohmann::json::parse(table.out);
    // The three file kinds are told apart by which field a row carries: label for profiles, shift
    // for key bindings, field for panel buttons.
    for (const nlohmann::json& row : doc["rows"]) {
        if (row.contains("label")) rows.push_back(row["label"]);
        if (row.contains("shift")) rows.push_back(row["name"].get<std::string>() + ":" + row["shift"].get<std::string>());
        if (row.contains("field")) rows.push_back(std::to_string(row["button"].get<int>()) + ":" + row["field"].get<std::string>());
    }
    EXPECT_EQ(rows, choice.rows) << table.out;
    // The same --only and --ignore options must narrow what the patterns compare, not only the
    // table.
    ToolRun patterns = sandbox.Run(With(With({"--patterns", "--json"}, choice.options), choice.files));
    ASSERT_EQ(patterns.status, 0) << patterns.out;
    EXPECT_EQ(nlohmann::json::parse(patterns.out)["patternCount"], choice.patterns);
}

const std::vector<std::string> kProfiles = {"a.ses", "b.ses", "c.ses"};

// Worked cases: with everything, a, b and c each differ, giving 3 patterns. Ignoring the window
// leaves only the host, where a and b share mvs1, giving 2. With only Width, a and c share 1024
// and b has 800, giving 2. Host plus Height keeps all three apart. Two key tables that differ
// always give 2 patterns. With nothing left to differ, both toolbars fall into 1 pattern with no
// rows.
INSTANTIATE_TEST_SUITE_P(
    Fleet, Choices,
    testing::Values(
        Choice{"everything", {}, kProfiles, {"Window Height", "Window Width", "Last Used Host Name"}, 3},
        Choice{"ignoring the window by a pattern", {"--ignore", "window*"}, kProfiles, {"Last Used Host Name"}, 2},
        Choice{"ignoring a section", {"--ignore", "Window Items"}, kProfiles, {"Last Used Host Name"}, 2},
        Choice{"only a label with its colon", {"--only", "window width:"}, kProfiles, {"Window Width"}, 2},
        Choice{"only what two patterns name", {"--only", "*Host*", "--only", "Window Heigh?"}, kProfiles,
               {"Window Height", "Last Used Host Name"}, 3},
        Choice{"only less what is ignored", {"--only", "Window*", "--ignore", "*Height"}, kProfiles, {"Window Width"}, 2},
        Choice{"a key by name", {"--only", "f12"}, {"a.key", "b.key"}, {"F12:Shift"}, 2},
        Choice{"a key by number", {"--only", "37"}, {"a.key", "b.key"}, {"Tab:Normal", "Tab:Ctrl"}, 2},
        Choice{"a binding as a path", {"--only", "Tab:Ctrl"}, {"a.key", "b.key"}, {"Tab:Ctrl"}, 2},
        Choice{"a shift state left out", {"--ignore", "Normal", "--ignore", "ctrl"}, {"a.key", "b.key"}, {"F12:Shift"}, 2},
        Choice{"a button's field", {"--only", "00:loc"}, {"a.bar", "b.bar"}, {"0:loc"}, 2},
        Choice{"a button by number", {"--only", "1"}, {"a.bar", "b.bar"},
               {"1:loc", "1:width", "1:Normal", "1:Shift", "1:Ctrl", "1:Alt"}, 2},
        Choice{"the widths left out", {"--ignore", "width", "--ignore", "01:*"}, {"a.bar", "b.bar"}, {"0:loc"}, 2},
        Choice{"nothing left to differ", {"--ignore", "*:loc", "--ignore", "*width", "--only", "00:*"},
               {"a.bar", "b.bar"}, {}, 1}),
    CaseName());

// Each refusal ends with status 8 and prints only its message: a pattern that matches nothing, and
// --only given without --table.
TEST(Choices, APatternThatNamesNothingIsRefusedFirst) {
    Sandbox sandbox;
    WriteChoiceFleet(sandbox);
    ExpectRun(sandbox.Run({"--table", "--only", "Windw*", "a.ses", "b.ses"}),
              "rareduzuver: --only Windw* matches nothing in SES files\n", 8);
    ExpectRun(sandbox.Run({"--patterns", "--ignore", "F13", "a.key", "b.key"}),
              "rareduzuver: --ignore F13 matches nothing in KEY files\n", 8);
    ExpectRun(sandbox.Run({"--only", "x", "--check", "a.ses"}),
              "rareduzuver: --only goes with --table (see rareduzuver --help)\n", 8);
}

// The long sheet imported into sqlite3 answers "which profiles reach host
// mvs3 without TLS?" in one SELECT.
TEST(LongSheet, AnswersInSqliteWithOneSelect) {
    // GTEST_SKIP returns from the test, so nothing below runs without sqlite3.
    if (!HasProgram("sqlite3")) GTEST_SKIP() << "sqlite3 is not installed";
    Sandbox sandbox;
    sandbox.Write("std.ses", Profile("mvs1.example.org"));
    sandbox.Write("b.ses", Profile("mvs3.example.org", 23, 0));
    sandbox.Write("c.ses", Profile("mvs3.example.org"));
    // The comma in this name forces CSV quoting. sqlite3's import must read it back as one field,
    // or the join would not find this file.
    sandbox.Write("d, north.ses", Profile("mvs3.example.org", 992, 0));
    sandbox.Write("e.ses", Profile("mvs9.example.org", 23, 0));
    // With --output the sheet goes to fleet.csv, so the run itself prints nothing.
    ToolRun run = sandbox.Run({"--long", "--csv", "--output", "fleet.csv", "std.ses", "b.ses", "c.ses", "d, north.ses",
                               "e.ses"});
    ExpectRun(run, "", 0);
    int status = 0;
    // The self-join pairs each file's host row with its SSL Mode row. Only b and "d, north"
    // combine mvs3 with mode 0, which the sheet must write as None. c is mvs3 with mode 5, and e
    // has mode 0 but host mvs9.
    const std::string found = Shell(sandbox,
                                    "sqlite3 fleet.db '.import --csv fleet.csv fleet' "
                                    "\"SELECT host.file FROM fleet host JOIN fleet tls ON tls.file = host.file "
                                    "WHERE host.setting = 'Last Used Host Name' AND host.value = 'mvs3.example.org' "
                                    "AND tls.setting = 'Last Used SSL Mode' AND tls.value = 'None' ORDER BY host.file;\" "
                                    "\"SELECT count(*), count(DISTINCT file) FROM fleet;\"",
                                    &status);
    EXPECT_EQ(status, 0);
    // sqlite3 prints one row per line with | between columns. 825 rows are 5 files × 165 values,
    // held by 5 distinct files.
    EXPECT_EQ(found, "b.ses\nd, north.ses\n825|5\n");
}

// Read as Import-Csv reads it: the header names each column once, and a
// filter by column finds the rows.
TEST(LongSheet, ReadsAsImportCsvWouldWithAColumnFilter) {
    Sandbox sandbox;
    sandbox.Write("std.ses", Profile("mvs1.example.org"));
    sandbox.Write("b.ses", Profile("mvs3.example.org", 23, 0));
    ToolRun run = sandbox.Run({"--long", "--csv", "std.ses", "b.ses"});
    ASSERT_EQ(run.status, 0);
    nlohmann::json rows = ReadCsv(sandbox, run);
    // Six columns, and each name appears once, so a column can be picked out by name.
    ASSERT_EQ(rows[0], nlohmann::json({"file", "kind", "section", "setting", "value", "sha256"}));
    std::vector<std::string> found;
    for (const nlohmann::json& row : rows) {
        // Every row has all six fields, so a filter by column position never reads the wrong
        // field, even in rows with quoted values.
        ASSERT_EQ(row.size(), 6u) << row;
        if (row[3] == "Last Used SSL Mode" && row[4] == "None") found.push_back(row[0]);
    }
    EXPECT_EQ(found, std::vector<std::string>{"b.ses"});
    // One header plus 165 rows for each of the two files.
    EXPECT_EQ(rows.size(), 1u + 2 * 165);
}

// Each file's SHA-256 is sha256sum's, as text a spreadsheet keeps, the
// bytes past the 100000 the formats reach included; names stay as given.
TEST(Sheets, CarryEachFilesSha256AndItsNameAsGiven) {
    if (!HasProgram("sha256sum")) GTEST_SKIP() << "sha256sum is not installed";
    Sandbox sandbox;
    sandbox.MakeFolder("sub");
    sandbox.Write("sub/a.ses", Profile("mvs1"));
    Bytes longer = Profile("mvs2");
    // Pads the profile to 250000 bytes with filler, so the hash must cover bytes well past the
    // 100000 the formats reach.
    longer.resize(250000, 0x5A);
    sandbox.Write("long.ses", longer);
    // The path is given with "./", and the sheet must report it exactly as typed.
    ToolRun run = sandbox.Run({"--per-file", "--csv", "./sub/a.ses", "long.ses"});
    ASSERT_EQ(run.status, 0);
    nlohmann::json rows = ReadCsv(sandbox, run);
    ASSERT_EQ(rows.size(), 3u);
    // The file column, the 165 values and the sha256 column, which puts the hash at index 166.
    ASSERT_EQ(rows[0].size(), 1u + 165 + 1);
    EXPECT_EQ(rows[0][0], "file");
    EXPECT_EQ(rows[0][166], "sha256");
    std::map<std::string, std::string> sums;
    std::istringstream printed(Shell(sandbox, "sha256sum sub/a.ses long.ses"));
    // sha256sum prints a sum and a name per file, so reading whitespace-separated pairs keys the
    // map by name. The sheet's value is that sum prefixed with "sha256:".
    for (std::string sum, name; printed >> sum >> name;) sums[name] = "sha256:" + sum;
    EXPECT_EQ(rows[1][0], "./sub/a.ses");
    EXPECT_EQ(rows[1][166], sums["sub/a.ses"]);
    EXPECT_EQ(rows[2][0], "long.ses");
    EXPECT_EQ(rows[2][166], sums["long.ses"]);
    ToolRun json = sandbox.Run({"--long", "--json", "./sub/a.ses", "long.ses"});
    ASSERT_EQ(json.status, 0);
    const std::vector<nlohmann::json> lines = JsonLines(json.out);
    // 165 lines per file, each carrying its own file's hash.
    ASSERT_EQ(lines.size(), 2u * 165);
    EXPECT_EQ(lines[0]["sha256"], sums["sub/a.ses"]);
    EXPECT_EQ(lines[0]["file"], "./sub/a.ses");
    EXPECT_EQ(lines.back()["sha256"], sums["long.ses"]);
}

// Every value of a sheet is written as --set takes it: the long sheet of
// one file, given back to a copy of another by --set, makes the copy list
// as the first.
struct RoundTrip : NamedCase {
    // Selects the file kind by extension. from holds the values to copy; to is a different
    // starting file that --set must bring to the same values.
    const char* extension;
    Bytes from, to;
};

class SheetValues : public testing::TestWithParam<RoundTrip> {};

// Builds the --set path for a long-sheet row: the setting name for profiles, key:shift for key
// tables, and otherwise a two-digit button and field. For example, button 0 with field loc gives
// "00:loc".
std::string PathOf(const nlohmann::json& row) {
    if (row.contains("setting")) return row["setting"];
    if (row.contains("key")) return row["key"].get<std::string>() + ":" + row["shift"].get<std::string>();
    char button[64];
    std::snprintf(button, sizeof button, "%02d:%s", row["button"].get<int>(), row["field"].get<std::string>().c_str());
    return button;
}

TEST_P(SheetValues, GoBackThroughSet) {
    const RoundTrip& trip = GetParam();
    Sandbox sandbox;
    const std::string from = std::string("from.") + trip.extension, to = std::string("to.") + trip.extension;
    sandbox.Write(from, trip.from);
    sandbox.Write(to, trip.to);
    ToolRun sheet = sandbox.Run({"--long", "--json", from});
    ASSERT_EQ(sheet.status, 0);
    std::vector<std::string> arguments = {"--no-backup"};
    // Starting at the first '{' skips any notice printed ahead of the JSON Lines, such as
    // kNoKeyList for key and panel files.
    const std::vector<nlohmann::json> lines = JsonLines(sheet.out.substr(sheet.out.find('{')));
    ASSERT_FALSE(lines.empty());
    for (const nlohmann::json& row : lines) {
        // Every value here must be a JSON string, because get<std::string> throws on null.
        arguments.insert(arguments.end(), {"--set", PathOf(row), row["value"].get<std::string>()});
    }
    arguments.push_back(to);
    // One run applies every --set argument to the copy.
    ToolRun set = sandbox.Run(arguments);
    ASSERT_EQ(set.status, 0) << set.out;
    // --exit-code returns 0 only when no row differs, so any value that did not go back through
    // --set fails the test.
    ToolRun table = sandbox.Run({"--table", "--diff", "--exit-code", from, to});
    EXPECT_EQ(table.status, 0) << table.out;
}

// Each source sets values its target lacks: binding variants with WithI and WithR, a Char NUL, a
// raw type via OfType, and negative or wide button positions. The macro text with a comma and
// quotes must also pass through a --set argument unchanged.
INSTANTIATE_TEST_SUITE_P(
    Fleet, SheetValues,
    testing::Values(
        RoundTrip{"a full profile", "ses", FullSessionProfile().Build(), CompleteSessionProfile().Build()},
        RoundTrip{"a key table", "key",
                  KeyTableBuilder().Bind(0, Shift::Alt, Oper(17).WithI()).Bind(37, Shift::Ctrl, Macro(1).WithR())
                      .Bind(40, Shift::Normal, Char('a')).Bind(41, Shift::Shift, Char(0).WithR())
                      .Bind(42, Shift::Normal, OfType(15, 3)).Macros({"logon", "print, \"all\""}).Build(),
                  KeyTableBuilder().Bind(3, Shift::Normal, Edit(1)).Macros({"logon", "print, \"all\""}).Build()},
        RoundTrip{"a keypad", "pad",
                  PanelBuilder::Keypad().Add({.x = -4, .y = 8, .width = 30, .normal = Edit(1), .alt = Macro(0)})
                      .Separator({.x = 0, .y = 40, .width = 70}).Macros({"logon"}).Build(),
                  PanelBuilder::Keypad().Add({}).Separator().Macros({"logon"}).Build()}),
    CaseName());

// The per-file sheet has a column per value, headed by its path, and the
// same values as the long one.
TEST(PerFileSheet, HasAColumnPerValueHeadedByItsPath) {
    Sandbox sandbox;
    sandbox.Write("a.key", KeyTableBuilder().Bind(12, Shift::Shift, Oper(17)).Build());
    sandbox.Write("old.key", KeyTableBuilder(KeyVersion::V1_00).Bind(1, Shift::Normal, Char('1')).Build());
    ToolRun csvRun = sandbox.Run({"--per-file", "--csv", "a.key", "old.key"});
    ASSERT_EQ(csvRun.status, 0);
    nlohmann::json rows = ReadCsv(sandbox, csvRun);
    ASSERT_EQ(rows.size(), 3u);
    // 476 is 119 keys in 4 shift states, plus the file and sha256 columns. Key k's Normal, Shift
    // and Ctrl sit at 1 + 4k, +1 and +2, so F12:Shift is at 1 + 48 + 1 = 50.
    ASSERT_EQ(rows[0].size(), 1u + 476 + 1);
    std::set<std::string> header(rows[0].begin(), rows[0].end());
    // A set drops duplicates, so equal sizes mean every header is distinct.
    EXPECT_EQ(header.size(), rows[0].size()) << "a column named twice";
    EXPECT_EQ(rows[0][1], "Escape:Normal");
    // Keys whose names a spreadsheet would read as a formula or a text mark
    // go by their numbers, which --set takes as well.
    EXPECT_EQ(rows[0][1 + 27 * 4], "27:Normal") << "the key -";
    EXPECT_EQ(rows[0][1 + 28 * 4 + 1], "28:Shift") << "the key =";
    EXPECT_EQ(rows[0][1 + 69 * 4 + 2], "69:Ctrl") << "the key '";
    // No header may begin with ', =, +, - or @.
    for (const nlohmann::json& name : rows[0]) {
        EXPECT_EQ(std::string("'=+-@").find(name.get<std::string>()[0]), std::string::npos) << name;
    }
    EXPECT_EQ(rows[0][1 + 12 * 4 + 1], "F12:Shift");
    // Row 1 is a.key and row 2 is old.key, in command-line order.
    EXPECT_EQ(rows[1][1 + 12 * 4 + 1], "Oper 0 0 PrintScreen");
    EXPECT_EQ(rows[2][1 + 1 * 4], "Char 0 0 1");
    // A binding the file lacks is an empty cell, not an absent column, so every row keeps 478
    // cells.
    EXPECT_EQ(rows[2][1 + 116 * 4], "") << "a key the V1.00 table lacks";

    ToolRun json = sandbox.Run({"--per-file", "--json", "a.key", "old.key"});
    ASSERT_EQ(json.status, 0);
    // The same skip past any leading notice as in GoBackThroughSet.
    const std::vector<nlohmann::json> lines = JsonLines(json.out.substr(json.out.find('{')));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["file"], "old.key");
    EXPECT_EQ(lines[1]["kind"], "keys");
    EXPECT_EQ(lines[1]["values"]["F1:Normal"], "Char 0 0 1");
    // JSON keeps a lacking binding as null, and still counts it among the 476 values.
    EXPECT_EQ(lines[1]["values"]["Local:Alt"], nullptr);
    EXPECT_EQ(lines[1]["values"].size(), 476u);
}

// The long sheet as text, one "NAME: PATH: VALUE" line per value, and with
// --diff and --only the rows that differ among those chosen.
TEST(LongSheet, AsTextIsOneLinePerValue) {
    Sandbox sandbox;
    sandbox.Write("a.bar", PanelBuilder::Toolbar().Add({.x = 0, .width = 24, .normal = Action(2)})
                               .Separator({.x = 26, .width = 8}).Build());
    sandbox.Write("b.bar", PanelBuilder::Toolbar().Add({.x = 0, .width = 30, .normal = Action(2)}).Build());
    // Button 00 lists loc, width and all four shift bindings. The separator 01 lists only loc and
    // width.
    ExpectRun(sandbox.Run({"--long", "a.bar"}),
              kNoKeyList +
                  "a.bar: 00:loc: 0\n"
                  "a.bar: 00:width: 24\n"
                  "a.bar: 00:Normal: Action 0 0 Enter\n"
                  "a.bar: 00:Shift: Action 0 0 Attention\n"
                  "a.bar: 00:Ctrl: Action 0 0 Attention\n"
                  "a.bar: 00:Alt: Action 0 0 Attention\n"
                  "a.bar: 01:loc: 26\n"
                  "a.bar: 01:width: 8\n",
              0);
    // --only 00:* drops the separator. --diff then keeps only width (24 against 30), because loc
    // is 0 in both files.
    ExpectRun(sandbox.Run({"--long", "--diff", "--only", "00:*", "a.bar", "b.bar"}),
              kNoKeyList + "a.bar: 00:width: 24\nb.bar: 00:width: 30\n", 0);
}

struct SheetRefusal : NamedCase {
    std::vector<std::string> arguments;
    std::string out;
};

class SheetRefusals : public testing::TestWithParam<SheetRefusal> {};

// Only a.ses exists, so a refusal that named missing.ses's absence would mean files were opened
// first. Each case expects only its usage message, with status 8.
TEST_P(SheetRefusals, ComeBeforeAnyFileIsRead) {
    Sandbox sandbox;
    sandbox.Write("a.ses", Profile("mvs1"));
    ExpectRun(sandbox.Run(GetParam().arguments), GetParam().out, 8);
}

// The cases cover text for --per-file, --html with a sheet, two output shapes at once, a shape
// used with --get, and --patterns given a single file.
INSTANTIATE_TEST_SUITE_P(
    Fleet, SheetRefusals,
    testing::Values(
        SheetRefusal{"a per file sheet as text", {"--per-file", "a.ses", "missing.ses"},
                     "rareduzuver: --per-file writes CSV (--csv) or JSON Lines (--json) (see rareduzuver --help)\n"},
        SheetRefusal{"a sheet as a page", {"--long", "--html", "a.ses"},
                     "rareduzuver: --long and --per-file write text, CSV or JSON, not a page (see rareduzuver --help)\n"},
        SheetRefusal{"two shapes", {"--long", "--patterns", "a.ses"},
                     "rareduzuver: --patterns and --long do not go together (see rareduzuver --help)\n"},
        SheetRefusal{"a shape of another mode", {"--get", "Session Name", "--counts", "a.ses"},
                     "rareduzuver: --counts goes with --table (see rareduzuver --help)\n"},
        SheetRefusal{"patterns of one file", {"--patterns", "a.ses"},
                     "rareduzuver: --table needs two or more files (see rareduzuver --help)\n"}),
    CaseName());

// Every file is read and checked before the first row goes out.
TEST(Sheets, AFileThatCannotBeOpenedIsRefusedBeforeAnyRow) {
    Sandbox sandbox;
    sandbox.Write("a.ses", Profile("mvs1"));
    // a.ses is readable and named first, so any row written before missing.ses was checked would
    // appear in the output.
    ExpectOpenError(sandbox.Run({"--long", "--csv", "a.ses", "missing.ses"}), "", "missing.ses", 2, 2);
}

}  // namespace
