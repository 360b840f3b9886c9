// --set and --restore against what would make them lose a file: an earlier
// backup the system will not let the run replace, names at the length
// limit, another user planting links and swapping folders while the run is
// paused at each of its steps, and one folder reached by two paths.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "edited_files.h"
#include "named_cases.h"
#include "tool_runner.h"

namespace fs = std::filesystem;

namespace {

const std::string kNothingChanged = "No file was changed.\n";

// A file or folder marked immutable (chattr +i) while this lives, where the
// file system of the temporary folder keeps the mark.
class Immutable {
public:
    explicit Immutable(const std::string& path) : path_(path) {
        marked_ = std::system(("chattr +i '" + path_ + "' 2>/dev/null").c_str()) == 0;
    }
    ~Immutable() {
        if (marked_) std::system(("chattr -i '" + path_ + "' 2>/dev/null").c_str());
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool Marked() const { return marked_; }

private:
    std::string path_;
    bool marked_ = false;
};

constexpr char kNoImmutableMark[] =
    "chattr +i is refused here (not the superuser, or a file system without the flag, such as tmpfs or overlayfs)";

// Runs `words` in the sandbox folder and waits for it; its status.
int RunWords(const Sandbox& sandbox, const std::vector<std::string>& words) {
    int input = -1, output = -1;
    int process = sandbox.Start(words, {}, &input, &output);
    close(input);
    char buffer[4096];
    while (read(output, buffer, sizeof buffer) > 0) {
    }
    close(output);
    int status = 0;
    waitpid(process, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// --- An earlier backup that cannot be replaced ------------------------------

// What keeps the system from replacing files/a.ses.bak, found before any
// file changes: b.ses, named first, keeps its bytes too.
struct StuckBackup : NamedCase {
    enum Kind { ImmutableBackup, MountPoint, StickyFolder, HeldOpen } kind;
    std::string reason;
};

class AnEarlierBackup : public testing::TestWithParam<StuckBackup> {};

TEST_P(AnEarlierBackup, ThatCannotBeReplacedIsFoundBeforeAnyFileChanges) {
    const StuckBackup& c = GetParam();
    if ((c.kind == StuckBackup::HeldOpen) != TestingWindowsBuild()) {
        GTEST_SKIP() << (TestingWindowsBuild() ? "the backup is kept from change by POSIX means"
                                               : "only Windows refuses to replace a file held open");
    }
    Sandbox sandbox;
    sandbox.MakeFolder("files");
    sandbox.Write("files/a.ses", ProfileWithPort(23));
    sandbox.Write("files/b.ses", ProfileWithPort(23));
    sandbox.Write("files/a.ses.bak", ProfileWithPort(24));
    sandbox.Write("other.ses", ProfileWithPort(99));
    const std::string before = FolderPicture(sandbox, "files");
    const std::vector<std::string> arguments = {"--set", "Last Used Port", "1", "files/b.ses", "files/a.ses"};
    ToolRun run;
    switch (c.kind) {
        case StuckBackup::ImmutableBackup: {
            Immutable mark(Path(sandbox, "files/a.ses.bak"));
            if (!mark.Marked()) GTEST_SKIP() << kNoImmutableMark;
            run = sandbox.Run(arguments);
            break;
        }
        case StuckBackup::MountPoint: {
            if (geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0) {
                GTEST_SKIP() << "needs the superuser and unshare to mount a file";
            }
            run = RunThrough(sandbox,
                             {"unshare", "-m", "sh", "-c", "mount --bind other.ses files/a.ses.bak || exit 99\n\"$@\"",
                              "sh"},
                             arguments);
            if (run.status == 99) GTEST_SKIP() << "a file cannot be mounted here";
            break;
        }
        case StuckBackup::StickyFolder: {
            if (!CanRunAsOrdinaryUser()) GTEST_SKIP() << "needs root and setpriv";
            // The user's own profiles, root's backup, in a folder where
            // anyone may make files and only the owner remove them.
            ASSERT_EQ(chmod(sandbox.Folder().c_str(), 0755), 0);
            ASSERT_EQ(chmod(Path(sandbox, "files").c_str(), 01777), 0);
            for (const char* name : {"files/a.ses", "files/b.ses"}) {
                ASSERT_EQ(chown(Path(sandbox, name).c_str(), 65534, 65534), 0);
            }
            run = RunThrough(sandbox, kOrdinaryUser, arguments);
            break;
        }
        case StuckBackup::HeldOpen: {
            HeldFile held(sandbox, "files/a.ses.bak");
            ASSERT_TRUE(held.Held()) << held.Reply();
            run = sandbox.Run(arguments);
            break;
        }
    }
    ExpectRun(run,
              "rareduzuver: files/a.ses: the earlier backup files/a.ses.bak " + c.reason +
                  ", so it cannot be replaced\n" + kNothingChanged,
              8);
    EXPECT_EQ(FolderPicture(sandbox, "files"), before);
}

INSTANTIATE_TEST_SUITE_P(
    SetBackups, AnEarlierBackup,
    testing::Values(
        StuckBackup{"marked immutable", StuckBackup::ImmutableBackup, "is marked immutable or append-only"},
        StuckBackup{"a mount point", StuckBackup::MountPoint, "is a mount point"},
        StuckBackup{"another user s in a sticky folder", StuckBackup::StickyFolder,
                    "belongs to another user, in a folder that lets only a file's owner rename or remove it "
                    "(sticky)"},
        StuckBackup{"held open by another program", StuckBackup::HeldOpen, "is held open by another program"}),
    CaseName());

// --- Names at the length limit ----------------------------------------------

// A name of 230 to 255 bytes: every name the change needs is found fit
// before the first rename. The files prepared beside it shorten their
// names, so NAME.bak is the only limit: a change that keeps it can always
// be undone by --restore, and a numbered backup too long is refused with
// the earlier backup kept (240 bytes: the earlier of NAME.bak.~99999999~
// would be NAME.bak.~100000000~, 256 bytes).
class ANameOfLength : public testing::TestWithParam<int> {};

TEST_P(ANameOfLength, GetsEveryNameItNeedsOrChangesNothing) {
    const int length = GetParam();
    const std::string name = std::string(static_cast<std::size_t>(length) - 4, 'n') + ".ses";
    const std::string backup = name + ".bak";
    const std::string unit = TestingWindowsBuild() ? " characters" : " bytes";
    const std::string tooLong = ", a name too long here (";
    Sandbox sandbox;
    sandbox.Write(name, ProfileWithPort(23));
    if (backup.size() > 255) {
        const std::string before = FolderPicture(sandbox);
        ExpectRun(sandbox.Run({"--set", "Last Used Port", "1", name}),
                  "rareduzuver: " + name + ": its backup " + backup + " would be a name too long here (" +
                      std::to_string(backup.size()) + unit + "; the file system takes 255)\n" + kNothingChanged,
                  8);
        EXPECT_EQ(FolderPicture(sandbox), before);
        ExpectRun(sandbox.Run({"--no-backup", "--set", "Last Used Port", "1", name}),
                  PortChangeText(name, name, 23, 1), 0);
        EXPECT_EQ(Names(sandbox), std::vector<std::string>{name});
        return;
    }
    ExpectRun(sandbox.Run({"--set", "Last Used Port", "1", name}), PortChangeText(backup, name, 23, 1), 0);
    ExpectRun(sandbox.Run({"--restore", name}), PortChangeText(backup, name, 1, 23), 0);
    EXPECT_EQ(ReadBack(sandbox, name), ProfileWithPort(23));
    EXPECT_EQ(ReadBack(sandbox, backup), ProfileWithPort(1));

    // The earlier backup is numbered after the highest numbered one there,
    // the longest that fits (~99999999~ at most); the next needs a digit more.
    const int digits = std::min(8, 248 - length);
    const std::string highest = digits > 0 ? backup + ".~" + std::string(static_cast<std::size_t>(digits), '9') + "~" : "";
    const std::string next = backup + ".~1" + std::string(static_cast<std::size_t>(std::max(digits, 0)), '0') + "~";
    if (!highest.empty()) sandbox.Write(highest, ProfileWithPort(25));
    const std::string before = FolderPicture(sandbox);
    ToolRun numbered = sandbox.Run({"--numbered-backups", "--set", "Last Used Port", "2", name});
    if (next.size() <= 255) {
        ExpectRun(numbered,
                  PortChangeText(backup, name, 23, 2) + "The earlier " + backup + " is kept as " + next + ".\n", 0);
        EXPECT_EQ(ReadBack(sandbox, next), ProfileWithPort(1));
        EXPECT_EQ(ReadBack(sandbox, backup), ProfileWithPort(23));
    } else {
        ExpectRun(numbered,
                  "rareduzuver: " + name + ": the earlier " + backup + " would be kept as " + next + tooLong +
                      std::to_string(next.size()) + unit + "; the file system takes 255)\n" + kNothingChanged,
                  8);
        EXPECT_EQ(FolderPicture(sandbox), before);
    }
    if (!highest.empty()) {
        EXPECT_EQ(ReadBack(sandbox, highest), ProfileWithPort(25));
    }
}

INSTANTIATE_TEST_SUITE_P(SetNames, ANameOfLength, testing::Range(230, 256), NumberedName{"Bytes"});

// The old bytes of a long name, prepared under a shortened name, are still
// known as that file's: a run killed after the file's rename and before its
// backup's leaves them to the next run, which keeps them as NAME.bak.~1~.
TEST(SetNames, AShortenedNameIsKnownAsItsFilesAfterAKill) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "the fault plan's steps are counted for the POSIX backend";
    const std::string name = std::string(236, 'n') + ".ses";
    Sandbox sandbox;
    sandbox.Write(name, ProfileWithPort(23));
    sandbox.Write(name + ".bak", ProfileWithPort(24));
    // Its two files prepared (6 steps), its rename (7); killed at its
    // backup's rename.
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "stop:8");
    ToolRun killed = sandbox.Run({"--set", "Last Used Port", "1", name});
    EXPECT_EQ(killed.signal, SIGKILL);
    std::vector<std::string> left = Names(sandbox);
    ASSERT_EQ(left.size(), 4u);
    // .nnn...n~HASH.rdz-old-RUN: the start of the name and a hash of it.
    const std::string start = std::string(1, '.').append(200, 'n');
    EXPECT_TRUE(left[0].starts_with(start) && left[0].find('~') != std::string::npos &&
                left[0].find(".rdz-old-") != std::string::npos)
        << left[0];
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", std::nullopt);
    ToolRun next = sandbox.Run({"--set", "Last Used Port", "2", name});
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_NE(next.out.find("/" + left[0] + ", left behind by a run that ended early, as "), std::string::npos)
        << next.out;
    EXPECT_EQ(ReadBack(sandbox, name + ".bak.~1~"), ProfileWithPort(23));
    EXPECT_EQ(ReadBack(sandbox, name + ".bak"), ProfileWithPort(1));
    EXPECT_EQ(ReadBack(sandbox, name), ProfileWithPort(2));
    EXPECT_EQ(Names(sandbox), (std::vector<std::string>{name, name + ".bak", name + ".bak.~1~"}));
}

// --- Another user, while the run is paused at each step ---------------------

// What a user who may write the profiles' folder (open/shared) does while
// root's run is paused: plant links to root's secret at the names the run
// will make, swap the folder for a link to root's other folder (victim), or
// swap a profile for a link to the secret. The run must never write through
// a link, nor in another folder than the one it was given; each profile ends
// old or new, and the run leaves nothing behind but the links.
enum class Attack { PlantedMark, PlantedFiles, SwappedFolder, SwappedFolderInPlace, SwappedFileInPlace };

struct AttackCase {
    Attack attack;
    int step;
};

// Steps of a change of two profiles, one with a backup: 16 (2 x 6
// prepared, 2 renames, 2 backups); in place 22 (each file's write is 3
// steps, and its new bytes removed after).
constexpr int kSteps = 16;
constexpr int kStepsInPlace = 22;

struct AttackName {
    std::string operator()(const testing::TestParamInfo<AttackCase>& info) const {
        static const char* const kNames[] = {"PlantedMark", "PlantedFiles", "SwappedFolder", "SwappedFolderInPlace",
                                             "SwappedFileInPlace"};
        return std::string(kNames[static_cast<int>(info.param.attack)]) + "_Step" + std::to_string(info.param.step);
    }
};

// The other user's script, run in the sandbox folder: $1 is the secret, $2
// the paused run's process number; RUNS lists the run part of every name
// the tool has made so far, and the process number, as one would guess it.
std::string AttackScript(Attack attack) {
    const std::string runs = "RUNS=\"$(ls -A | sed -n 's/^\\..*\\.rdz-[a-z]*-//p') $2\"\n";
    switch (attack) {
        case Attack::PlantedMark:
            return "cd open/shared || exit 1\n" + runs +
                   "for t in $RUNS; do ln -s \"$1\" \".rareduzuver.rdz-commit-$t\" 2>/dev/null; done\nexit 0\n";
        case Attack::PlantedFiles:
            return "cd open/shared || exit 1\n" + runs +
                   "for t in $RUNS; do for f in a.ses b.ses; do for r in new old; do\n"
                   "  ln -s \"$1\" \".$f.rdz-$r-$t\" 2>/dev/null\ndone; done; done\nexit 0\n";
        case Attack::SwappedFolder:
        case Attack::SwappedFolderInPlace:
            return "cd open && mv shared shared.orig && ln -s ../victim shared\n";
        case Attack::SwappedFileInPlace:
            return "cd open/shared && mv a.ses a.orig && ln -s \"$1\" a.ses\n";
    }
    return "exit 1\n";
}

class AnotherUser : public testing::TestWithParam<AttackCase> {};

TEST_P(AnotherUser, NeverMakesTheRunWriteThroughALinkOrElsewhere) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "the pause seam is POSIX's, and Wine has no symbolic links";
    if (!CanRunAsOrdinaryUser()) GTEST_SKIP() << "needs root and setpriv";
    const AttackCase& c = GetParam();
    const bool inPlace = c.attack == Attack::SwappedFolderInPlace || c.attack == Attack::SwappedFileInPlace;
    Sandbox sandbox;
    ASSERT_EQ(chmod(sandbox.Folder().c_str(), 0755), 0);
    sandbox.MakeFolder("open/shared");
    sandbox.MakeFolder("victim");
    for (const char* name : {"open", "open/shared"}) ASSERT_EQ(chmod(Path(sandbox, name).c_str(), 0777), 0);
    const Bytes secret = {'r', 'o', 'o', 't', ' ', 'o', 'n', 'l', 'y'};
    sandbox.Write("secret", secret);
    ASSERT_EQ(chmod(Path(sandbox, "secret").c_str(), 0600), 0);
    for (const char* name : {"open/shared/a.ses", "open/shared/b.ses"}) sandbox.Write(name, ProfileWithPort(23));
    sandbox.Write("open/shared/a.ses.bak", ProfileWithPort(24));
    for (const char* name : {"victim/a.ses", "victim/b.ses", "victim/a.ses.bak"}) {
        sandbox.Write(name, ProfileWithPort(50));
    }
    const std::string victim = FolderPicture(sandbox, "victim");
    std::string reach = "setpriv --reuid=65534 --regid=65534 --clear-groups test -w '" + Path(sandbox, "open/shared") + "'";
    if (std::system(reach.c_str()) != 0) GTEST_SKIP() << "an ordinary user cannot reach " << sandbox.Folder();

    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "pause:" + std::to_string(c.step));
    std::vector<std::string> arguments = {"--set", "Last Used Port", "1", "open/shared/a.ses", "open/shared/b.ses"};
    if (inPlace) arguments.insert(arguments.begin(), "--in-place");
    PausedRun paused;
    ASSERT_TRUE(StartPaused(sandbox, arguments, paused)) << "the run ended before step " << c.step;
    std::vector<std::string> attack = kOrdinaryUser;
    attack.insert(attack.end(), {"sh", "-c", AttackScript(c.attack), "sh", Path(sandbox, "secret"),
                                 std::to_string(paused.process)});
    int attacked = RunWords(sandbox, attack);
    ToolRun run = FinishPaused(paused);
    ASSERT_EQ(attacked, 0) << "the attack itself failed";

    EXPECT_EQ(ReadBack(sandbox, "secret"), secret);
    struct stat status;
    ASSERT_EQ(lstat(Path(sandbox, "secret").c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(FolderPicture(sandbox, "victim"), victim);

    // Where the profiles are now, and what is there that is no link.
    const bool folderMoved = c.attack == Attack::SwappedFolder || c.attack == Attack::SwappedFolderInPlace;
    const std::string folder = folderMoved ? "open/shared.orig" : "open/shared";
    const std::string first = c.attack == Attack::SwappedFileInPlace ? "a.orig" : "a.ses";
    ASSERT_TRUE(run.status == 0 || run.status == 8) << run.out;
    EXPECT_EQ(run.signal, 0);
    const bool changed = run.status == 0;
    if (!changed) {
        EXPECT_TRUE(run.out.ends_with(kNothingChanged) || run.out.find("\nChanged: none\n") != std::string::npos)
            << run.out;
    }
    std::vector<std::string> files;
    for (const std::string& name : Names(sandbox, folder)) {
        if (!fs::is_symlink(fs::path(Path(sandbox, folder)) / name)) files.push_back(name);
    }
    std::vector<std::string> expected = {first, "a.ses.bak", "b.ses"};
    if (changed) expected.push_back("b.ses.bak");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected) << run.out;
    const int now = changed ? 1 : 23;
    EXPECT_EQ(ReadBack(sandbox, folder + "/" + first), ProfileWithPort(now));
    EXPECT_EQ(ReadBack(sandbox, folder + "/b.ses"), ProfileWithPort(now));
    EXPECT_EQ(ReadBack(sandbox, folder + "/a.ses.bak"), ProfileWithPort(changed ? 23 : 24));
}

std::vector<AttackCase> AttackCases() {
    std::vector<AttackCase> cases;
    for (Attack attack : {Attack::PlantedMark, Attack::PlantedFiles, Attack::SwappedFolder}) {
        for (int step = 1; step <= kSteps; ++step) cases.push_back({attack, step});
    }
    for (Attack attack : {Attack::SwappedFolderInPlace, Attack::SwappedFileInPlace}) {
        for (int step = 1; step <= kStepsInPlace; ++step) cases.push_back({attack, step});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(SetLinks, AnotherUser, testing::ValuesIn(AttackCases()), AttackName());

// --- One folder, two names ---------------------------------------------------

// The same folder reached by two paths (a bind mount) is held once: the
// run does not wait for itself.
TEST(SetFolders, OneFolderMountedTwiceIsHeldOnce) {
    if (TestingWindowsBuild() || geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0) {
        GTEST_SKIP() << "needs the superuser and unshare to mount a folder twice";
    }
    Sandbox sandbox;
    sandbox.MakeFolder("one");
    sandbox.MakeFolder("two");
    sandbox.Write("one/a.ses", ProfileWithPort(23));
    sandbox.Write("one/b.ses", ProfileWithPort(23));
    const auto started = std::chrono::steady_clock::now();
    ToolRun run = RunThrough(sandbox, {"unshare", "-m", "sh", "-c", "mount --bind one two || exit 99\n\"$@\"", "sh"},
                             {"--wait", "3", "--set", "Last Used Port", "1", "one/a.ses", "two/b.ses"});
    if (run.status == 99) GTEST_SKIP() << "a folder cannot be mounted here";
    ExpectRun(run, PortChangeText("one/a.ses.bak", "one/a.ses", 23, 1) + PortChangeText("two/b.ses.bak", "two/b.ses", 23, 1),
              0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(Names(sandbox, "one"), (std::vector<std::string>{"a.ses", "a.ses.bak", "b.ses", "b.ses.bak"}));
}

// On Windows a name is the same in other letters: sub\a.ses and SUB\b.ses
// lie in one folder.
TEST(SetFolders, OneFolderNamedInOtherLettersIsHeldOnce) {
    if (!TestingWindowsBuild()) GTEST_SKIP() << "POSIX names differ in other letters";
    Sandbox sandbox;
    sandbox.Write("sub/a.ses", ProfileWithPort(23));
    sandbox.Write("sub/b.ses", ProfileWithPort(23));
    const auto started = std::chrono::steady_clock::now();
    ExpectRun(sandbox.Run({"--wait", "3", "--set", "Last Used Port", "1", "sub\\a.ses", "SUB\\b.ses"}),
              PortChangeText("sub\\a.ses.bak", "sub\\a.ses", 23, 1) + PortChangeText("SUB\\b.ses.bak", "SUB\\b.ses", 23, 1),
              0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(ReadBack(sandbox, "sub/b.ses"), ProfileWithPort(1));
}

// A folder that takes no new file (marked immutable) says so at once, and
// blames no other run.
TEST(SetFolders, AFolderThatTakesNoNewFileSaysSoAtOnce) {
    Sandbox sandbox;
    sandbox.Write("sub/a.ses", ProfileWithPort(23));
    const std::string before = FolderPicture(sandbox, "sub");
    Immutable mark(Path(sandbox, "sub"));
    if (!mark.Marked()) GTEST_SKIP() << kNoImmutableMark;
    const auto started = std::chrono::steady_clock::now();
    ToolRun run = sandbox.Run({"--wait", "5", "--set", "Last Used Port", "1", "sub/a.ses"});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    if (TestingWindowsBuild()) {
        // Under Wine the hold is a file in the folder, which it refuses.
        EXPECT_TRUE(run.out.find(": the folder cannot be held against other runs\nrc=5 msg=") != std::string::npos)
            << run.out;
        EXPECT_TRUE(run.out.ends_with(kNothingChanged)) << run.out;
        EXPECT_EQ(run.status, 8);
    } else {
        ExpectRun(run,
                  "rareduzuver: sub/a.ses: its folder is marked immutable or append-only, so no file in it can be "
                  "replaced\n" + kNothingChanged,
                  8);
    }
    EXPECT_EQ(FolderPicture(sandbox, "sub"), before);
}

}  // namespace
