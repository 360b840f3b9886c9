// --set and --restore as changes that lose nothing: all files or none,
// backups kept through any failure, no lost update between runs, owners,
// modes, attributes and links kept, and nothing left behind by a run that
// was killed. Failures are reached at every step of a change through the
// fault plan of RAREDUZUVER_TEST_FAULT ("fail:N", "fail:N+", "stop:N",
// "pause:N"), not by timed kills.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "edited_files.h"
#include "named_cases.h"
#include "session_builder.h"
#include "tool_runner.h"

namespace fs = std::filesystem;

namespace {

const std::string kNothingChanged = "No file was changed.\n";

Bytes Profile(int port) { return ProfileWithPort(port); }

// p0.ses, p1.ses, ...
std::string ProfileName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%d.ses", i);
    return name;
}

// The text --set prints for one session whose port changes.
std::string PortChange(const std::string& beforeName, const std::string& name, int from, int to) {
    return PortChangeText(beforeName, name, from, to);
}

// Three profiles, each with a backup of an earlier change.
void WriteProfilesWithBackups(Sandbox& sandbox) {
    for (const char* name : {"a.ses", "b.ses", "c.ses"}) {
        sandbox.Write(name, Profile(23));
        sandbox.Write(std::string(name) + ".bak", Profile(24));
    }
}

// The steps a --set of three profiles with backups takes: for each file
// its old copy and its new file made, written and flushed (6 steps), then
// three renames, then three renames of the old copies to the backups.
constexpr int kStepsOfThreeFiles = 3 * 6 + 3 + 3;

// The full disk's code and text: ENOSPC, or ERROR_DISK_FULL on Windows
// (whose text Wine and Windows word differently).
std::string FullDiskCode() { return TestingWindowsBuild() ? "rc=112 msg=" : "rc=28 msg=No space left on device\n"; }

// Up to the third new file's rename, a failure rolls back; after it the
// change is made.
class AFailureBeforeTheLastRename : public testing::TestWithParam<int> {};

TEST_P(AFailureBeforeTheLastRename, LeavesEveryFileAndBackupAsItWas) {
    Sandbox sandbox;
    WriteProfilesWithBackups(sandbox);
    std::string folder = FolderPicture(sandbox);
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "fail:" + std::to_string(GetParam()));
    ToolRun run = sandbox.Run({"--set", "Last Used Port", "1", "a.ses", "b.ses", "c.ses"});
    EXPECT_EQ(run.status, 8) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.find("Comparing"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(FullDiskCode()), std::string::npos) << run.out;
    EXPECT_EQ(FolderPicture(sandbox), folder);
}

INSTANTIATE_TEST_SUITE_P(SetFaults, AFailureBeforeTheLastRename, testing::Range(1, 3 * 6 + 3 + 1),
                         NumberedName{"Step"});

TEST(SetFaults, ARenameThatFailsAfterOthersRollsThemBackAndNamesEachFile) {
    Sandbox sandbox;
    WriteProfilesWithBackups(sandbox);
    std::string folder = FolderPicture(sandbox);
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "fail:" + std::to_string(3 * 6 + 3));
    ToolRun run = sandbox.Run({"--set", "Last Used Port", "1", "a.ses", "b.ses", "c.ses"});
    EXPECT_EQ(run.status, 8);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with("rareduzuver: replacing c.ses failed\n" + FullDiskCode())) << run.out;
    EXPECT_TRUE(run.out.ends_with("Changed: none\nNot changed: a.ses, b.ses, c.ses\n")) << run.out;
    EXPECT_EQ(FolderPicture(sandbox), folder);
}

TEST(SetFaults, ARollbackThatFailsTooSaysWhichFilesChangedAndEndsWithStatus9) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "the fault plan's steps are counted for the POSIX backend";
    Sandbox sandbox;
    WriteProfilesWithBackups(sandbox);
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "fail:" + std::to_string(3 * 6 + 2) + "+");
    ToolRun run = sandbox.Run({"--set", "Last Used Port", "1", "a.ses", "b.ses", "c.ses"});
    EXPECT_EQ(run.status, 9);
    std::string oldBytes = ".a.ses.rdz-old-";
    EXPECT_EQ(run.out.substr(0, 79), "rareduzuver: replacing b.ses failed\nrc=28 msg=No space left on device\n"
                                     "Changed: ");
    EXPECT_NE(run.out.find("Changed: a.ses (its old bytes are in " + oldBytes), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Not changed: b.ses, c.ses\n"), std::string::npos) << run.out;
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), Profile(1));
    EXPECT_EQ(ReadBack(sandbox, "b.ses"), Profile(23));
    EXPECT_EQ(ReadBack(sandbox, "a.ses.bak"), Profile(24));

    // As JSON, each file's result and the same status.
    Sandbox again;
    WriteProfilesWithBackups(again);
    again.SetEnvironment("RAREDUZUVER_TEST_FAULT", "fail:" + std::to_string(3 * 6 + 2) + "+");
    ToolRun json = again.Run({"--json", "--set", "Last Used Port", "1", "a.ses", "b.ses", "c.ses"});
    EXPECT_EQ(json.status, 9);
    nlohmann::json document = nlohmann::json::parse(json.out);
    EXPECT_EQ(document["status"], 9);
    EXPECT_EQ(document["error"], "rareduzuver: replacing b.ses failed\nrc=28 msg=No space left on device\n");
    ASSERT_EQ(document["files"].size(), 3u);
    EXPECT_EQ(document["files"][0]["result"], "changed");
    EXPECT_TRUE(document["files"][0]["oldBytes"].get<std::string>().starts_with(".a.ses.rdz-old-"));
    EXPECT_EQ(document["files"][1], nlohmann::json::parse(R"({"file": "b.ses", "result": "not changed"})"));
    EXPECT_EQ(document["files"][2], nlohmann::json::parse(R"({"file": "c.ses", "result": "not changed"})"));
}

// After the renames, old bytes that NAME.bak cannot take are never lost: a
// numbered backup takes them, and the run says so instead of telling of a
// backup replaced.
TEST(SetBackups, OldBytesTheBackupCannotTakeBecomeANumberedBackup) {
    Sandbox sandbox;
    WriteProfilesWithBackups(sandbox);
    // The first of the backups' renames, a.ses's.
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "fail:" + std::to_string(3 * 6 + 3 + 1));
    ToolRun run = sandbox.Run({"--set", "Last Used Port", "1", "a.ses", "b.ses", "c.ses"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::string replaced = " was replaced (--numbered-backups keeps each one).\n";
    EXPECT_TRUE(run.out.starts_with(PortChange("a.ses.bak.~1~", "a.ses", 23, 1) +
                                    "rareduzuver: a.ses: its old bytes could not become a.ses.bak, so they are kept "
                                    "as a.ses.bak.~1~ (a.ses.bak is as it was)\n" + FullDiskCode()))
        << run.out;
    EXPECT_TRUE(run.out.ends_with(PortChange("b.ses.bak", "b.ses", 23, 1) + "The earlier b.ses.bak" + replaced +
                                  PortChange("c.ses.bak", "c.ses", 23, 1) + "The earlier c.ses.bak" + replaced))
        << run.out;
    EXPECT_EQ(ReadBack(sandbox, "a.ses.bak"), Profile(24));
    EXPECT_EQ(ReadBack(sandbox, "a.ses.bak.~1~"), Profile(23));
    EXPECT_EQ(ReadBack(sandbox, "b.ses.bak"), Profile(23));
    EXPECT_EQ(Names(sandbox), (std::vector<std::string>{"a.ses", "a.ses.bak", "a.ses.bak.~1~", "b.ses", "b.ses.bak",
                                                        "c.ses", "c.ses.bak"}));
}

// When no name takes them, they stay where they were prepared, with the
// mark that makes the next run keep them: a leftover is removed only when
// another file holds its bytes.
TEST(SetBackups, OldBytesNoNameCanTakeAreKeptByTheNextRun) {
    Sandbox sandbox;
    WriteProfilesWithBackups(sandbox);
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "fail:" + std::to_string(3 * 6 + 3 + 1) + "+");
    ToolRun run = sandbox.Run({"--set", "Last Used Port", "1", "a.ses", "b.ses", "c.ses"});
    EXPECT_EQ(run.status, 0);
    for (const char* name : {"a.ses", "b.ses", "c.ses"}) {
        std::string told = std::string("rareduzuver: ") + name + ": changed, but its old bytes could not become " +
                           name + ".bak; they are in ." + name + ".rdz-old-";
        EXPECT_NE(run.out.find(told), std::string::npos) << run.out;
        EXPECT_EQ(ReadBack(sandbox, name), Profile(1)) << name;
    }
    EXPECT_EQ(run.out.find("was replaced"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(", which the next run in this folder keeps as a numbered backup\n" + FullDiskCode()),
              std::string::npos)
        << run.out;
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", std::nullopt);
    ToolRun next = sandbox.Run({"--no-backup", "--set", "Last Used Port", "2", "a.ses", "b.ses", "c.ses"});
    EXPECT_EQ(next.status, 0) << next.out;
    for (const char* name : {"a.ses", "b.ses", "c.ses"}) {
        // "Kept FOLDER/.a.ses.rdz-old-RUN, left behind by a run that ended
        // early, as FOLDER/a.ses.bak.~1~."
        std::size_t at = next.out.find(std::string("/.") + name + ".rdz-old-");
        ASSERT_NE(at, std::string::npos) << next.out;
        std::size_t line = next.out.rfind('\n', at) + 1;
        std::string told = next.out.substr(line, next.out.find('\n', at) - line);
        EXPECT_TRUE(told.starts_with("Kept ")) << next.out;
        EXPECT_TRUE(told.ends_with(std::string(", left behind by a run that ended early, as ") +
                                   told.substr(5, told.find("/.") + 1 - 5) + name + ".bak.~1~."))
            << told;
        EXPECT_EQ(ReadBack(sandbox, std::string(name) + ".bak.~1~"), Profile(23)) << name;
        EXPECT_EQ(ReadBack(sandbox, std::string(name) + ".bak"), Profile(24)) << name;
    }
    EXPECT_EQ(Names(sandbox).size(), 9u);
}

// A run killed at any step leaves every file old or new, whole; the next
// run removes what it left and says so.
class ARunKilledAtAStep : public testing::TestWithParam<int> {};

TEST_P(ARunKilledAtAStep, LeavesEachFileOldOrNewAndTheNextRunCleansUp) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "the fault plan's steps are counted for the POSIX backend";
    const int step = GetParam();
    Sandbox sandbox;
    WriteProfilesWithBackups(sandbox);
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "stop:" + std::to_string(step));
    ToolRun killed = sandbox.Run({"--set", "Last Used Port", "1", "a.ses", "b.ses", "c.ses"});
    EXPECT_EQ(killed.signal, SIGKILL);
    for (const char* name : {"a.ses", "b.ses", "c.ses"}) {
        Bytes now = ReadBack(sandbox, name);
        EXPECT_TRUE(now == Profile(23) || now == Profile(1)) << name;
        Bytes backup = ReadBack(sandbox, std::string(name) + ".bak");
        EXPECT_TRUE(backup == Profile(24) || backup == Profile(23)) << name;
    }
    bool leftSomething = Names(sandbox).size() > 6;
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", std::nullopt);
    ToolRun next = sandbox.Run({"--set", "Last Used Port", "2", "a.ses", "b.ses", "c.ses"});
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_EQ(next.out.find(", left behind by a run that ended early") != std::string::npos, leftSomething)
        << next.out;
    // Killed after a file's rename (steps 19 to 21), before its backup
    // (steps 22 to 24): its old bytes, found nowhere else, are kept as
    // a numbered backup.
    const int renamed = std::clamp(step - 19, 0, 3);
    const int backedUp = std::clamp(step - 22, 0, 3);
    std::vector<std::string> expected;
    int k = 0;
    for (const char* name : {"a.ses", "b.ses", "c.ses"}) {
        EXPECT_EQ(ReadBack(sandbox, name), Profile(2)) << name;
        expected.insert(expected.end(), {name, std::string(name) + ".bak"});
        if (k < renamed && k >= backedUp) {
            expected.push_back(std::string(name) + ".bak.~1~");
            EXPECT_EQ(ReadBack(sandbox, std::string(name) + ".bak.~1~"), Profile(23)) << name;
        }
        ++k;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(sandbox), expected);
}

INSTANTIATE_TEST_SUITE_P(SetFaults, ARunKilledAtAStep, testing::Range(1, kStepsOfThreeFiles + 1),
                         NumberedName{"Step"});

// A real full disk: a small file system of its own, filled up but for 20
// KiB, room for the new files of one profile and not of three.
TEST(SetFaults, AFullDiskChangesNoFileAndKeepsEveryBackup) {
    if (TestingWindowsBuild() || geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0) {
        GTEST_SKIP() << "needs the superuser and unshare to mount a small file system";
    }
    Sandbox sandbox;
    sandbox.MakeFolder("full");
    sandbox.MakeFolder("files");
    for (const char* name : {"a.ses", "b.ses", "c.ses"}) {
        sandbox.Write(std::string("files/") + name, Profile(23));
        sandbox.Write(std::string("files/") + name + ".bak", Profile(24));
    }
    const std::string script =
        "mount -t tmpfs -o size=256k tmpfs full || exit 99\n"
        "cp files/* full/ && cd full || exit 99\n"
        "dd if=/dev/zero of=../full/.filler bs=4k 2>/dev/null; truncate -s -20k .filler\n"
        "before=$(ls -A | sort; sha256sum *.ses *.bak)\n"
        "\"$@\"; echo \"status $?\"\n"
        "after=$(ls -A | sort; sha256sum *.ses *.bak)\n"
        "[ \"$before\" = \"$after\" ] && echo 'folder as it was' || echo \"$after\"\n";
    ToolRun run = RunThrough(sandbox, {"unshare", "-m", "sh", "-c", script, "sh"},
                             {"--set", "Last Used Port", "1", "a.ses", "b.ses", "c.ses"});
    EXPECT_EQ(run.status, 0);
    // Which file meets the full disk depends on the file system's own
    // accounting; the code is the full disk's.
    EXPECT_TRUE(run.out.starts_with("rareduzuver: ")) << run.out;
    EXPECT_NE(run.out.find(": a file beside it cannot be "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nrc=28 msg="), std::string::npos) << run.out;
    EXPECT_TRUE(run.out.ends_with(kNothingChanged + "status 8\nfolder as it was\n")) << run.out;
}

// kill -9 at moments that fall anywhere in the run, 2.5 ms apart from one
// round to the next: each file old or new, and after the next run nothing
// left behind.
class KilledAtAMoment : public testing::TestWithParam<int> {};

TEST_P(KilledAtAMoment, EachFileIsOldOrNew) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "POSIX signals";
    const int round = GetParam();
    Sandbox sandbox;
    std::vector<std::string> arguments = {"--set", "Last Used Port", "1"};
    for (int i = 0; i < 20; ++i) {
        sandbox.Write(ProfileName(i), Profile(23));
        arguments.push_back(ProfileName(i));
    }
    int input = -1, output = -1;
    int process = sandbox.Start(ToolWords(), arguments, &input, &output);
    usleep(static_cast<useconds_t>(round * 2500));
    kill(process, SIGKILL);
    close(input);
    close(output);
    int status = 0;
    waitpid(process, &status, 0);
    for (int i = 0; i < 20; ++i) {
        Bytes now = ReadBack(sandbox, ProfileName(i));
        EXPECT_TRUE(now == Profile(23) || now == Profile(1)) << i;
    }
    ToolRun next = sandbox.Run({"--no-backup", "--set", "Last Used Port", "2", "p0.ses"});
    EXPECT_EQ(next.status, 0) << next.out;
    for (const std::string& name : Names(sandbox)) {
        EXPECT_TRUE(name.ends_with(".ses") || name.ends_with(".ses.bak") || name.ends_with(".ses.bak.~1~"))
            << name;
    }
}

INSTANTIATE_TEST_SUITE_P(SetFaults, KilledAtAMoment, testing::Range(0, 8), NumberedName{"Round"});

struct NotAFile : NamedCase {
    const char* name;
};

class NotAFileAmongProfiles : public testing::TestWithParam<NotAFile> {};

TEST_P(NotAFileAmongProfiles, IsRefusedAndNothingWaitsForIt) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "POSIX pipes and devices";
    const char* name = GetParam().name;
    Sandbox sandbox;
    sandbox.Write("a.ses", Profile(23));
    ASSERT_EQ(mkfifo(Path(sandbox, "pipe.ses").c_str(), 0666), 0);
    fs::create_symlink("/dev/zero", Path(sandbox, "zero.ses"));
    ExpectRun(sandbox.Run({"--set", "Last Used Port", "1", "a.ses", name}),
              std::string("Error opening file ") + name + "\nrc=" + std::to_string(ENOTSUP) + " msg=" + std::strerror(ENOTSUP) + "\n" +
                  kNothingChanged,
              8);
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), Profile(23));
    EXPECT_EQ(Names(sandbox), (std::vector<std::string>{"a.ses", "pipe.ses", "zero.ses"}));
}

INSTANTIATE_TEST_SUITE_P(SetFiles, NotAFileAmongProfiles,
                         testing::Values(NotAFile{"a pipe", "pipe.ses"}, NotAFile{"a device", "zero.ses"}),
                         CaseName());

TEST(SetFaults, AClosedOutputDoesNotStopTheChangeHalfway) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "a closed pipe ends a POSIX process";
    Sandbox sandbox;
    std::vector<std::string> arguments = {"--set", "Last Used Port", "1"};
    for (int i = 0; i < 40; ++i) {
        std::string name = ProfileName(i);
        sandbox.Write(name, Profile(23));
        arguments.push_back(name);
    }
    // The output's reader is gone before the tool writes a byte.
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "pause:1");
    int input = -1, output = -1;
    std::vector<std::string> words = ToolWords();
    int process = sandbox.Start(words, arguments, &input, &output);
    int status = 0;
    ASSERT_EQ(waitpid(process, &status, WUNTRACED), process);
    ASSERT_TRUE(WIFSTOPPED(status));
    close(output);
    close(input);
    kill(process, SIGCONT);
    ASSERT_EQ(waitpid(process, &status, 0), process);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 8);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(ReadBack(sandbox, ProfileName(i)), Profile(1)) << i;
    EXPECT_EQ(Names(sandbox).size(), 80u);
}

TEST(SetConcurrency, AFileAnotherProgramChangedAfterTheReadIsLeftAsItWrote) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "the run is paused with SIGSTOP";
    Sandbox sandbox;
    for (const char* name : {"a.ses", "b.ses"}) sandbox.Write(name, Profile(23));
    // Paused before the last flush of what it prepared, after both files
    // were read.
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "pause:" + std::to_string(2 * 6));
    PausedRun paused;
    ASSERT_TRUE(StartPaused(sandbox, {"--set", "Last Used Port", "1", "a.ses", "b.ses"}, paused));
    sandbox.Write("b.ses", Profile(99));
    ExpectRun(FinishPaused(paused),
              "rareduzuver: b.ses: another program changed it since this run read it; it is left as that program "
              "wrote it\n" + kNothingChanged,
              8);
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), Profile(23));
    EXPECT_EQ(ReadBack(sandbox, "b.ses"), Profile(99));
    EXPECT_EQ(Names(sandbox), (std::vector<std::string>{"a.ses", "b.ses"}));
}

TEST(SetConcurrency, ARunWaitsForAnotherRunsFolderThenRefuses) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "the folder is held with flock";
    Sandbox sandbox;
    sandbox.Write("a.ses", Profile(23));
    std::string folder = FolderPicture(sandbox);
    int held = open(sandbox.Folder().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::string canonical = fs::canonical(sandbox.Folder()).string();
    ExpectRun(sandbox.Run({"--wait", "0", "--set", "Last Used Port", "1", "a.ses"}),
              "rareduzuver: " + canonical +
                  ": another run of the tool is changing files in this folder (waited 0 seconds; --wait SECONDS "
                  "waits longer)\n" + kNothingChanged,
              8);
    EXPECT_EQ(FolderPicture(sandbox), folder);
    close(held);
    ExpectRun(sandbox.Run({"--wait", "0", "--set", "Last Used Port", "1", "a.ses"}),
              PortChange("a.ses.bak", "a.ses", 23, 1), 0);
}

// Eight runs at once on the same files, each changing a setting of its own:
// every change is kept.
TEST(SetConcurrency, RunsAtOnceOnTheSameFilesLoseNoChange) {
    Sandbox sandbox;
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) {
        names.push_back(ProfileName(i));
        sandbox.Write(names.back(), FullSessionProfile().Build());
    }
    const std::vector<std::pair<std::string, std::string>> settings = {
        {"Last Used Port", "1"}, {"Brightness", "7"},           {"Show Tool Bar", "No"},
        {"Session Name", "x"},   {"Ask Before Closing", "Yes"}, {"Last Used Host Name", "h.example"},
        {"Window Title", "t"},   {"Status Line", "s"}};
    std::vector<std::future<ToolRun>> runs;
    for (const auto& [path, value] : settings) {
        std::vector<std::string> arguments = {"--wait", "300", "--no-backup", "--set", path, value};
        arguments.insert(arguments.end(), names.begin(), names.end());
        runs.push_back(std::async(std::launch::async, [&sandbox, arguments] { return sandbox.Run(arguments); }));
    }
    for (auto& run : runs) {
        ToolRun done = run.get();
        EXPECT_EQ(done.status, 0) << done.out;
        EXPECT_EQ(done.err, "");
    }
    for (const auto& [path, value] : settings) {
        std::vector<std::string> arguments = {"--get", path};
        arguments.insert(arguments.end(), names.begin(), names.end());
        ToolRun got = sandbox.Run(arguments);
        std::string expected;
        for (const std::string& name : names) expected += name + ": " + value + "\n";
        EXPECT_EQ(got.out, expected) << path;
    }
}

TEST(SetOwnership, TheNewFileAndItsBackupKeepOwnerModeAndExtendedAttributes) {
    if (TestingWindowsBuild() || geteuid() != 0) GTEST_SKIP() << "needs POSIX owners and the superuser to give them";
    Sandbox sandbox;
    sandbox.Write("a.ses", Profile(23));
    std::string path = Path(sandbox, "a.ses");
    ASSERT_EQ(chown(path.c_str(), 1234, 2345), 0);
    ASSERT_EQ(chmod(path.c_str(), 02640), 0);
    if (setxattr(path.c_str(), "user.owner-note", "kept", 4, 0) != 0) GTEST_SKIP() << "no user attributes here";
    ExpectRun(sandbox.Run({"--set", "Last Used Port", "1", "a.ses"}), PortChange("a.ses.bak", "a.ses", 23, 1), 0);
    for (const char* name : {"a.ses", "a.ses.bak"}) {
        struct stat status;
        ASSERT_EQ(stat(Path(sandbox, name).c_str(), &status), 0) << name;
        EXPECT_EQ(status.st_uid, 1234u) << name;
        EXPECT_EQ(status.st_gid, 2345u) << name;
        EXPECT_EQ(status.st_mode & 07777, 02640u) << name;
        char value[16] = {};
        EXPECT_EQ(getxattr(Path(sandbox, name).c_str(), "user.owner-note", value, sizeof value), 4) << name;
        EXPECT_STREQ(value, "kept") << name;
    }
}

// What root would ignore, run as an ordinary user: a file it may write but
// does not own (a new file would be its own), a folder it may not write.
struct OrdinaryUserCase : NamedCase {
    std::string file;
    std::string refusal;
};

class AsAnOrdinaryUser : public testing::TestWithParam<OrdinaryUserCase> {};

TEST_P(AsAnOrdinaryUser, WhatCannotBeKeptIsRefusedBeforeAnyFileChanges) {
    if (TestingWindowsBuild() || !CanRunAsOrdinaryUser()) GTEST_SKIP() << "needs root and setpriv";
    const OrdinaryUserCase& c = GetParam();
    Sandbox sandbox;
    ASSERT_EQ(chmod(sandbox.Folder().c_str(), 0777), 0);
    std::string reach = "setpriv --reuid=65534 --regid=65534 --clear-groups test -w '" + sandbox.Folder() + "'";
    if (std::system(reach.c_str()) != 0) GTEST_SKIP() << "an ordinary user cannot reach " << sandbox.Folder();
    sandbox.MakeFolder("mine");
    sandbox.MakeFolder("shut");
    sandbox.Write("mine/a.ses", Profile(23));
    sandbox.Write("mine/b.ses", Profile(23));
    sandbox.Write("shut/c.ses", Profile(23));
    for (const char* name : {"mine", "mine/a.ses", "shut", "shut/c.ses"}) {
        ASSERT_EQ(chown(Path(sandbox, name).c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(Path(sandbox, "mine/b.ses").c_str(), 0666), 0);  // root's, writable by all
    ASSERT_EQ(chmod(Path(sandbox, "shut").c_str(), 0555), 0);
    ToolRun run = RunThrough(sandbox, kOrdinaryUser, {"--set", "Last Used Port", "1", "mine/a.ses", c.file});
    EXPECT_EQ(run.out, c.refusal + kNothingChanged);
    EXPECT_EQ(run.status, 8);
    EXPECT_EQ(ReadBack(sandbox, "mine/a.ses"), Profile(23));
    EXPECT_EQ(ReadBack(sandbox, c.file), Profile(23));
    EXPECT_EQ(Names(sandbox, "mine"), (std::vector<std::string>{"a.ses", "b.ses"}));
}

std::vector<OrdinaryUserCase> OrdinaryUserCases() {
    return {
        {"a file of another owner", "mine/b.ses",
         "rareduzuver: mine/b.ses: a new file cannot keep its owner and group (user 0, group 0)\nrc=1 msg=" +
             std::string(std::strerror(EPERM)) + "\n"},
        {"a folder the user may not write", "shut/c.ses",
         "rareduzuver: shut/c.ses: a file beside it cannot be made\nrc=13 msg=" + std::string(std::strerror(EACCES)) +
             "\n"},
    };
}

INSTANTIATE_TEST_SUITE_P(SetOwnership, AsAnOrdinaryUser, testing::ValuesIn(OrdinaryUserCases()), CaseName());

TEST(SetLinks, ASymbolicLinkIsWrittenThroughAndStaysALink) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "POSIX links";
    Sandbox sandbox;
    sandbox.MakeFolder("real");
    sandbox.Write("real/office.ses", Profile(23));
    fs::create_symlink("real/office.ses", Path(sandbox, "office.ses"));
    std::string target = fs::canonical(Path(sandbox, "real/office.ses")).string();
    ExpectRun(sandbox.Run({"--set", "Last Used Port", "1", "office.ses"}),
              PortChange(target + ".bak", "office.ses", 23, 1), 0);
    EXPECT_TRUE(fs::is_symlink(Path(sandbox, "office.ses")));
    EXPECT_EQ(ReadBack(sandbox, "real/office.ses"), Profile(1));
    EXPECT_EQ(ReadBack(sandbox, "real/office.ses.bak"), Profile(23));
    EXPECT_EQ(Names(sandbox), (std::vector<std::string>{"office.ses", "real"}));
}

TEST(SetLinks, AFileWithHardLinksIsRefusedUnlessWrittenInPlace) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "POSIX links";
    Sandbox sandbox;
    sandbox.Write("a.ses", Profile(23));
    fs::create_hard_link(Path(sandbox, "a.ses"), Path(sandbox, "b.ses"));
    std::string folder = FolderPicture(sandbox);
    ExpectRun(sandbox.Run({"--set", "Last Used Port", "1", "a.ses"}),
              "rareduzuver: a.ses: the file has 2 names (hard links), which a new file would part (--in-place writes "
              "into the file itself)\n" + kNothingChanged,
              8);
    EXPECT_EQ(FolderPicture(sandbox), folder);
    ExpectRun(sandbox.Run({"--in-place", "--set", "Last Used Port", "1", "a.ses"}),
              PortChange("a.ses.bak", "a.ses", 23, 1), 0);
    EXPECT_EQ(fs::hard_link_count(Path(sandbox, "a.ses")), 2u);
    EXPECT_EQ(ReadBack(sandbox, "b.ses"), Profile(1));
    EXPECT_EQ(ReadBack(sandbox, "a.ses.bak"), Profile(23));
}

// In place, a failure after the first file was written writes its old bytes
// back, at their old length: a short file the change made longer is cut
// back.
TEST(SetLinks, InPlaceAFailureWritesTheOldBytesBack) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "POSIX links; the fault plan's steps are counted for POSIX";
    Sandbox sandbox;
    Bytes shortProfile = Profile(23);
    shortProfile.resize(64);
    sandbox.Write("a.ses", shortProfile);
    fs::create_hard_link(Path(sandbox, "a.ses"), Path(sandbox, "b.ses"));
    sandbox.Write("c.ses", Profile(23));
    std::string folder = FolderPicture(sandbox);
    // Two files prepared (12 steps), a.ses written in place (3), then the
    // write into c.ses fails.
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "fail:16");
    ToolRun run = sandbox.Run({"--in-place", "--set", "Last Used Port", "1", "a.ses", "c.ses"});
    EXPECT_EQ(run.status, 8);
    EXPECT_TRUE(run.out.ends_with("Changed: none\nNot changed: a.ses, c.ses\n")) << run.out;
    EXPECT_EQ(FolderPicture(sandbox), folder);
    EXPECT_EQ(fs::hard_link_count(Path(sandbox, "a.ses")), 2u);
}

TEST(SetFiles, TheSameFileNamedTwiceChangesOnceAndItsBackupIsTheOriginal) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "./ names";
    Sandbox sandbox;
    sandbox.Write("a.ses", Profile(23));
    ExpectRun(sandbox.Run({"--set", "Last Used Port", "1", "a.ses", "./a.ses"}),
              PortChange("a.ses.bak", "a.ses", 23, 1), 0);
    EXPECT_EQ(ReadBack(sandbox, "a.ses.bak"), Profile(23));
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), Profile(1));
}

// On POSIX a backslash is a character of a name like any other: the file
// is changed, restored and rebuilt where it is, and no other file is.
TEST(SetFiles, ANameHoldingABackslashIsOneFileOnPosix) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "a backslash separates folders on Windows";
    Sandbox sandbox;
    sandbox.Write("a\\b.ses", Profile(23));
    sandbox.Write("b.ses", Profile(5));
    ExpectRun(sandbox.Run({"--set", "Last Used Port", "1", "a\\b.ses"}), PortChange("a\\b.ses.bak", "a\\b.ses", 23, 1),
              0);
    EXPECT_EQ(ReadBack(sandbox, "a\\b.ses"), Profile(1));
    EXPECT_EQ(ReadBack(sandbox, "a\\b.ses.bak"), Profile(23));
    ASSERT_EQ(sandbox.Run({"--restore", "a\\b.ses"}).status, 0);
    EXPECT_EQ(ReadBack(sandbox, "a\\b.ses"), Profile(23));
    ToolRun listing = sandbox.Run({"--json", "b.ses"});
    sandbox.Write("a.json", Bytes(listing.out.begin(), listing.out.end()));
    ASSERT_EQ(sandbox.Run({"--build", "a.json", "a\\b.ses"}).status, 0);
    EXPECT_EQ(ReadBack(sandbox, "a\\b.ses"), Profile(5));
    EXPECT_EQ(ReadBack(sandbox, "b.ses"), Profile(5));
    EXPECT_EQ(Names(sandbox), (std::vector<std::string>{"a.json", "a\\b.ses", "a\\b.ses.bak", "b.ses"}));
}

// On Windows "Z:a.ses" names a.ses in the current folder of drive Z:
// (where Wine has the sandbox): the change is made there, beside it.
TEST(SetFiles, ADriveRelativeNameIsChangedInItsDrivesCurrentFolder) {
    if (!TestingWindowsBuild()) GTEST_SKIP() << "drives are Windows's";
    Sandbox sandbox;
    sandbox.Write("a.ses", Profile(23));
    ExpectRun(sandbox.Run({"--set", "Last Used Port", "1", "Z:a.ses"}), PortChange("Z:a.ses.bak", "Z:a.ses", 23, 1),
              0);
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), Profile(1));
    EXPECT_EQ(ReadBack(sandbox, "a.ses.bak"), Profile(23));
    EXPECT_EQ(Names(sandbox), (std::vector<std::string>{"a.ses", "a.ses.bak"}));
}

// A name whose backup would be longer than the file system takes (the
// files prepared beside it shorten their names to fit).
TEST(SetFiles, ANameTooLongForTheFileBesideItChangesNoFile) {
    Sandbox sandbox;
    std::string longName = std::string(248, 'n') + ".ses";
    sandbox.Write("a.ses", Profile(23));
    sandbox.Write(longName, Profile(23));
    std::string folder = FolderPicture(sandbox);
    ToolRun run = sandbox.Run({"--set", "Last Used Port", "1", "a.ses", longName});
    EXPECT_EQ(run.status, 8);
    EXPECT_EQ(run.out.substr(0, 13 + longName.size()), "rareduzuver: " + longName);
    EXPECT_EQ(run.out.substr(run.out.size() - kNothingChanged.size()), kNothingChanged);
    EXPECT_EQ(FolderPicture(sandbox), folder);
}

TEST(SetBackups, NumberedBackupsKeepEveryEarlierStateAndTheDefaultSaysWhatItReplaced) {
    Sandbox sandbox;
    sandbox.Write("a.ses", Profile(23));
    ExpectRun(sandbox.Run({"--numbered-backups", "--set", "Last Used Port", "1", "a.ses"}),
              PortChange("a.ses.bak", "a.ses", 23, 1), 0);
    ExpectRun(sandbox.Run({"--numbered-backups", "--set", "Last Used Port", "2", "a.ses"}),
              PortChange("a.ses.bak", "a.ses", 1, 2) + "The earlier a.ses.bak is kept as a.ses.bak.~1~.\n", 0);
    ExpectRun(sandbox.Run({"--numbered-backups", "--set", "Last Used Port", "3", "a.ses"}),
              PortChange("a.ses.bak", "a.ses", 2, 3) + "The earlier a.ses.bak is kept as a.ses.bak.~2~.\n", 0);
    EXPECT_EQ(ReadBack(sandbox, "a.ses.bak.~1~"), Profile(23));
    EXPECT_EQ(ReadBack(sandbox, "a.ses.bak.~2~"), Profile(1));
    EXPECT_EQ(ReadBack(sandbox, "a.ses.bak"), Profile(2));
    ExpectRun(sandbox.Run({"--set", "Last Used Port", "4", "a.ses"}),
              PortChange("a.ses.bak", "a.ses", 3, 4) +
                  "The earlier a.ses.bak was replaced (--numbered-backups keeps each one).\n",
              0);
    EXPECT_EQ(ReadBack(sandbox, "a.ses.bak"), Profile(3));
}

TEST(SetBackups, RestoreSwapsAFileWithItsBackupAndASecondRestoreUndoesIt) {
    Sandbox sandbox;
    sandbox.Write("a.ses", Profile(1));
    sandbox.Write("a.ses.bak", Profile(23));
    std::string folder = FolderPicture(sandbox);
    ExpectRun(sandbox.Run({"--dry-run", "--restore", "a.ses"}),
              PortChange("a.ses.bak", "a.ses", 1, 23) + "\nDry run: no file was written.\n", 0);
    EXPECT_EQ(FolderPicture(sandbox), folder);
    ExpectRun(sandbox.Run({"--restore", "a.ses"}), PortChange("a.ses.bak", "a.ses", 1, 23), 0);
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), Profile(23));
    EXPECT_EQ(ReadBack(sandbox, "a.ses.bak"), Profile(1));
    ExpectRun(sandbox.Run({"--restore", "a.ses"}), PortChange("a.ses.bak", "a.ses", 23, 1), 0);
    EXPECT_EQ(FolderPicture(sandbox), folder);
    sandbox.Write("b.ses", Profile(5));
    // The system's text differs between Linux and Windows; the code is 2 on both.
    ToolRun missing = sandbox.Run({"--restore", "a.ses", "b.ses"});
    EXPECT_EQ(missing.status, 8);
    EXPECT_TRUE(missing.out.starts_with("Error opening file b.ses.bak\nrc=2 msg=")) << missing.out;
    EXPECT_TRUE(missing.out.ends_with(kNothingChanged)) << missing.out;
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), Profile(1));
}

// A restore prepares the file's new bytes and its old ones, which become the
// backup: the backup keeps its own mode, and one another program changed
// since the run read it is left as that program wrote it.
TEST(SetBackups, RestoreKeepsTheBackupsModeAndRefusesABackupChangedSinceItWasRead) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "POSIX modes; the run is paused with SIGSTOP";
    Sandbox sandbox;
    sandbox.Write("a.ses", Profile(1));
    sandbox.Write("a.ses.bak", Profile(23));
    ASSERT_EQ(chmod(Path(sandbox, "a.ses").c_str(), 0600), 0);
    ASSERT_EQ(chmod(Path(sandbox, "a.ses.bak").c_str(), 0644), 0);
    ExpectRun(sandbox.Run({"--restore", "a.ses"}), PortChange("a.ses.bak", "a.ses", 1, 23), 0);
    for (const auto& [name, mode] : {std::pair{"a.ses", 0600u}, std::pair{"a.ses.bak", 0644u}}) {
        struct stat status;
        ASSERT_EQ(stat(Path(sandbox, name).c_str(), &status), 0) << name;
        EXPECT_EQ(status.st_mode & 07777, mode) << name;
    }
    // Paused before the last flush of what it prepared, after both files
    // were read.
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "pause:6");
    PausedRun paused;
    ASSERT_TRUE(StartPaused(sandbox, {"--restore", "a.ses"}, paused));
    sandbox.Write("a.ses.bak", Profile(99));
    ExpectRun(FinishPaused(paused),
              "rareduzuver: a.ses.bak: another program changed it since this run read it; it is left as that "
              "program wrote it\n" + kNothingChanged,
              8);
    EXPECT_EQ(ReadBack(sandbox, "a.ses"), Profile(23));
    EXPECT_EQ(ReadBack(sandbox, "a.ses.bak"), Profile(99));
    EXPECT_EQ(Names(sandbox), (std::vector<std::string>{"a.ses", "a.ses.bak"}));
}

// After options a backup is read as the kind of the file it backs up; the
// plain two-file command line stays as it always was.
struct BackupRun : NamedCase {
    std::vector<std::string> arguments;
    std::string out;
    int status;
};

class Backups : public testing::TestWithParam<BackupRun> {};

TEST_P(Backups, AreReadAsTheKindOfTheirFileAfterOptions) {
    Sandbox sandbox;
    sandbox.Write("a.ses", Profile(1));
    sandbox.Write("a.ses.bak", Profile(23));
    sandbox.Write("a.ses.bak.~2~", Profile(24));
    sandbox.Write("a.ses.old", Profile(23));
    ExpectRun(sandbox.Run(GetParam().arguments), GetParam().out, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    SetBackups, Backups,
    testing::Values(
        BackupRun{"a comparison with its backup",
                  {"--exit-code", "a.ses", "a.ses.bak"},
                  "\nComparing SES files a.ses : a.ses.bak\n"
                  "\nGeneral Options ----------------------------------------\n\n"
                  "Last Used Port:                1 : 23\n",
                  1},
        BackupRun{"values of backups", {"--get", "Last Used Port", "a.ses.bak", "a.ses.bak.~2~"},
                  "a.ses.bak: 23\na.ses.bak.~2~: 24\n", 0},
        BackupRun{"the plain comparison", {"a.ses", "a.ses.bak"},
                  "When comparing files, both need to be the same type\n", 8},
        BackupRun{"a comparison with a file that is no backup", {"--exit-code", "a.ses", "a.ses.old"},
                  "When comparing files, both need to be the same type\n", 8},
        BackupRun{"the value of a file that is no backup", {"--get", "Last Used Port", "a.ses.old"},
                  "rareduzuver: a.ses.old: the tool reads SES, KEY, BAR and PAD files\n", 8}),
    CaseName());

TEST(SetJson, EachFileHasItsResultAndTheStatusTellsTheWhole) {
    // (A failed rollback as JSON is checked with the faults that make it.)
    Sandbox sandbox;
    sandbox.Write("a.ses", Profile(23));
    sandbox.Write("b.ses", Profile(1));
    ToolRun run = sandbox.Run({"--json", "--set", "Last Used Port", "1", "a.ses", "b.ses"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    nlohmann::json document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document, nlohmann::json::parse(R"({"schema": 1, "kind": "set", "dryRun": false, "files": [
        {"file": "a.ses", "result": "changed", "backup": "a.ses.bak",
         "changes": [{"path": "Last Used Port", "before": "23", "after": "1"}]},
        {"file": "b.ses", "result": "unchanged", "backup": null, "changes": []}], "status": 0})"));
    sandbox.Write("a.ses", Bytes{'x'});
    ToolRun refused = sandbox.Run({"--json", "--set", "Last Used Port", "2", "a.ses", "b.ses"});
    EXPECT_EQ(refused.status, 8);
    EXPECT_EQ(nlohmann::json::parse(refused.out)["status"], 8);
}

struct ChangeOption : NamedCase {
    std::vector<std::string> arguments;
    std::string out;
};

class ChangeOptions : public testing::TestWithParam<ChangeOption> {};

TEST_P(ChangeOptions, AreRefusedWithoutAChange) {
    Sandbox sandbox;
    sandbox.Write("a.ses", Profile(23));
    std::string folder = FolderPicture(sandbox);
    ExpectRun(sandbox.Run(GetParam().arguments), GetParam().out, 8);
    EXPECT_EQ(FolderPicture(sandbox), folder);
}

const std::string kInPlace = "rareduzuver: --in-place goes with --set (see rareduzuver --help)\n";
const std::string kNumbered = "rareduzuver: --numbered-backups goes with --set (see rareduzuver --help)\n";
const std::string kSeconds = "rareduzuver: --wait takes a whole number of seconds from 0 to 86400\n";

INSTANTIATE_TEST_SUITE_P(
    SetOptions, ChangeOptions,
    testing::Values(
        ChangeOption{"in place with a listing", {"--in-place", "a.ses"}, kInPlace},
        ChangeOption{"numbered backups with values", {"--numbered-backups", "--get", "Brightness", "a.ses"},
                     kNumbered},
        ChangeOption{"in place with a restore", {"--in-place", "--restore", "a.ses"}, kInPlace},
        ChangeOption{"a wait below 0", {"--wait", "-1", "--set", "Brightness", "1", "a.ses"}, kSeconds},
        ChangeOption{"a wait over a day", {"--wait", "86401", "--set", "Brightness", "1", "a.ses"}, kSeconds},
        ChangeOption{"an empty wait", {"--wait", "", "--set", "Brightness", "1", "a.ses"}, kSeconds},
        ChangeOption{"a restore of no file", {"--restore"},
                     "rareduzuver: --restore needs one or more files (see rareduzuver --help)\n"}),
    CaseName());

// Memory that does not grow with the number of files: 600 profiles cost
// what a few do (a run that kept each file's 100000-byte image would need
// 58 MiB).
TEST(SetMemory, ManyFilesAreReadOneAtATime) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "the children's peak memory is measured with getrusage";
    if (TestingSanitizedBuild()) GTEST_SKIP() << "the sanitizers' own memory is not the tool's";
    Sandbox sandbox;
    std::vector<std::string> names;
    Bytes profile = Profile(23);
    for (int i = 0; i < 600; ++i) {
        names.push_back(ProfileName(i));
        sandbox.Write(names.back(), profile);
    }
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--get", "Last Used Port"}, {"--check"}, {"--dry-run", "--set", "Last Used Port", "1"}}) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), names.begin(), names.end());
        ToolRun run = sandbox.Run(arguments);
        EXPECT_LE(run.status, 1) << options[0];
    }
    rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    EXPECT_LT(usage.ru_maxrss, 24 * 1024) << "KiB";
}

// A reader takes what the format needs: a profile with 48 MiB behind its
// record is read for its value, never held whole.
TEST(SetMemory, ALongFileIsReadOnlyAsFarAsTheFormatReaches) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "the children's peak memory is measured with getrusage";
    if (TestingSanitizedBuild()) GTEST_SKIP() << "the sanitizers' own memory is not the tool's";
    Sandbox sandbox;
    Bytes profile = Profile(23);
    profile.resize(48u << 20, 0);
    sandbox.Write("long.ses", profile);
    // A child forked while the test holds the bytes would count them as its own.
    Bytes().swap(profile);
    ExpectRun(sandbox.Run({"--get", "Last Used Port", "long.ses"}), "long.ses: 23\n", 0);
    rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    EXPECT_LT(usage.ru_maxrss, 24 * 1024) << "KiB";
}

}  // namespace
