// File arguments of the modes that take options: a folder stands for the
// parameter files directly in it (--recurse: its whole tree), in name order
// whatever the letter case; backups, temporaries, lock files and hidden
// files are not among them. Patterns are the shell's to expand on Linux
// and the tool's own on Windows (tests/wine/patterns.sh runs them through
// cmd.exe); a name that is neither is read as it is. A file named twice,
// by any name, is one file; folders of several kinds take the run's kind;
// --recurse enters each folder once and links to folders only with
// --follow; --files-from adds the names of a list.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "edited_files.h"
#include "key_table_builder.h"
#include "named_cases.h"
#include "read_csv.h"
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
    // The hidden profile is left out, and said to be.
    const std::string hidden = TestingWindowsBuild() ? "" : "rareduzuver: 1 hidden file left out (--hidden takes it)\n";
    return {
        {"a folder", {"--check", folder}, direct + hidden, 0},
        {"a folder with its separator", {"--check", folder + "/"},
         Ok({folder + "/A.ses", folder + "/b.SES", folder + "/c.ses"}) + hidden, 0},
        {"a folder among names", {"--check", folder + "/branch/z.ses", folder},
         Ok({folder + "/branch/z.ses"}) + direct + hidden, 0},
        {"a whole tree", {"--recurse", "--check", folder}, tree + hidden, 0},
        {"a folder of a table", {"--table", "--diff", folder},
         "\nTable of 3 SES files\n\nFiles are identical\n" + hidden, 0},
        {"hidden files taken with --hidden", {"--hidden", "--check", folder},
         (TestingWindowsBuild() ? "" : Ok({folder + "/.hidden.ses"})) + direct, 0},
        {"the hidden file counted in JSON", {"--json", "--get", "Session Name", folder},
         "{\n  \"schema\": 1,\n" + std::string(TestingWindowsBuild() ? "" : "  \"hiddenLeftOut\": 1,\n") +
             "  \"path\": \"Session Name\",\n  \"values\": [\n" +
             "    {\"file\": \"my profiles" + (TestingWindowsBuild() ? "\\\\" : "/") + "A.ses\", \"value\": \"\"},\n" +
             "    {\"file\": \"my profiles" + (TestingWindowsBuild() ? "\\\\" : "/") + "b.SES\", \"value\": \"\"},\n" +
             "    {\"file\": \"my profiles" + (TestingWindowsBuild() ? "\\\\" : "/") + "c.ses\", \"value\": \"\"}\n  ]\n}\n",
         0},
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

// --- A file named twice ------------------------------------------------

Bytes HostProfile(const std::string& host) {
    return CompleteSessionProfile().Text("Last Used Host Name", host).Build();
}

// a.ses and b.ses; link.ses, a symbolic link to a.ses; hard.ses, a second
// name of b.ses; sub/c.ses.
void WriteNamedTwice(const Sandbox& sandbox) {
    sandbox.Write("a.ses", HostProfile("mvs1"));
    sandbox.Write("b.ses", HostProfile("mvs2"));
    sandbox.MakeFolder("sub");
    sandbox.Write("sub/c.ses", HostProfile("mvs3"));
    const std::filesystem::path folder = sandbox.Folder();
    std::filesystem::create_symlink("a.ses", folder / "link.ses");
    std::filesystem::create_hard_link(folder / "b.ses", folder / "hard.ses");
}

class NamedTwice : public testing::TestWithParam<FolderCase> {};

TEST_P(NamedTwice, IsOneFileWhereItIsFirstNamed) {
    Sandbox sandbox;
    WriteNamedTwice(sandbox);
    ExpectRun(sandbox.Run(GetParam().arguments), GetParam().out, GetParam().status);
}

std::vector<FolderCase> NamedTwiceCases() {
    const std::string host = "Last Used Host Name";
    return {
        {"the same name", {"--check", "a.ses", "a.ses"}, "a.ses: OK\n", 0},
        {"two spellings", {"--get", host, "sub/../b.ses", "a.ses", "./a.ses", "b.ses"},
         "sub/../b.ses: mvs2\na.ses: mvs1\n", 0},
        {"a symbolic link", {"--get", host, "link.ses", "a.ses"}, "link.ses: mvs1\n", 0},
        {"a hard link", {"--get", host, "b.ses", "hard.ses"}, "b.ses: mvs2\n", 0},
        {"a file and its folder", {"--get", host, "b.ses", "."}, "b.ses: mvs2\n." + Sep() + "a.ses: mvs1\n", 0},
        {"a folder whose files were all named", {"--get", host, "sub/c.ses", "sub"}, "sub/c.ses: mvs3\n", 0},
        {"a table of one file", {"--table", "a.ses", "./a.ses"},
         "rareduzuver: --table needs two or more files (see rareduzuver --help)\n", 8},
        // A comparison of two names stays a comparison, with or without
        // options.
        {"a comparison", {"--exit-code", "a.ses", "./a.ses"},
         "\nComparing SES files a.ses : ./a.ses\n\nFiles are identical\n", 0},
    };
}

INSTANTIATE_TEST_SUITE_P(FileArguments, NamedTwice, testing::ValuesIn(NamedTwiceCases()), CaseName());

// The README's fleet table names the baseline and then *.ses, which holds
// it again: one column each, the baseline first.
TEST(FileArguments, TheBaselineAmongTheFleetIsOneColumn) {
    Sandbox sandbox;
    WriteNamedTwice(sandbox);
    ToolRun run = sandbox.Run({"--table", "--diff", "--csv", "b.ses", "a.ses", "b.ses", "hard.ses", "link.ses"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadCsv(sandbox, run), nlohmann::json::parse(R"([["section", "setting", "b.ses", "a.ses"],
        ["General Options", "Last Used Host Name", "mvs2", "mvs1"]])"));
}

// A restore of a file named twice swaps it once.
TEST(FileArguments, ARestoreOfAFileNamedTwiceSwapsItOnce) {
    Sandbox sandbox;
    WriteNamedTwice(sandbox);
    ASSERT_EQ(sandbox.Run({"--set", "Last Used Host Name", "mvs9", "a.ses"}).status, 0);
    const ToolRun run = sandbox.Run({"--restore", "a.ses", "./a.ses"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), HostProfile("mvs1"));
    EXPECT_EQ(ReadBack(sandbox, "a.ses.bak"), HostProfile("mvs9"));
}

// --- Folders of several kinds --------------------------------------------

// share: two alike profiles, a key table and, below, one more profile;
// keyless: profiles only; base.ses beside them.
void WriteShare(const Sandbox& sandbox) {
    sandbox.MakeFolder("share");
    sandbox.MakeFolder("share/deep");
    sandbox.MakeFolder("keyless");
    for (const char* name : {"share/a.ses", "share/c.ses", "share/deep/d.ses", "keyless/e.ses", "base.ses"}) {
        sandbox.Write(name, HostProfile("mvs1"));
    }
    sandbox.Write("share/b.key", KeyTableBuilder().Build());
}

class FolderKinds : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderKinds, TakeTheKindOfTheRun) {
    Sandbox sandbox;
    WriteShare(sandbox);
    ExpectRun(sandbox.Run(GetParam().arguments), GetParam().out, GetParam().status);
}

std::vector<FolderCase> FolderKindCases() {
    const std::string share = "share" + Sep();
    const std::string alike2 = "\nTable of 2 SES files\n\nFiles are identical\n";
    const std::string alike3 = "\nTable of 3 SES files\n\nFiles are identical\n";
    const std::string mixed = "takes files of one kind, and share holds .ses and .key files: choose one with "
                              "--kind ses, key, bar or pad (see rareduzuver --help)\n";
    return {
        {"every kind for a check", {"--check", "share"}, Ok({share + "a.ses", share + "b.key", share + "c.ses"}), 0},
        {"the kind of the first file named", {"--check", "share/b.key", "base.ses", "share"}, Ok({"share/b.key", "base.ses"}), 0},
        {"the kind --kind names", {"--check", "--kind", "KEY", "share"}, Ok({share + "b.key"}), 0},
        {"a table of a folder of two kinds", {"--table", "--diff", "share"}, "rareduzuver: --table " + mixed, 8},
        {"a change of a folder of two kinds", {"--set", "Alarm", "No", "share"}, "rareduzuver: --set " + mixed, 8},
        {"a table with --kind", {"--table", "--diff", "--kind", "ses", "share"}, alike2, 0},
        {"a table after its baseline", {"--table", "--diff", "base.ses", "share"}, alike3, 0},
        {"a whole tree", {"--table", "--diff", "--recurse", "--kind", "ses", "share", "keyless"},
         "\nTable of 4 SES files\n\nFiles are identical\n", 0},
        {"a file of another kind", {"--check", "--kind", "ses", "share/b.key"},
         "rareduzuver: share/b.key is no .ses file (--kind ses)\n", 8},
        {"a folder without the kind", {"--check", "--kind", "key", "keyless"}, "rareduzuver: keyless holds no .key file\n", 8},
        {"an unknown kind", {"--check", "--kind", "exe", "share"}, "rareduzuver: --kind takes ses, key, bar or pad, not exe\n", 8},
        {"a kind given twice", {"--check", "--kind", "ses", "--kind", "key", "share"},
         "rareduzuver: --kind is given twice (see rareduzuver --help)\n", 8},
    };
}

INSTANTIATE_TEST_SUITE_P(FileArguments, FolderKinds, testing::ValuesIn(FolderKindCases()), CaseName());

// --- Links in a tree -------------------------------------------------------

// tree/a.ses; tree/self, a link to tree itself; tree/sub/up, a link to its
// parent; tree/sub/again.ses, a link to tree/a.ses; tree/linked, a link to
// the folder elsewhere beside tree.
void WriteLinkedTree(const Sandbox& sandbox) {
    sandbox.MakeFolder("tree");
    sandbox.MakeFolder("tree/sub");
    sandbox.MakeFolder("elsewhere");
    sandbox.Write("tree/a.ses", HostProfile("mvs1"));
    sandbox.Write("tree/sub/b.ses", HostProfile("mvs2"));
    sandbox.Write("elsewhere/c.ses", HostProfile("mvs3"));
    const std::filesystem::path tree = std::filesystem::path(sandbox.Folder()) / "tree";
    std::filesystem::create_directory_symlink(".", tree / "self");
    std::filesystem::create_directory_symlink("..", tree / "sub" / "up");
    std::filesystem::create_symlink("../a.ses", tree / "sub" / "again.ses");
    std::filesystem::create_directory_symlink("../elsewhere", tree / "linked");
}

class LinkedTree : public testing::TestWithParam<FolderCase> {};

TEST_P(LinkedTree, IsWalkedOnceFolderByFolder) {
    // Wine shows a symbolic link as the file or folder it leads to.
    if (TestingWindowsBuild()) GTEST_SKIP() << "symbolic links are a native test";
    Sandbox sandbox;
    WriteLinkedTree(sandbox);
    ExpectRun(sandbox.Run(GetParam().arguments), GetParam().out, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    FileArguments, LinkedTree,
    testing::ValuesIn(std::vector<FolderCase>{
        {"links to folders left alone", {"--check", "--recurse", "tree"}, Ok({"tree/a.ses", "tree/sub/b.ses"}), 0},
        {"links to folders followed", {"--check", "--recurse", "--follow", "tree"},
         Ok({"tree/a.ses", "tree/linked/c.ses", "tree/sub/b.ses"}), 0},
        {"a link named is followed", {"--check", "--recurse", "tree/linked"}, Ok({"tree/linked/c.ses"}), 0},
        {"a folder below one named", {"--check", "--recurse", "tree", "tree/sub"}, Ok({"tree/a.ses", "tree/sub/b.ses"}), 0},
        {"follow without recurse", {"--check", "--follow", "tree"},
         "rareduzuver: --follow goes with --recurse (see rareduzuver --help)\n", 8},
    }),
    CaseName());

// --- --files-from ------------------------------------------------------------

// The bytes of `text` (ASCII and UTF-8) as UTF-16 with its byte order mark.
std::string Utf16(const std::u16string& text, bool littleEndian) {
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// A name beyond ASCII; the Windows suite names its files through Wine, in
// ASCII (tests/wine/patterns.sh lists one beyond it).
std::string Cafe() { return TestingWindowsBuild() ? "cafe.ses" : "caf\xC3\xA9.ses"; }
std::u16string Cafe16() { return TestingWindowsBuild() ? u"cafe.ses" : u"caf\u00E9.ses"; }

struct ListCase : NamedCase {
    std::string list;  // the bytes of list.txt
    std::vector<std::string> arguments;
    std::string out;
    int status;
};

class FilesFrom : public testing::TestWithParam<ListCase> {};

TEST_P(FilesFrom, NamesOneFileALine) {
    Sandbox sandbox;
    WriteNamedTwice(sandbox);
    sandbox.Write(Cafe(), HostProfile("mvs4"));
    sandbox.Write("list.txt", Bytes(GetParam().list.begin(), GetParam().list.end()));
    ExpectRun(sandbox.Run(GetParam().arguments), GetParam().out, GetParam().status);
}

std::vector<ListCase> ListCases() {
    const std::string host = "Last Used Host Name";
    const std::vector<std::string> get = {"--get", host, "--files-from", "list.txt"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> arguments = get;
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    };
    const std::string abc = "a.ses: mvs1\nsub/c.ses: mvs3\n" + Cafe() + ": mvs4\n";
    return {
        {"UTF-8 lines", "a.ses\nsub/c.ses\n" + Cafe() + "\n", get, abc, 0},
        {"CR LF, a byte order mark and empty lines", "\xEF\xBB\xBF" "a.ses\r\n\r\nsub/c.ses\r\n" + Cafe(), get, abc, 0},
        {"UTF-16 little-endian", Utf16(u"a.ses\r\nsub/c.ses\r\n" + Cafe16() + u"\r\n", true), get, abc, 0},
        {"UTF-16 big-endian", Utf16(u"a.ses\nsub/c.ses\n" + Cafe16(), false), get, abc, 0},
        {"after the names typed", "a.ses\nb.ses\n", with({"b.ses"}), "b.ses: mvs2\na.ses: mvs1\n", 0},
        {"a folder in the list", "sub\n", get, "sub" + Sep() + "c.ses: mvs3\n", 0},
        {"a line that is not UTF-8", "a.ses\ncaf\xE9.ses\n", get,
         "rareduzuver: list.txt: line 2 is not UTF-8 text (save the list as UTF-8 or UTF-16)\n", 8},
        {"half a UTF-16 character", Utf16(u"a.ses", true) + "x", get,
         "rareduzuver: list.txt: the list is not whole UTF-16 text\n", 8},
        {"a list given twice", "a.ses\n", with({"--files-from", "list.txt"}),
         "rareduzuver: --files-from is given twice (see rareduzuver --help)\n", 8},
    };
}

INSTANTIATE_TEST_SUITE_P(FileArguments, FilesFrom, testing::ValuesIn(ListCases()), CaseName());

// "-" reads the list from the standard input, a pipe; the files it names
// are opened as any other, so a FIFO among them is still refused.
TEST(FileArguments, AListFromAPipe) {
    Sandbox sandbox;
    WriteNamedTwice(sandbox);
    ExpectRun(sandbox.Run({"--get", "Last Used Host Name", "--files-from", "-", "a.ses"}, "b.ses\na.ses\n"),
              "a.ses: mvs1\nb.ses: mvs2\n", 0);
    ExpectRun(sandbox.Run({"--table", "--diff", "--files-from", "-"}, "b.ses\r\nsub/c.ses\r\n"),
              "\nTable of 2 SES files\n\n"
              "Setting                         b.ses  sub/c.ses\n"
              "------------------------------  -----  ---------\n"
              "\nGeneral Options ----------------------------------------\n\n"
              "Last Used Host Name:            mvs2   mvs3\n",
              0);
    if (TestingWindowsBuild()) return;
    ASSERT_EQ(mkfifo((sandbox.Folder() + "/fifo.ses").c_str(), 0600), 0);
    ExpectOpenError(sandbox.Run({"--check", "--files-from", "-"}, "fifo.ses\n"), "", "fifo.ses", 95, 0);
}

TEST(FileArguments, AListThatCannotBeReadIsAnOpenError) {
    Sandbox sandbox;
    WriteNamedTwice(sandbox);
    ExpectOpenError(sandbox.Run({"--check", "--files-from", "missing.txt"}), "", "missing.txt", 2, 2);
    ExpectOpenError(sandbox.Run({"--check", "--files-from", "sub"}), "", "sub", 21, 5);
    // A pattern in a list is a name, on every system.
    sandbox.Write("list.txt", Bytes{'*', '.', 's', 'e', 's', '\n'});
    ExpectOpenError(sandbox.Run({"--check", "--files-from", "list.txt"}), "", "*.ses", 2, 123);
}

}  // namespace
