// A file longer than the 100000 bytes the formats reach: --set, --restore
// and --build read only that block into memory and copy the rest, the
// tail, piece by piece. The new file is the block as a file of exactly that
// block would become, followed by the tail byte for byte; the backup is the
// file as it was; a change another program makes to the tail before the
// renames is refused; a failure or a kill at any step leaves nothing the
// next run does not clean up. Long files are written and compared a piece
// at a time, so that neither the test nor the tool it forks holds them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "edited_files.h"
#include "named_cases.h"
#include "session_builder.h"
#include "tool_runner.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBlock = 100000;
constexpr std::uint64_t kMiB = 1u << 20;
const std::string kNothingChanged = "No file was changed.\n";

Bytes Profile(int port) {
    SessionBuilder profile = FullSessionProfile();
    profile.Set("Last Used Port", port);
    return profile.Build();
}

// The byte at `offset` of a long file's pattern `seed`: never the same
// for long, so that a piece copied twice, left out or moved shows.
std::uint8_t PatternByte(std::uint64_t offset, unsigned seed) {
    std::uint64_t x = (offset + 1) * 0x9E3779B97F4A7C15ull + seed;
    return static_cast<std::uint8_t>((x >> 29) ^ (x >> 47));
}

// Writes `name`: `head` (a file's first bytes), then its pattern up to
// `length` bytes in all, a MiB at a time.
void WriteLongFile(const Sandbox& sandbox, const std::string& name, const Bytes& head, std::uint64_t length,
                   unsigned seed) {
    std::ofstream out(Path(sandbox, name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    std::vector<char> piece;
    for (std::uint64_t at = head.size(); at < length;) {
        piece.clear();
        for (; at < length && piece.size() < kMiB; ++at) piece.push_back(static_cast<char>(PatternByte(at, seed)));
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    }
    ASSERT_TRUE(out.good()) << name;
}

// A file's length and the FNV-1a hash of its bytes from `from` on, read a
// MiB at a time.
struct Digest {
    std::uint64_t length = 0;
    std::uint64_t hash = 0;
    bool operator==(const Digest&) const = default;
};

Digest DigestOf(const Sandbox& sandbox, const std::string& name, std::uint64_t from = 0) {
    std::ifstream in(Path(sandbox, name), std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    in.seekg(static_cast<std::streamoff>(from));
    Digest digest{from, 14695981039346656037ull};
    std::vector<char> piece(kMiB);
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            digest.hash = (digest.hash ^ static_cast<std::uint8_t>(piece[static_cast<std::size_t>(i)])) *
                          1099511628211ull;
        }
        digest.length += static_cast<std::uint64_t>(in.gcount());
    }
    return digest;
}

// The first `size` bytes of a file.
Bytes Head(const Sandbox& sandbox, const std::string& name, std::size_t size) {
    std::ifstream in(Path(sandbox, name), std::ios::binary);
    Bytes bytes(size);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The peak memory of the tool's runs so far, in KiB; the test itself never
// holds a long file, so a child forked from it does not either.
long PeakMemoryOfRuns() {
    rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

bool MeasuresMemory() {
    // getrusage sees Wine, not the tool; and the sanitizers' own memory is
    // not the tool's.
    return !TestingWindowsBuild() && !TestingSanitizedBuild();
}

// The profile with a 48 MiB tail: its first block is the profile and the
// start of the pattern. The sanitizers' build, which measures no memory
// and runs far slower, takes 8 MiB.
const std::uint64_t kLongLength = (TestingSanitizedBuild() ? 8 : 48) * kMiB + 12345;

struct SetCase : NamedCase {
    std::vector<std::string> options;
    bool backup;
};

class LongFileSet : public testing::TestWithParam<SetCase> {};

// --set on a long profile changes its block as it changes a file of that
// block alone, keeps its tail byte for byte, keeps the whole file as its
// backup, and holds far less than the file in memory.
TEST_P(LongFileSet, TheBlockChangesAsAShortFilesTheTailAndBackupStayByteForByte) {
    const SetCase& setCase = GetParam();
    Sandbox sandbox;
    WriteLongFile(sandbox, "long.ses", Profile(23), kLongLength, 1);
    sandbox.Write("short.ses", Head(sandbox, "long.ses", kBlock));
    Digest original = DigestOf(sandbox, "long.ses");
    Digest tail = DigestOf(sandbox, "long.ses", kBlock);
    std::vector<std::string> arguments = setCase.options;
    for (const char* word : {"--set", "Last Used Port", "1", "--set", "Last Used Printer Name", "lp7"}) {
        arguments.push_back(word);
    }
    std::vector<std::string> onShort = arguments, onLong = arguments;
    onShort.push_back("short.ses");
    onLong.push_back("long.ses");
    ToolRun shortRun = sandbox.Run(onShort);
    ASSERT_EQ(shortRun.status, 0) << shortRun.out;
    ToolRun longRun = sandbox.Run(onLong);
    EXPECT_EQ(longRun.status, 0) << longRun.out;
    EXPECT_EQ(longRun.err, "");
    // The same report, but for the name.
    std::string expected = shortRun.out;
    for (std::size_t at; (at = expected.find("short.ses")) != std::string::npos;) expected.replace(at, 9, "long.ses");
    EXPECT_EQ(longRun.out, expected);
    EXPECT_EQ(Head(sandbox, "long.ses", kBlock), ReadBack(sandbox, "short.ses"));
    EXPECT_EQ(DigestOf(sandbox, "long.ses", kBlock), tail);
    EXPECT_EQ(DigestOf(sandbox, "long.ses").length, kLongLength);
    std::vector<std::string> names = {"long.ses", "short.ses"};
    if (setCase.backup) {
        EXPECT_EQ(DigestOf(sandbox, "long.ses.bak"), original);
        names = {"long.ses", "long.ses.bak", "short.ses", "short.ses.bak"};
    }
    EXPECT_EQ(Names(sandbox), names);
    ExpectRun(sandbox.Run({"--get", "Last Used Port", "long.ses"}), "long.ses: 1\n", 0);
    if (MeasuresMemory()) {
        EXPECT_LT(PeakMemoryOfRuns(), 24 * 1024) << "KiB";
    }
}

INSTANTIATE_TEST_SUITE_P(LongFile, LongFileSet,
                         testing::Values(SetCase{{"backup kept"}, {}, true},
                                         SetCase{{"no backup"}, {"--no-backup"}, false},
                                         SetCase{{"in place"}, {"--in-place"}, true}),
                         CaseName());

// --restore swaps a long file and its long backup, both byte for byte.
TEST(LongFileRestore, AFileAndItsBackupSwapByteForByte) {
    Sandbox sandbox;
    WriteLongFile(sandbox, "a.ses", Profile(23), kLongLength, 1);
    WriteLongFile(sandbox, "a.ses.bak", Profile(24), kLongLength - 777, 2);
    Digest file = DigestOf(sandbox, "a.ses");
    Digest backup = DigestOf(sandbox, "a.ses.bak");
    // The report compares the blocks: as it reads for two files of the
    // blocks alone.
    Sandbox blocks;
    blocks.Write("a.ses", Head(sandbox, "a.ses", kBlock));
    blocks.Write("a.ses.bak", Head(sandbox, "a.ses.bak", kBlock));
    ToolRun expected = blocks.Run({"--restore", "a.ses"});
    ASSERT_EQ(expected.status, 0) << expected.out;
    ExpectRun(sandbox.Run({"--restore", "a.ses"}), expected.out, 0);
    EXPECT_EQ(DigestOf(sandbox, "a.ses"), backup);
    EXPECT_EQ(DigestOf(sandbox, "a.ses.bak"), file);
    EXPECT_EQ(Names(sandbox), (std::vector<std::string>{"a.ses", "a.ses.bak"}));
    if (MeasuresMemory()) {
        EXPECT_LT(PeakMemoryOfRuns(), 24 * 1024) << "KiB";
    }
}

// A long profile whose tail is a little over three pieces of the copy.
constexpr std::uint64_t kFewPiecesLength = kBlock + 3 * 65536 + 999;

// Each of the two copies (the old bytes', the new file's): made, its
// block written, its tail's four pieces written, flushed; then the rename
// of the new file. From the old bytes' rename to NAME.bak on, the file has
// changed.
constexpr int kStepsBeforeTheChange = 2 * (3 + 4) + 1;

// A failure at any step of a change of a long file, its tail's copies
// included, leaves the file and its earlier backup as they were and
// nothing beside them.
class LongFileFaults : public testing::TestWithParam<int> {};

TEST_P(LongFileFaults, AFailureAtAnyStepLeavesEverythingAsItWas) {
    Sandbox sandbox;
    WriteLongFile(sandbox, "a.ses", Profile(23), kFewPiecesLength, 1);
    WriteLongFile(sandbox, "a.ses.bak", Profile(24), kFewPiecesLength, 2);
    std::string folder = FolderPicture(sandbox);
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "fail:" + std::to_string(GetParam()));
    ToolRun run = sandbox.Run({"--set", "Last Used Port", "1", "a.ses"});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 8) << run.out;
    EXPECT_EQ(run.out.find("Comparing"), std::string::npos) << run.out;
    EXPECT_EQ(FolderPicture(sandbox), folder);
}

INSTANTIATE_TEST_SUITE_P(LongFile, LongFileFaults, testing::Range(1, kStepsBeforeTheChange + 1),
                         NumberedName{"Step"});

// A profile with a tail that one piece of the copy holds: the steps of a
// --set are then the old copy's four (made, block, tail, flushed) and the
// new file's four.
constexpr std::uint64_t kOnePieceLength = kBlock + 1000;
constexpr int kStepOfTheLastFlush = 8;

// Another program writes into the tail after the run read the file and
// copied it, keeping the file's length and modification time: the hash
// over the whole file still sees the change, and the file is left as that
// program wrote it.
TEST(LongFileConcurrency, AChangeToTheTailBeforeTheRenamesIsRefused) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "the run is paused with SIGSTOP";
    Sandbox sandbox;
    WriteLongFile(sandbox, "a.ses", Profile(23), kOnePieceLength, 1);
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "pause:" + std::to_string(kStepOfTheLastFlush));
    PausedRun paused;
    ASSERT_TRUE(StartPaused(sandbox, {"--set", "Last Used Port", "1", "a.ses"}, paused));
    {
        struct stat before;
        ASSERT_EQ(stat(Path(sandbox, "a.ses").c_str(), &before), 0);
        int fd = open(Path(sandbox, "a.ses").c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const char other[] = "another program";
        ASSERT_EQ(pwrite(fd, other, sizeof other - 1, static_cast<off_t>(kOnePieceLength - 100)),
                  static_cast<ssize_t>(sizeof other - 1));
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(futimens(fd, times), 0);
        close(fd);
    }
    Digest written = DigestOf(sandbox, "a.ses");
    ExpectRun(FinishPaused(paused),
              "rareduzuver: a.ses: another program changed it since this run read it; it is left as that program "
              "wrote it\n" + kNothingChanged,
              8);
    EXPECT_EQ(DigestOf(sandbox, "a.ses"), written);
    EXPECT_EQ(Names(sandbox), (std::vector<std::string>{"a.ses"}));
}

// Writes `a.json` in the sandbox: the listing's JSON of Profile(23), made
// in a sandbox of its own.
void WriteListingOfProfile(const Sandbox& sandbox) {
    Sandbox origin;
    origin.Write("a.ses", Profile(23));
    ToolRun listing = origin.Run({"--json", "a.ses"});
    ASSERT_EQ(listing.status, 0) << listing.out;
    sandbox.Write("a.json", Bytes(listing.out.begin(), listing.out.end()));
}

// --build over a long file writes the file the document describes and
// keeps the long one, tail and all, as its backup.
TEST(LongFileBuild, TheFileReplacedIsKeptWholeAsItsBackup) {
    Sandbox sandbox;
    WriteListingOfProfile(sandbox);
    WriteLongFile(sandbox, "long.ses", Profile(24), kLongLength, 3);
    Digest original = DigestOf(sandbox, "long.ses");
    ExpectRun(sandbox.Run({"--build", "a.json", "long.ses"}),
              "Wrote long.ses (" + std::to_string(Profile(23).size()) + " bytes)\n", 0);
    EXPECT_EQ(ReadBack(sandbox, "long.ses"), Profile(23));
    EXPECT_EQ(DigestOf(sandbox, "long.ses.bak"), original);
    EXPECT_EQ(Names(sandbox), (std::vector<std::string>{"a.json", "long.ses", "long.ses.bak"}));
    if (MeasuresMemory()) {
        EXPECT_LT(PeakMemoryOfRuns(), 24 * 1024) << "KiB";
    }
}

// --build to a file that does not exist yet is killed at each of its steps
// (the new file made, written, flushed, renamed into place): it leaves the
// file whole or absent, and what it left beside it the next run removes.
class BuildNewFileKilled : public testing::TestWithParam<int> {};

TEST_P(BuildNewFileKilled, LeavesNothingTheNextRunDoesNotCleanUp) {
    Sandbox sandbox;
    WriteListingOfProfile(sandbox);
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "stop:" + std::to_string(GetParam()));
    ToolRun run = sandbox.Run({"--build", "a.json", "new.ses"});
    // Ended at once: by SIGKILL, or on Windows with the code 9 of
    // TerminateProcess, before a word is printed.
    if (TestingWindowsBuild()) {
        EXPECT_EQ(run.status, 9);
        EXPECT_EQ(run.out, "");
    } else {
        EXPECT_EQ(run.signal, SIGKILL) << run.out;
    }
    std::vector<std::string> names = Names(sandbox);
    if (std::find(names.begin(), names.end(), "new.ses") != names.end()) {
        EXPECT_EQ(ReadBack(sandbox, "new.ses"), Profile(23));
    }
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", std::nullopt);
    ToolRun next = sandbox.Run({"--build", "a.json", "new.ses"});
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_NE(next.out.find("Wrote new.ses"), std::string::npos) << next.out;
    for (const std::string& name : names) {
        // A mark of renames begun is removed without a word.
        if (name.find(".rdz-new-") != std::string::npos) {
            EXPECT_NE(next.out.find("/" + name + ", left behind by a run that ended early."), std::string::npos)
                << next.out;
        }
    }
    EXPECT_EQ(ReadBack(sandbox, "new.ses"), Profile(23));
    std::vector<std::string> after = Names(sandbox);
    std::erase(after, "new.ses.bak");
    EXPECT_EQ(after, (std::vector<std::string>{"a.json", "new.ses"}));
}

// The four steps of writing a new file; a fifth would be past its end.
INSTANTIATE_TEST_SUITE_P(LongFile, BuildNewFileKilled, testing::Range(1, 5), NumberedName{"Step"});

// With nothing left to stop at, the build is whole and says so.
TEST(BuildNewFile, RunsToItsEndPastItsLastStep) {
    Sandbox sandbox;
    WriteListingOfProfile(sandbox);
    sandbox.SetEnvironment("RAREDUZUVER_TEST_FAULT", "stop:5");
    ExpectRun(sandbox.Run({"--build", "a.json", "new.ses"}),
              "Wrote new.ses (" + std::to_string(Profile(23).size()) + " bytes)\n", 0);
}

}  // namespace
