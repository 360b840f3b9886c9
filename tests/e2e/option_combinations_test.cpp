// Which options go together: every option with every mode either works or
// is refused with one line and status 8, as one table of cases. Then the
// outputs the combinations add: --check --csv read back by a CSV reader,
// and --output FILE, which replaces FILE whole or leaves it as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

// The refusal for an option used outside its modes. `modes` is the exact list printed, and the
// text ends with a newline.
std::string GoesWith(const std::string& option, const std::string& modes) {
    return "rareduzuver: " + option + " goes with " + modes + " (see rareduzuver --help)\n";
}
// The expectations show the two options in a fixed order, not the order given. For example, --html
// --json is reported as "--json and --html".
std::string NotTogether(const std::string& first, const std::string& second) {
    return "rareduzuver: " + first + " and " + second + " do not go together (see rareduzuver --help)\n";
}
// The mode lists as they appear in the refusals. They are shared by several cases, including the
// JSON-wrapped ones.
const std::string kJsonModes = "one or two files, --check, --table, --get or --set";
const std::string kCsvModes = "--check, --table or --get";
const std::string kHtmlModes = "one or two files or --table";

// A combination that works shows `shows` somewhere in its output and no
// refusal; one that is refused prints exactly `shows`, status 8.
struct Combination : NamedCase {
    // Passed to the tool in this order. Options come before the file names they act on.
    std::vector<std::string> arguments;
    int status;
    // An empty `shows` matches any output, because find("") returns 0.
    std::string shows;
};

// The names are sorted, so a comparison with a literal vector does not depend on directory order.
// A folder that does not exist makes the iterator throw.
std::vector<std::string> FolderNames(const Sandbox& sandbox, const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.Folder() + "/" + folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}


// Two profiles that differ in one setting, a key table, a toolbar.
void WriteFleet(const Sandbox& sandbox) {
    // b.ses differs from a.ses only in Last Used Host Name, so tables and comparisons of the pair
    // show mvs2.
    sandbox.Write("a.ses", CompleteSessionProfile().Build());
    sandbox.Write("b.ses", CompleteSessionProfile().Text("Last Used Host Name", "mvs2").Build());
    sandbox.Write("a.key", KeyTableBuilder().Build());
    // A toolbar with one item at x 3, width 20, used by the --html cases.
    sandbox.Write("a.bar", PanelBuilder::Toolbar().Add({.x = 3, .width = 20}).Build());
}

// The fleet, and a.json, the JSON listing of a.ses, when the combination
// reads it (--build).
void WriteFleetFor(const Sandbox& sandbox, const Combination& c) {
    WriteFleet(sandbox);
    // a.json is made only for cases that name it, using the tool's own --json listing as the input
    // to --build.
    if (std::find(c.arguments.begin(), c.arguments.end(), "a.json") != c.arguments.end()) {
        const ToolRun listing = sandbox.Run({"--json", "a.ses"});
        sandbox.Write("a.json", Bytes(listing.out.begin(), listing.out.end()));
    }
}

// Cases that must succeed. Status 1 comes only from --exit-code on the differing pair. The clean
// check gives 0. --help is accepted beside options that conflict with each other.
std::vector<Combination> Works() {
    return {
        {"listing as JSON", {"--json", "a.ses"}, 0, "\"kind\": \"session\""},
        {"comparison with exit code", {"--exit-code", "--json", "a.ses", "b.ses"}, 1, "\"files\": ["},
        {"listing as a page", {"--html", "a.bar"}, 0, "<!DOCTYPE html>"},
        {"listing for git", {"--textconv", "a.ses"}, 0, "Session Name"},
        {"check as CSV", {"--check", "--csv", "a.ses"}, 0, "file,kind,length,check,offset,place,message\r\n"},
        {"check as JSON", {"--json", "--check", "a.ses"}, 0, "\"kind\": \"check\""},
        {"check with exit code", {"--check", "--exit-code", "a.ses"}, 0, "a.ses: OK\n"},
        {"table as CSV", {"--table", "--csv", "a.ses", "b.ses"}, 0, "section,setting,a.ses,b.ses\r\n"},
        {"table as JSON", {"--table", "--json", "a.ses", "b.ses"}, 0, "\"files\": ["},
        {"table of differences", {"--table", "--diff", "--exit-code", "a.ses", "b.ses"}, 1, "mvs2"},
        {"fleet page", {"--table", "--html", "a.ses", "b.ses"}, 0, "<td class=\"differs\">mvs2</td>"},
        {"fleet page of differences", {"--html", "--diff", "--table", "a.ses", "b.ses"}, 0, "<!DOCTYPE html>"},
        {"get as CSV", {"--get", "Last Used Host Name", "--csv", "a.ses", "b.ses"}, 0, "b.ses,mvs2\r\n"},
        {"get as JSON", {"--json", "--get", "Last Used Host Name", "b.ses"}, 0, "\"value\": \"mvs2\""},
        {"get of two paths", {"--get", "Alarm", "--csv", "--get", "Last Used Host Name", "b.ses"}, 0, "b.ses,No,mvs2\r\n"},
        {"set, dry run", {"--set", "Last Used Host Name", "mvs3", "--dry-run", "a.ses"}, 0, "mvs3"},
        {"set as JSON, dry run", {"--set", "Alarm", "No", "--json", "--dry-run", "a.ses"}, 0, "\"kind\": \"set\""},
        {"keymap", {"--to", "c3270", "--code-page", "ibm437", "--zero-cells", "ignore", "a.key"}, 0, "<Key>"},
        {"keymap into a file", {"--to", "c3270", "--output", "a.c3270km", "a.key"}, 0, ""},
        {"build without a backup", {"--no-backup", "--wait", "1", "--build", "a.json", "c.ses"}, 0, "Wrote c.ses"},
        {"help beside anything", {"--csv", "--html", "--help"}, 0, "Options, before the file names"},
    };
}

// Cases refused before any file is touched. When --json is among the options, the refusal itself
// comes back as a JSON object with the error text and status 8.
std::vector<Combination> Refused() {
    return {
        {"two formats", {"--json", "--csv", "--table", "a.ses", "b.ses"}, 8, NotTogether("--json", "--csv")},
        {"two pages", {"--html", "--json", "a.bar"}, 8, NotTogether("--json", "--html")},
        {"two modes", {"--check", "--table", "a.ses", "b.ses"}, 8, NotTogether("--check", "--table")},
        {"get and set", {"--get", "Alarm", "--set", "Alarm", "No", "a.ses"}, 8, NotTogether("--get", "--set")},
        {"CSV of a listing", {"--csv", "a.ses"}, 8, GoesWith("--csv", kCsvModes)},
        {"CSV of a change", {"--csv", "--set", "Alarm", "No", "a.ses"}, 8, GoesWith("--csv", kCsvModes)},
        {"JSON of a keymap", {"--to", "c3270", "--json", "a.key"}, 8,
         "{\n  \"schema\": 1,\n  \"error\": \"rareduzuver: --json goes with " + kJsonModes +
             " (see rareduzuver --help)\\n\",\n  \"status\": 8\n}\n"},
        {"code page of a listing", {"--code-page", "ibm437", "a.key"}, 8, GoesWith("--code-page", "--to")},
        {"keymap and change", {"--to", "c3270", "--set", "Alarm", "No", "a.key"}, 8, NotTogether("--set", "--to")},
        {"in place of a restore", {"--in-place", "--restore", "a.ses"}, 8, GoesWith("--in-place", "--set")},
        {"wait of a table", {"--wait", "3", "--table", "a.ses", "b.ses"}, 8, GoesWith("--wait", "--set, --restore or --build")},
        {"page of a check", {"--check", "--html", "a.ses"}, 8, GoesWith("--html", kHtmlModes)},
        {"page of values", {"--get", "Alarm", "--html", "a.ses"}, 8, GoesWith("--html", kHtmlModes)},
        {"differences without a table", {"--diff", "a.ses", "b.ses"}, 8, GoesWith("--diff", "--table")},
        {"git listing of a table", {"--textconv", "--table", "a.ses", "b.ses"}, 8,
         GoesWith("--textconv", "one or two files")},
        {"exit code of values", {"--exit-code", "--get", "Alarm", "a.ses"}, 8,
         GoesWith("--exit-code", "one or two files, --check or --table")},
        {"dry run of a check", {"--dry-run", "--check", "a.ses"}, 8, GoesWith("--dry-run", "--set or --restore")},
        {"no backup of a listing", {"--no-backup", "a.ses"}, 8, GoesWith("--no-backup", "--set or --build")},
        {"build and check", {"--check", "--build", "a.json", "c.ses"}, 8, NotTogether("--check", "--build")},
        {"JSON of a build", {"--json", "--build", "a.json", "c.ses"}, 8,
         "{\n  \"schema\": 1,\n  \"error\": \"rareduzuver: --json goes with " + kJsonModes +
             " (see rareduzuver --help)\\n\",\n  \"status\": 8\n}\n"},
        {"a build of many files", {"--recurse", "--build", "a.json", "c.ses"}, 8,
         GoesWith("--recurse", "one or two files, --check, --table, --get, --set or --restore")},
        {"a list of files for a build", {"--files-from", "a.ses", "--build", "a.json", "c.ses"}, 8,
         GoesWith("--files-from", "one or two files, --check, --table, --get, --set, --to or --restore")},
        {"two outputs", {"--output", "a.txt", "--table", "--output", "b.txt", "a.ses", "b.ses"}, 8,
         "rareduzuver: --output is given twice (see rareduzuver --help)\n"},
        {"a format twice", {"--json", "--check", "--json", "a.ses"}, 8,
         "{\n  \"schema\": 1,\n  \"error\": \"rareduzuver: --json is given twice (see rareduzuver --help)\\n\",\n"
         "  \"status\": 8\n}\n"},
        {"two waits", {"--set", "Alarm", "No", "--wait", "1", "--wait", "2", "a.ses"}, 8,
         "rareduzuver: --wait is given twice (see rareduzuver --help)\n"},
    };
}

class WorkingCombinations : public testing::TestWithParam<Combination> {};

// Each case gets a fresh sandbox, so no run sees another case's files.
TEST_P(WorkingCombinations, ShowWhatTheyMakeAndNoRefusal) {
    const Combination& c = GetParam();
    Sandbox sandbox;
    WriteFleetFor(sandbox, c);
    const ToolRun run = sandbox.Run(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.out;
    // CSV's CR LF are in the bytes as written; text lines end as the system's.
    EXPECT_TRUE(run.rawOut.find(c.shows) != std::string::npos || run.out.find(c.shows) != std::string::npos)
        << run.rawOut;
    // Even a working run must print no line of the refusal form.
    EXPECT_EQ(run.out.find("rareduzuver: "), std::string::npos) << run.out;
    // Nothing goes to standard error. Refusals and errors are on standard output.
    EXPECT_EQ(run.err, "");
    // A dry run changed no profile.
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), CompleteSessionProfile().Build());
}

INSTANTIATE_TEST_SUITE_P(OptionCombinations, WorkingCombinations, testing::ValuesIn(Works()), CaseName());

class RefusedCombinations : public testing::TestWithParam<Combination> {};

TEST_P(RefusedCombinations, PrintOneLineAndChangeNothing) {
    const Combination& c = GetParam();
    Sandbox sandbox;
    WriteFleetFor(sandbox, c);
    // The refusal is the whole output.
    ExpectRun(sandbox.Run(c.arguments), c.shows, 8);
    // A refused --set changed no profile.
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), CompleteSessionProfile().Build());
}

INSTANTIATE_TEST_SUITE_P(OptionCombinations, RefusedCombinations, testing::ValuesIn(Refused()), CaseName());

// --check --csv: a header row, then a row per finding, per clean file and
// per file that could not be opened, as a CSV reader reads them.
TEST(CheckCsv, RowsPerFindingCleanFileAndFailedOpen) {
    Sandbox sandbox;
    // Choice 9 is past the three items of its list, giving one finding at offset 88.
    sandbox.Write("a.ses", std::move(CompleteSessionProfile()
                                         .Set("Window Placement Style", 9)).Build());
    // The comma and space in the name exercise CSV quoting. Macro 4 past the single name is
    // flagged at 326 = 24 + 8·37 + 2·3, key 37 Alt.
    sandbox.Write("b, new.key", KeyTableBuilder().Bind(37, Shift::Alt, Macro(4)).Macros({"x"}).Build());
    sandbox.Write("d.bar", PanelBuilder::Toolbar().Build());
    // gone.ses is never written, so it produces the error row. The run ends with status 8.
    const ToolRun run = sandbox.Run({"--check", "--csv", "a.ses", "b, new.key", "d.bar", "gone.ses"});
    EXPECT_EQ(run.status, 8);
    EXPECT_EQ(run.err, "");
    nlohmann::json rows = ReadCsv(sandbox, run);
    // One header row and one row per file, in the order the files were given.
    ASSERT_EQ(rows.size(), 5u) << run.rawOut;
    EXPECT_EQ(rows[0], nlohmann::json::parse(R"(["file", "kind", "length", "check", "offset", "place", "message"])"));
    EXPECT_EQ(rows[1], nlohmann::json::parse(R"(["a.ses", "session", "6357", "choice-beyond-list", "88",
        "Window Placement Style", "choice 9 is beyond the 3 items of its list"])"));
    EXPECT_EQ(rows[2], nlohmann::json::parse(R"(["b, new.key", "keys", "978", "macro-past-names", "326",
        "key 37 Tab Alt", "macro 4 is past the 1 macro name stored"])"));
    // A clean file has empty check, offset and place fields and the message OK.
    EXPECT_EQ(rows[3], nlohmann::json::parse(R"(["d.bar", "toolbar", "28", "", "", "", "OK"])"));
    ASSERT_EQ(rows[4].size(), 7u);
    EXPECT_EQ(rows[4][0], "gone.ses");
    EXPECT_EQ(rows[4][2], "");
    EXPECT_EQ(rows[4][3], "error");
    // Only the prefix is compared, since the message text after msg= comes from the system. rc=2
    // is the code in the expected prefix.
    EXPECT_EQ(rows[4][6].get<std::string>().rfind("Error opening file gone.ses rc=2 msg=", 0), 0u) << rows[4];
}

// --output FILE holds exactly what the standard output would have shown,
// line ends and all, for every mode and format; nothing is shown; FILE is
// replaced whole, and nothing is left beside it.
struct Screen : NamedCase {
    std::vector<std::string> arguments;
};

class OutputFile : public testing::TestWithParam<Screen> {};

// The same command is run first without --output, and that output becomes the expected file
// contents.
TEST_P(OutputFile, HoldsWhatTheScreenWouldShow) {
    const std::vector<std::string>& line = GetParam().arguments;
    Sandbox sandbox;
    WriteFleet(sandbox);
    sandbox.MakeFolder("out");
    // A 100000-byte file of x's is left in place first. Any leftover tail would show that the file
    // was not replaced whole.
    sandbox.Write("out/report.txt", Bytes(100000, 'x'));
    const ToolRun screen = sandbox.Run(line);
    std::vector<std::string> arguments = {"--output", "out/report.txt"};
    arguments.insert(arguments.end(), line.begin(), line.end());
    // With --output, nothing is printed, and the status matches the plain run.
    ExpectRun(sandbox.Run(arguments), "", screen.status);
    EXPECT_EQ(ReadBack(sandbox, "out/report.txt"), Bytes(screen.rawOut.begin(), screen.rawOut.end()));
    // No temporary or backup file is left beside the report.
    EXPECT_EQ(FolderNames(sandbox, "out"), std::vector<std::string>{"report.txt"});
}

// Each case covers a different format: plain text, exit code, CSV, differences, JSON and HTML.
INSTANTIATE_TEST_SUITE_P(Output, OutputFile,
                         testing::Values(Screen{"a listing", {"a.ses"}},
                                         Screen{"a comparison", {"a.ses", "b.ses"}},
                                         Screen{"an exit code", {"--exit-code", "a.ses", "b.ses"}},
                                         Screen{"a check as CSV", {"--check", "--csv", "a.ses", "a.key"}},
                                         Screen{"a table as CSV", {"--table", "--csv", "a.ses", "b.ses"}},
                                         Screen{"a table of differences", {"--table", "--diff", "a.ses", "b.ses"}},
                                         Screen{"values as JSON", {"--json", "--get", "Alarm", "a.ses"}},
                                         Screen{"a page", {"--html", "a.bar"}}),
                         CaseName());

// A refused run shows its refusal on the screen and leaves FILE as it was;
// an output that cannot be written is refused with status 8, and no part
// of it is left.
TEST(Output, RefusedOrUnwritableLeavesTheFileAsItWas) {
    Sandbox sandbox;
    WriteFleet(sandbox);
    sandbox.Write("kept.txt", Bytes{'o', 'l', 'd'});
    // The refusal about mixed kinds is printed to the screen, not to kept.txt.
    ExpectRun(sandbox.Run({"--output", "kept.txt", "--table", "a.ses", "a.key"}),
              "rareduzuver: --table takes files of one kind: a.ses and a.key differ\n", 8);
    // A failed open under --json reports its error as JSON on the screen.
    const ToolRun missing = sandbox.Run({"--json", "--output", "kept.txt", "missing.ses"});
    EXPECT_EQ(missing.status, 8);
    EXPECT_TRUE(missing.out.starts_with("{\n  \"schema\": 1,\n  \"error\": \"Error opening file missing.ses")) << missing.out;
    // Neither failed run touched kept.txt.
    EXPECT_EQ(ReadBack(sandbox, "kept.txt"), (Bytes{'o', 'l', 'd'}));
    // The parent folders do not exist, so the file cannot be created, and the refusal says nothing
    // changed.
    const ToolRun unwritable = sandbox.Run({"--output", "no/such/folder/out.txt", "a.ses"});
    EXPECT_EQ(unwritable.status, 8);
    EXPECT_EQ(unwritable.err, "");
    EXPECT_TRUE(unwritable.out.starts_with("rareduzuver: no/such/folder/out.txt cannot be written (nothing changed)\nrc="))
        << unwritable.out;
    // --output as the last word has no FILE, and that is refused on its own.
    ExpectRun(sandbox.Run({"--output"}), "rareduzuver: --output needs FILE (see rareduzuver --help)\n", 8);
    // No name containing .rdz- is left in the sandbox folder after any of these runs.
    for (const std::string& name : FolderNames(sandbox, ".")) EXPECT_EQ(name.find(".rdz-"), std::string::npos) << name;
}

}  // namespace
