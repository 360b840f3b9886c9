// File arguments of the modes that take options: a folder stands for the
// parameter files directly in it (--recurse: its whole tree), in name order
// whatever the letter case; backups, temporaries, lock files and hidden
// files are not among them. Patterns are the shell's to expand on Linux
// and the tool's own on Windows (tests/wine/patterns.sh runs them through
// cmd.exe); a name that is neither is read as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "named_cases.h"
#include "session_builder.h"
#include "tool_runner.h"

namespace {

// The separator the tool joins a folder and a name with.
std::string Sep() { return TestingWindowsBuild() ? "\\" : "/"; }

std::string Ok(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += name + ": OK\n";
    return out;
}

// A folder "my profiles" with profiles in mixed letter case, the files a
// run of --set or an editor leaves beside them, a hidden one, and a folder
// of its own.
void WriteProfiles(Sandbox& sandbox) {
    const Bytes profile = CompleteSessionProfile().Build();
    sandbox.MakeFolder("my profiles");
    sandbox.MakeFolder("my profiles/branch");
    sandbox.MakeFolder("empty");
    for (const char* name : {"b.SES", "A.ses", "c.ses", "c.ses.bak", "c.ses.lock", "c.ses.Xa12Qz", "c.ses.partial",
                             "notes.txt", "branch/z.ses", "branch/Y.ses"}) {
        sandbox.Write(std::string("my profiles/") + name, profile);
    }
    if (!TestingWindowsBuild()) sandbox.Write("my profiles/.hidden.ses", profile);
}

struct FolderCase : NamedCase {
    std::vector<std::string> arguments;
    std::string out;
    int status;
};

class FolderArguments : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderArguments, StandForTheirParameterFilesInNameOrder) {
    Sandbox sandbox;
    WriteProfiles(sandbox);
    ExpectRun(sandbox.Run(GetParam().arguments), GetParam().out, GetParam().status);
}

std::vector<FolderCase> FolderCases() {
    const std::string folder = "my profiles";
    const std::string direct = Ok({folder + Sep() + "A.ses", folder + Sep() + "b.SES", folder + Sep() + "c.ses"});
    const std::string tree = direct + Ok({folder + Sep() + "branch" + Sep() + "Y.ses",
                                          folder + Sep() + "branch" + Sep() + "z.ses"});
    return {
        {"a folder", {"--check", folder}, direct, 0},
        {"a folder with its separator", {"--check", folder + "/"},
         Ok({folder + "/A.ses", folder + "/b.SES", folder + "/c.ses"}), 0},
        {"a folder among names", {"--check", folder + "/branch/z.ses", folder},
         Ok({folder + "/branch/z.ses"}) + direct, 0},
        {"a whole tree", {"--recurse", "--check", folder}, tree, 0},
        {"a folder of a table", {"--table", "--diff", folder}, "\nTable of 3 SES files\n\nFiles are identical\n", 0},
        {"a folder of no parameter file", {"--check", "empty"},
         "rareduzuver: empty holds no .ses, .key, .bar or .pad file\n", 8},
        {"as JSON", {"--json", "--check", "empty"},
         "{\n  \"schema\": 1,\n  \"error\": \"rareduzuver: empty holds no .ses, .key, .bar or .pad file\\n\",\n"
         "  \"status\": 8\n}\n", 8},
    };
}

INSTANTIATE_TEST_SUITE_P(FileArguments, FolderArguments, testing::ValuesIn(FolderCases()), CaseName());

// A plain command line names files only: a folder there is opened as a
// file, as it always was.
TEST(FileArguments, PlainCommandLineTakesNoFolder) {
    Sandbox sandbox;
    WriteProfiles(sandbox);
    ExpectOpenError(sandbox.Run({"my profiles"}), "", "my profiles", 21, 5);
}

// On Linux the shell has expanded every pattern before the tool starts: a
// "*" that reaches it is part of a name.
TEST(FileArguments, PatternsAreTheShellsOnLinux) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "Windows expands patterns itself: tests/wine/patterns.sh";
    Sandbox sandbox;
    WriteProfiles(sandbox);
    sandbox.Write("*.ses", CompleteSessionProfile().Build());
    ExpectRun(sandbox.Run({"--check", "*.ses"}), "*.ses: OK\n", 0);
    ExpectOpenError(sandbox.Run({"--check", "my profiles/*.ses"}), "", "my profiles/*.ses", 2, 3);
}

}  // namespace
