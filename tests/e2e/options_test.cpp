// The options before the file names: help, version, exit codes for
// scripts, the listing for git, the end of the options, and the refusal of
// what the tool does not know. A command line without options is the one
// the rest of the suite tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_table_samples.h"
#include "named_cases.h"
#include "panel_builder.h"
#include "session_builder.h"
#include "tool_runner.h"

namespace {

// Runs the tool in a sandbox with option words placed before the file names and checks its status,
// standard output and standard error. Parameterised suites feed argument lists from named cases,
// and `HelpMeaning` pulls one option's text out of the help so that the help and a mode refusal
// can be checked against the same words. The single tests cover version, refusal of unknown
// options and wrong file counts, `--` ending the options, exit codes for scripts and the
// `--textconv` listing.
struct HelpRequest : NamedCase {
    // Passed to the tool word for word and in this order.
    std::vector<std::string> arguments;
};

class HelpRequests : public testing::TestWithParam<HelpRequest> {};

TEST_P(HelpRequests, ShowTheUsageTextThenEveryOption) {
    Sandbox sandbox;
    const ToolRun run = sandbox.Run(GetParam().arguments);
    ASSERT_EQ(run.status, 0);
    // The help must open with the whole golden usage text; whatever follows is taken as the option
    // list.
    ASSERT_TRUE(run.out.starts_with(Golden("usage.txt"))) << run.out;
    const std::string options = run.out.substr(Golden("usage.txt").size());
    for (const char* name : {"--json", "--exit-code", "--textconv", "--output", "--recurse", "--help", "--version"}) {
        // Each option must start a line after five blanks and be followed by a blank, so a longer
        // option sharing its prefix cannot satisfy the search.
        EXPECT_NE(options.find(std::string("\n     ") + name + " "), std::string::npos) << name;
    }
    // Every line fits an 80-column console.
    for (std::size_t start = 0, end; start < options.size(); start = end + 1) {
        end = options.find('\n', start);
        // A last line without a newline ends at the end of the text.
        if (end == std::string::npos) end = options.size();
        // end - start is the line's length without its newline, so a line of exactly 80 characters
        // passes.
        EXPECT_LE(end - start, 80u) << options.substr(start, end - start);
    }
    // Help, even next to an unknown option, writes nothing to standard error.
    EXPECT_EQ(run.err, "");
}

// "/?" is how Windows programs are asked for help; "-h" how others are.
INSTANTIATE_TEST_SUITE_P(Options, HelpRequests,
                         testing::Values(HelpRequest{"the long option", {"--help"}},
                                         HelpRequest{"the short option", {"-h"}},
                                         HelpRequest{"the Windows way", {"/?"}},
                                         HelpRequest{"help after an option", {"--json", "--help", "any.ses"}},
                                         HelpRequest{"help before an unknown option", {"--help", "--frob-later"}}),
                         CaseName());

// The meaning the help gives `option`, its lines joined: the text after
// the usage column of its line and of the lines that go on below it.
std::string HelpMeaning(const std::string& help, const std::string& option) {
    // A line's meaning is its text from column 26 on; a continuation line has blanks up to exactly
    // that column.
    constexpr std::size_t kMeaningAt = 26;
    std::size_t at = help.find("\n     " + option + " ");
    // An option missing from the help yields an empty meaning, which then fails the `starts_with`
    // check in `ModeNotes`.
    if (at == std::string::npos) return "";
    std::string meaning;
    // Skipping the newline puts `at` on the first column of the option's own line.
    for (++at; at < help.size();) {
        const std::size_t end = help.find('\n', at);
        const std::string line = help.substr(at, end - at);
        // Once a meaning has begun, any line whose first non-blank is not at column 26 ends it:
        // the next option (at column 5), or an empty or all-blank line, where the search gives
        // npos.
        if (!meaning.empty() && line.find_first_not_of(' ') != kMeaningAt) break;
        if (!meaning.empty()) meaning += ' ';
        // Joined lines are separated by one blank, e.g. "with --table: show" and "changes only"
        // become "with --table: show changes only"; a line of 26 characters or fewer adds nothing.
        meaning += line.size() > kMeaningAt ? line.substr(kMeaningAt) : "";
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return meaning;
}

// An option that goes with some modes only says which in the help, as its
// refusal in any other mode (here a listing) names them.
struct ModeNote : NamedCase {
    // The option word first, then any argument it takes, e.g. {"--wait", "1"}.
    std::vector<std::string> option;  // with its words
    // The mode list exactly as both the help and the refusal spell it.
    std::string modes;
};

class ModeNotes : public testing::TestWithParam<ModeNote> {};

TEST_P(ModeNotes, NameTheModesTheRefusalNames) {
    const ModeNote& c = GetParam();
    Sandbox sandbox;
    // A valid profile, so the refusal cannot come from the file itself.
    sandbox.Write("a.ses", SessionBuilder().Build());
    const std::string& name = c.option[0];
    const std::string meaning = HelpMeaning(sandbox.Run({"--help"}).out, name);
    // The help meaning must begin "with MODES: ".
    EXPECT_TRUE(meaning.starts_with("with " + c.modes + ": ")) << meaning;
    // The option plus one file and no mode option asks for a listing, a mode in which none of
    // these options apply.
    std::vector<std::string> listing = c.option;
    listing.push_back("a.ses");
    // The refusal names the same modes and ends the run with status 8.
    ExpectRun(sandbox.Run(listing), "rareduzuver: " + name + " goes with " + c.modes + " (see rareduzuver --help)\n",
              8);
}

INSTANTIATE_TEST_SUITE_P(Options, ModeNotes,
                         testing::Values(ModeNote{{"dry run"}, {"--dry-run"}, "--set or --restore"},
                                         ModeNote{{"no backup"}, {"--no-backup"}, "--set or --build"},
                                         ModeNote{{"wait"}, {"--wait", "1"}, "--set, --restore or --build"},
                                         ModeNote{{"in place"}, {"--in-place"}, "--set"},
                                         ModeNote{{"numbered backups"}, {"--numbered-backups"}, "--set"},
                                         ModeNote{{"CSV"}, {"--csv"}, "--check, --table or --get"},
                                         ModeNote{{"differences"}, {"--diff"}, "--table"},
                                         ModeNote{{"code page"}, {"--code-page", "ibm437"}, "--to"},
                                         ModeNote{{"zero cells"}, {"--zero-cells", "attn"}, "--to"}),
                         CaseName());

TEST(Options, VersionIsOneLine) {
    Sandbox sandbox;
    // Version output is exactly one line, with status 0.
    ExpectRun(sandbox.Run({"--version"}), "rareduzuver 1.0\n", 0);
}

TEST(Options, UnknownOptionsAndMissingNamesAreRefused) {
    Sandbox sandbox;
    sandbox.Write("good.ses", SessionBuilder().Build());
    // An unknown option before the file names is refused with status 8.
    ExpectRun(sandbox.Run({"--frob", "good.ses"}), "rareduzuver: unknown option --frob (see rareduzuver --help)\n", 8);
    // An option is known only before the file names.
    ExpectRun(sandbox.Run({"--exit-code", "good.ses", "--frob"}),
              "When comparing files, both need to be the same type\n", 8);
    // No file and three files get the same refusal; only one or two names are accepted.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--exit-code"}, {"--exit-code", "a.ses", "b.ses", "c.ses"}}) {
        ExpectRun(sandbox.Run(arguments),
                  "rareduzuver: give one file to list or two to compare (see rareduzuver --help)\n", 8);
    }
}

TEST(Options, DoubleDashEndsThemSoDashedNamesAreFiles) {
    Sandbox sandbox;
    SessionBuilder profile;
    profile.Text("Session Name", "dashed");
    // The same profile written under two names, so the two listings can differ only in their
    // headings.
    sandbox.Write("--odd.ses", profile.Build());
    sandbox.Write("plain.ses", profile.Build());
    const std::string listing = sandbox.Run({"plain.ses"}).out;
    const std::string heading = "\nFormat of SES file plain.ses\n";
    ASSERT_TRUE(listing.starts_with(heading));
    // After "--" the dashed name is a file; its listing must equal the plain one with only the
    // heading changed.
    ExpectRun(sandbox.Run({"--exit-code", "--", "--odd.ses"}),
              "\nFormat of SES file --odd.ses\n" + listing.substr(heading.size()), 0);
    // Without options a single dash starts no option: "-x" is a file name.
    const ToolRun dash = sandbox.Run({"-x.ses"});
    // With no file "-x.ses" to open, the run ends with status 8.
    EXPECT_EQ(dash.status, 8);
    // Only the start of the message is checked; the text after "rc=" is not compared.
    EXPECT_TRUE(dash.out.starts_with("Error opening file -x.ses\nrc=")) << dash.out;
}

// --exit-code: 1 after a comparison that printed a difference, 0 when the
// files are identical or one file is listed, 8 after every error.
struct ExitCase : NamedCase {
    std::vector<std::string> arguments;
    int status;
};

class ExitCodes : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitCodes, TellScriptsWhetherFilesDiffer) {
    Sandbox sandbox;
    SessionBuilder other;
    // b.ses differs from a.ses in one text field only.
    other.Text("Last Used Host Name", "mvs2");
    sandbox.Write("a.ses", SessionBuilder().Build());
    sandbox.Write("same.ses", SessionBuilder().Build());
    sandbox.Write("b.ses", other.Build());
    sandbox.Write("a.key", OfficeKeyTable().Build());
    sandbox.Write("same.key", OfficeKeyTable().Build());
    // b.key differs from a.key by one binding only.
    sandbox.Write("b.key", OfficeKeyTable().Bind(37, Shift::Ctrl, Oper(6)).Build());
    // A one-byte file, which the "an error" case expects to end with status 8.
    sandbox.Write("old.key", Bytes{'x'});
    const ToolRun run = sandbox.Run(GetParam().arguments);
    // Standard output is printed only when the status is wrong.
    EXPECT_EQ(run.status, GetParam().status) << run.out;
    // Every case, the failing ones included, leaves standard error empty.
    EXPECT_EQ(run.err, "");
}

// The last case shows that without `--exit-code` a comparison that finds differences still ends
// with status 0.
INSTANTIATE_TEST_SUITE_P(
    Options, ExitCodes,
    testing::Values(ExitCase{"sessions differ", {"--exit-code", "a.ses", "b.ses"}, 1},
                    ExitCase{"sessions identical", {"--exit-code", "a.ses", "same.ses"}, 0},
                    ExitCase{"key tables differ", {"--exit-code", "a.key", "b.key"}, 1},
                    ExitCase{"key tables identical", {"--exit-code", "a.key", "same.key"}, 0},
                    ExitCase{"as JSON", {"--json", "--exit-code", "a.key", "b.key"}, 1},
                    ExitCase{"a listing", {"--exit-code", "a.ses"}, 0},
                    ExitCase{"an error", {"--exit-code", "a.key", "old.key"}, 8},
                    ExitCase{"a missing file", {"--exit-code", "a.ses", "none.ses"}, 8},
                    ExitCase{"differences without the option", {"a.ses", "b.ses"}, 0}),
    CaseName());

TEST(Options, TextconvListsWithoutTheLineThatNamesTheFile) {
    Sandbox sandbox;
    sandbox.Write("office.ses", FullSessionProfile().Build());
    sandbox.Write("office.key", OfficeKeyTable().Build());
    sandbox.Write("office.bar", PanelBuilder::Toolbar().Add({.x = 3, .width = 20}).Build());
    sandbox.Write("office.pad", PanelBuilder::Keypad().Add({.x = 3, .y = 4, .width = 20}).Build());
    struct Case {
        const char* name;
        // The key, toolbar and keypad headings include a following empty line, which the profile
        // heading does not.
        std::string heading;
    };
    for (const Case& c : {Case{"office.ses", "\nFormat of SES file office.ses\n"},
                          Case{"office.key", "\nFormat of KEY file office.key\n\n"},
                          Case{"office.bar", "\nFormat of BAR file office.bar\n\n"},
                          Case{"office.pad", "\nFormat of PAD file office.pad\n\n"}}) {
        std::string listing = sandbox.Run({c.name}).out;
        const std::size_t at = listing.find(c.heading);
        ASSERT_NE(at, std::string::npos) << c.name;
        // `--textconv` output must equal the plain listing with just the heading cut out, and end
        // with status 0.
        ExpectRun(sandbox.Run({"--textconv", c.name}), listing.erase(at, c.heading.size()), 0);
    }
}

}  // namespace
