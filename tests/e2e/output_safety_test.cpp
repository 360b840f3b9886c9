// --output FILE never destroys what the run reads, a device, a folder, a
// profile or its backup, nor another run's files, and never hides a change
// that was made: FILE is checked before anything is read, a device or a
// pipe is written as a stream, and a report that cannot be written says
// that the change was made all the same.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "edited_files.h"
#include "named_cases.h"
#include "tool_runner.h"

namespace fs = std::filesystem;

namespace {

// A profile and another, with the JSON listing of the first.
void WriteFiles(const Sandbox& sandbox) {
    sandbox.Write("a.ses", ProfileWithPort(23));
    sandbox.Write("b.ses", ProfileWithPort(24));
    const ToolRun listing = sandbox.Run({"--json", "a.ses"});
    sandbox.Write("doc.json", Bytes(listing.out.begin(), listing.out.end()));
}

// A text as the tool writes it into a file: lines end as on the screen.
Bytes AsWritten(const std::string& text) {
    std::string written;
    for (char c : text) written += c == '\n' && TestingWindowsBuild() ? std::string("\r\n") : std::string(1, c);
    return Bytes(written.begin(), written.end());
}

struct Refused : NamedCase {
    enum Setup { None, Backup, HardLink, Folder, DanglingLink, PreparedBytes, NameList } setup;
    std::string target;
    std::vector<std::string> arguments;
    std::string reason;
};

class OutputOver : public testing::TestWithParam<Refused> {};

TEST_P(OutputOver, IsRefusedBeforeAnythingIsRead) {
    const Refused& c = GetParam();
    if (c.setup == Refused::DanglingLink && TestingWindowsBuild()) GTEST_SKIP() << "Wine has no symbolic links";
    Sandbox sandbox;
    WriteFiles(sandbox);
    switch (c.setup) {
        case Refused::None:
            break;
        case Refused::Backup:
            sandbox.Write("a.ses.bak", ProfileWithPort(22));
            break;
        case Refused::HardLink:
            fs::create_hard_link(Path(sandbox, "a.ses"), Path(sandbox, c.target));
            break;
        case Refused::Folder:
            sandbox.MakeFolder(c.target);
            break;
        case Refused::DanglingLink:
            fs::create_symlink("nowhere.txt", Path(sandbox, c.target));
            break;
        case Refused::PreparedBytes:
            sandbox.Write(c.target, ProfileWithPort(25));
            break;
        case Refused::NameList:
            sandbox.Write(c.target, Bytes{'a', '.', 's', 'e', 's', '\n'});
            break;
    }
    const std::string before = FolderPicture(sandbox);
    std::vector<std::string> arguments = {"--output", c.target};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ExpectRun(sandbox.Run(arguments), "rareduzuver: " + c.target + " " + c.reason + "\n", 8);
    EXPECT_EQ(FolderPicture(sandbox), before);
    if (c.setup == Refused::DanglingLink) {
        EXPECT_TRUE(fs::is_symlink(Path(sandbox, c.target)));
    }
}

const std::string kNamedAsOne =
    "is named as a profile, key table, toolbar or keypad, or a backup of one; --output does not write over one";

INSTANTIATE_TEST_SUITE_P(
    Output, OutputOver,
    testing::Values(
        Refused{"an input named again", Refused::None, "a.ses", {"--table", "a.ses", "b.ses"}, kNamedAsOne},
        Refused{"a backup", Refused::Backup, "a.ses.bak", {"--get", "Last Used Port", "a.ses"}, kNamedAsOne},
        Refused{"a profile the run does not read", Refused::None, "b.ses", {"--get", "Last Used Port", "a.ses"},
                kNamedAsOne},
        Refused{"an input by another name", Refused::HardLink, "report.txt", {"--table", "a.ses", "b.ses"},
                "is a.ses, which this run reads; --output does not write over it"},
        Refused{"the document of a build", Refused::None, "doc.json", {"--build", "doc.json", "new.ses"},
                "is doc.json, which this run reads; --output does not write over it"},
        Refused{"the list of files from", Refused::NameList, "list.txt",
                {"--files-from", "list.txt", "--get", "Last Used Port"},
                "is list.txt, which this run reads; --output does not write over it"},
        Refused{"a folder", Refused::Folder, "out", {"--get", "Last Used Port", "a.ses"},
                "is a folder; --output writes a file"},
        Refused{"a link to no file", Refused::DanglingLink, "gone.txt", {"--get", "Last Used Port", "a.ses"},
                "is a symbolic link to no file; --output does not replace it"},
        Refused{"another run s prepared bytes", Refused::PreparedBytes, ".c.ses.rdz-new-4242-abcdefgh",
                {"--get", "Last Used Port", "a.ses"},
                "is named as a file the tool keeps beside the files it changes; --output does not write over one"}),
    CaseName());

// A device is written as a stream and stays the device it was, even when
// it takes no bytes: a change made is told as made.
TEST(OutputStreams, ADeviceIsWrittenIntoNeverReplaced) {
    if (TestingWindowsBuild() || geteuid() != 0) GTEST_SKIP() << "needs the superuser to make device nodes";
    Sandbox sandbox;
    WriteFiles(sandbox);
    ASSERT_EQ(mknod(Path(sandbox, "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(mknod(Path(sandbox, "full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    ExpectRun(sandbox.Run({"--output", "null", "--get", "Last Used Port", "a.ses"}), "", 0);
    ExpectRun(sandbox.Run({"--output", "full", "--set", "Last Used Port", "1", "a.ses"}),
              "rareduzuver: writing full failed, but the change it was to report was made\nrc=28 msg=" +
                  std::string(std::strerror(ENOSPC)) + "\n",
              8);
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), ProfileWithPort(1));
    EXPECT_EQ(ReadBack(sandbox, "a.ses.bak"), ProfileWithPort(23));
    for (auto [name, minor] : {std::pair{"null", 3u}, std::pair{"full", 7u}}) {
        struct stat status;
        ASSERT_EQ(lstat(Path(sandbox, name).c_str(), &status), 0) << name;
        EXPECT_TRUE(S_ISCHR(status.st_mode)) << name;
        EXPECT_EQ(minor(status.st_rdev), minor) << name;
    }
    EXPECT_EQ(Names(sandbox), (std::vector<std::string>{"a.ses", "a.ses.bak", "b.ses", "doc.json", "full", "null"}));
}

// /dev/stdout in a pipeline is a link to the pipe: the output goes into the
// pipe, and the link stays.
TEST(OutputStreams, ALinkToTheStandardOutputIsWrittenThrough) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "POSIX links";
    Sandbox sandbox;
    WriteFiles(sandbox);
    fs::create_symlink("/proc/self/fd/1", Path(sandbox, "stdout"));
    ExpectRun(sandbox.Run({"--output", "stdout", "--get", "Last Used Port", "a.ses"}), "a.ses: 23\n", 0);
    EXPECT_TRUE(fs::is_symlink(Path(sandbox, "stdout")));
    EXPECT_EQ(fs::read_symlink(Path(sandbox, "stdout")), "/proc/self/fd/1");
}

TEST(OutputStreams, NulOnWindowsTakesTheOutput) {
    if (!TestingWindowsBuild()) GTEST_SKIP() << "NUL is a device on Windows";
    Sandbox sandbox;
    WriteFiles(sandbox);
    const std::string before = FolderPicture(sandbox);
    ExpectRun(sandbox.Run({"--output", "NUL", "--get", "Last Used Port", "a.ses"}), "", 0);
    ExpectRun(sandbox.Run({"--output", "nul.txt", "--table", "a.ses", "b.ses"}), "", 0);
    EXPECT_EQ(FolderPicture(sandbox), before);
}

// The report of a change goes into a file beside the files it changes:
// the change's own clean-up never takes the report's new file for one a
// run left behind.
TEST(OutputFiles, AChangeReportsIntoAFileBesideTheFilesItChanges) {
    Sandbox sandbox;
    WriteFiles(sandbox);
    ExpectRun(sandbox.Run({"--output", "report.txt", "--set", "Last Used Port", "1", "a.ses"}), "", 0);
    EXPECT_EQ(ReadBack(sandbox, "report.txt"), AsWritten(PortChangeText("a.ses.bak", "a.ses", 23, 1)));
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), ProfileWithPort(1));
    EXPECT_EQ(Names(sandbox), (std::vector<std::string>{"a.ses", "a.ses.bak", "b.ses", "doc.json", "report.txt"}));
}

// Nor does a change that another run makes meanwhile in the report's
// folder: a run's files are another's to remove only once it has ended.
TEST(OutputFiles, AChangeLeavesTheOutputOfARunStillGoingAlone) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "the run is paused with SIGSTOP";
    Sandbox sandbox;
    sandbox.Write("files/a.ses", ProfileWithPort(23));
    sandbox.Write("out/b.ses", ProfileWithPort(23));
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "pause:1");
    PausedRun first;
    ASSERT_TRUE(StartPaused(sandbox, {"--output", "out/report.txt", "--set", "Last Used Port", "1", "files/a.ses"},
                            first));
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", std::nullopt);
    ASSERT_EQ(Names(sandbox, "out").size(), 2u);
    ExpectRun(sandbox.Run({"--set", "Last Used Port", "2", "out/b.ses"}), PortChangeText("out/b.ses.bak", "out/b.ses", 23, 2),
              0);
    ExpectRun(FinishPaused(first), "", 0);
    EXPECT_EQ(ReadBack(sandbox, "out/report.txt"), AsWritten(PortChangeText("files/a.ses.bak", "files/a.ses", 23, 1)));
    EXPECT_EQ(Names(sandbox, "out"), (std::vector<std::string>{"b.ses", "b.ses.bak", "report.txt"}));
}

// A report that cannot be written (a full disk) leaves FILE as it was and
// says that the change it was to report was made.
TEST(OutputFiles, AChangeWhoseReportCannotBeWrittenSaysItWasMade) {
    if (TestingWindowsBuild() || geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0) {
        GTEST_SKIP() << "needs the superuser and unshare to mount a small file system";
    }
    Sandbox sandbox;
    WriteFiles(sandbox);
    sandbox.MakeFolder("full");
    ToolRun run = RunThrough(sandbox,
                             {"unshare", "-m", "sh", "-c",
                              "mount -t tmpfs -o size=64k tmpfs full || exit 99\n"
                              "dd if=/dev/zero of=full/filler bs=4k 2>/dev/null\n\"$@\"",
                              "sh"},
                             {"--output", "full/report.txt", "--set", "Last Used Port", "1", "a.ses"});
    if (run.status == 99) GTEST_SKIP() << "a file system cannot be mounted here";
    ExpectRun(run,
              "rareduzuver: writing full/report.txt failed, but the change it was to report was made\nrc=28 msg=" +
                  std::string(std::strerror(ENOSPC)) + "\n",
              8);
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), ProfileWithPort(1));
    EXPECT_EQ(ReadBack(sandbox, "a.ses.bak"), ProfileWithPort(23));
}

}  // namespace
