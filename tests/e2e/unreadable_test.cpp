// A file that cannot be read does not throw away the rest of a many-file
// report: --table and --get name it in their output (its open message in
// the text, a member in JSON, a row in the CSV of --get), go on with the
// others, and end with status 8, as --check does. Natively the unreadable
// file is a link to no file; on Windows a file another program holds open
// with no sharing. A profile held open as the emulator holds it (sharing
// reading and writing) is read by every run with options; a plain command
// line keeps its old open and is refused, and --set refuses to change it
// before anything is renamed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "edited_files.h"
#include "named_cases.h"
#include "session_builder.h"
#include "tool_runner.h"

namespace {

Bytes Named(const std::string& name) { return CompleteSessionProfile().Text("Session Name", name).Build(); }

// a.ses and c.ses, and b.ses that cannot be read; the object that keeps it
// so (a holder on Windows, nothing natively).
std::unique_ptr<HeldFile> WriteFleet(const Sandbox& sandbox) {
    sandbox.Write("a.ses", Named("Office"));
    sandbox.Write("c.ses", Named("Branch"));
    if (!TestingWindowsBuild()) {
        std::filesystem::create_symlink("missing.ses", std::filesystem::path(sandbox.Folder()) / "b.ses");
        return nullptr;
    }
    sandbox.Write("b.ses", Named("Held"));
    return std::make_unique<HeldFile>(sandbox, "b.ses");
}

// The open message of b.ses up to its code (the system's text differs).
const std::string kOpenB = "Error opening file b.ses\nrc=";

// The open message as each output writes it, up to the code.
const std::string kOpenBInJson = "Error opening file b.ses\\nrc=";
const std::string kOpenBInCsv = "Error opening file b.ses rc=";

// An expected output as the runner reads the Windows build's (CR LF as LF).
std::string AsRead(std::string text) {
    if (TestingWindowsBuild()) std::erase(text, '\r');
    return text;
}

struct UnreadableCase : NamedCase {
    std::vector<std::string> arguments;
    std::string before;  // the output up to b.ses's open message
    std::string after;   // the output after the line of its code
    const std::string& mark = kOpenB;
};

class UnreadableFile : public testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableFile, IsNamedAndTheOthersGoOn) {
    Sandbox sandbox;
    std::unique_ptr<HeldFile> held = WriteFleet(sandbox);
    if (held) {
        ASSERT_TRUE(held->Held()) << held->Reply();
    }
    const ToolRun run = sandbox.Run(GetParam().arguments);
    EXPECT_EQ(run.status, 8) << run.out;
    EXPECT_EQ(run.err, "");
    const std::string& out = run.out;
    const std::string& mark = GetParam().mark;
    const std::size_t at = out.find(mark);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.substr(0, at), AsRead(GetParam().before));
    const int code = std::atoi(out.c_str() + at + mark.size());
    EXPECT_EQ(code, TestingWindowsBuild() ? 32 : 2) << out;
    const std::size_t lineEnd = out.find('\n', at + mark.size());
    ASSERT_NE(lineEnd, std::string::npos) << out;
    EXPECT_EQ(out.substr(lineEnd + 1), AsRead(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(
    ManyFiles, UnreadableFile,
    testing::Values(
        UnreadableCase{"get one path", {"--get", "Session Name", "a.ses", "b.ses", "c.ses"}, "a.ses: Office\n",
                       "c.ses: Branch\n"},
        UnreadableCase{"get several paths",
                       {"--get", "Session Name", "--get", "Window Title", "a.ses", "b.ses", "c.ses"},
                       "file   Session Name  Window Title\n"
                       "-----  ------------  ------------\n"
                       "a.ses  Office\n"
                       "c.ses  Branch\n",
                       ""},
        UnreadableCase{"get as JSON", {"--json", "--get", "Session Name", "a.ses", "b.ses", "c.ses"},
                       "{\n  \"schema\": 1,\n  \"path\": \"Session Name\",\n  \"values\": [\n"
                       "    {\"file\": \"a.ses\", \"value\": \"Office\"},\n"
                       "    {\"file\": \"b.ses\", \"error\": \"",
                       "    {\"file\": \"c.ses\", \"value\": \"Branch\"}\n  ]\n}\n", kOpenBInJson},
        UnreadableCase{"get as CSV", {"--csv", "--get", "Session Name", "a.ses", "b.ses", "c.ses"},
                       "\xEF\xBB\xBF" "file,value\r\na.ses,Office\r\nb.ses,",
                       "c.ses,Branch\r\n", kOpenBInCsv},
        UnreadableCase{"a table", {"--table", "--diff", "a.ses", "b.ses", "c.ses"},
                       "\nTable of 2 SES files\n\n"
                       "Setting                         a.ses   c.ses\n"
                       "------------------------------  ------  ------\n\n"
                       "General Options ----------------------------------------\n\n"
                       "Session Name:                   Office  Branch\n",
                       ""},
        UnreadableCase{"a table as JSON", {"--json", "--table", "--patterns", "a.ses", "b.ses", "c.ses"},
                       "{\n  \"schema\": 1,\n  \"kind\": \"session\",\n  \"baseline\": \"a.ses\",\n"
                       "  \"fileCount\": 2,\n  \"unreadable\": [\n    {\"file\": \"b.ses\", \"error\": \"",
                       "  ],\n  \"patternCount\": 2,\n  \"driftingFiles\": 1,\n  \"patterns\": [\n"
                       "    {\"pattern\": 1, \"baseline\": true, \"fileCount\": 1, \"differences\": [], "
                       "\"files\": [\"a.ses\"]},\n"
                       "    {\"pattern\": 2, \"baseline\": false, \"fileCount\": 1, \"differences\": [\n"
                       "        {\"section\": \"General Options\", \"label\": \"Session Name\", \"baselineValue\": "
                       "\"Office\", \"value\": \"Branch\"}\n      ], \"files\": [\"c.ses\"]}\n  ]\n}\n",
                       kOpenBInJson}),
    CaseName());

// Not one file of a sheet could be read: the messages alone.
TEST(UnreadableFile, NoFileOfASheetRead) {
    Sandbox sandbox;
    std::unique_ptr<HeldFile> held = WriteFleet(sandbox);
    if (held) {
        ASSERT_TRUE(held->Held()) << held->Reply();
    }
    const ToolRun run = sandbox.Run({"--table", "--long", "--csv", "b.ses"});
    EXPECT_EQ(run.status, 8);
    EXPECT_EQ(run.out.substr(0, kOpenB.size()), kOpenB) << run.out;
}

// --- A profile the emulator holds open -------------------------------------

TEST(HeldByTheEmulator, IsReadByEveryRunWithOptions) {
    if (!TestingWindowsBuild()) GTEST_SKIP() << "only Windows keeps others from a file held open";
    Sandbox sandbox;
    sandbox.Write("a.ses", Named("Office"));
    sandbox.Write("b.ses", Named("Branch"));
    HeldFile held(sandbox, "b.ses", HeldFile::Sharing::AsTheEmulator);
    ASSERT_TRUE(held.Held()) << held.Reply();
    ExpectRun(sandbox.Run({"--get", "Session Name", "a.ses", "b.ses"}), "a.ses: Office\nb.ses: Branch\n", 0);
    ExpectRun(sandbox.Run({"--check", "a.ses", "b.ses"}), "a.ses: OK\nb.ses: OK\n", 0);
    ExpectRun(sandbox.Run({"--table", "--diff", "--only", "Session Name", "a.ses", "b.ses"}),
              "\nTable of 2 SES files\n\n"
              "Setting                         a.ses   b.ses\n"
              "------------------------------  ------  ------\n\n"
              "General Options ----------------------------------------\n\n"
              "Session Name:                   Office  Branch\n",
              0);
    // A plain command line opens as it always did, with no sharing.
    ExpectOpenError(sandbox.Run({"b.ses"}), "", "b.ses", 0, 32);
}

// The emulator writes its copy back when its session ends: a change would
// be lost, so it is refused before anything is renamed.
TEST(HeldByTheEmulator, IsNotChanged) {
    if (!TestingWindowsBuild()) GTEST_SKIP() << "only Windows keeps others from a file held open";
    Sandbox sandbox;
    sandbox.Write("a.ses", Named("Office"));
    sandbox.Write("b.ses", Named("Branch"));
    sandbox.Write("a.ses.bak", Named("Old office"));
    sandbox.Write("b.ses.bak", Named("Old branch"));
    const std::string folder = FolderPicture(sandbox);
    for (const std::vector<std::string>& change :
         {std::vector<std::string>{"--set", "Session Name", "New", "a.ses", "b.ses"},
          std::vector<std::string>{"--restore", "a.ses", "b.ses"}}) {
        HeldFile held(sandbox, "b.ses", HeldFile::Sharing::AsTheEmulator);
        ASSERT_TRUE(held.Held()) << held.Reply();
        const ToolRun run = sandbox.Run(change);
        EXPECT_EQ(run.status, 8) << change[0] << ": " << run.out;
        EXPECT_NE(run.out.find("b.ses"), std::string::npos) << change[0] << ": " << run.out;
        EXPECT_EQ(FolderPicture(sandbox), folder) << change[0];
    }
}

}  // namespace
