// The harness itself: a run ends when the tool ends, even while a process
// the tool left behind (as Wine leaves its server and services) still holds
// the tool's output pipes open; the command that starts the tool may name
// paths with blanks; and a run that ends in silence with status 1 (as
// `--output FILE --exit-code` does) is the run's result, under Wine too,
// unless Wine ended the start before it loaded the executable.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

#include "named_cases.h"
#include "tool_runner.h"

namespace {

// Sets a variable of this process's environment (or removes it) while it
// lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* previous = std::getenv(name)) previous_ = previous;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (previous_) {
            setenv(name_, previous_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// Runs the tool as RAREDUZUVER_TOOL says, restoring the setting after.
ToolRun RunWithToolSetting(const Sandbox& sandbox, const std::string& setting) {
    ScopedVariable tool("RAREDUZUVER_TOOL", setting);
    return sandbox.Run({});
}

// Whether the process is there and not a zombie, from /proc/<pid>/stat.
bool StillRunning(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::size_t state = text.rfind(") ");
    return state != std::string::npos && state + 2 < text.size() && text[state + 2] != 'Z';
}

Bytes Script(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The tool leaves a helper behind that keeps its output pipes open for ten
// minutes: the run must be over while the helper still runs. No clock is
// read; a harness that waited for the pipes to close would find the helper
// gone.
TEST(ToolRunner, RunEndsWithTheToolNotWithTheProcessesItLeaves) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "runs a shell script as the tool";
    Sandbox sandbox;
    sandbox.Write("leaves_a_helper.sh", Script("sleep 600 &\necho $! >helper.pid\necho out\nexit 3\n"));
    ToolRun run = RunWithToolSetting(sandbox, "/bin/sh leaves_a_helper.sh");
    pid_t helper = 0;
    std::ifstream(sandbox.Folder() + "/helper.pid") >> helper;
    ASSERT_GT(helper, 0);
    const bool helperRunning = StillRunning(helper);
    kill(helper, SIGKILL);
    ExpectRun(run, "out\n", 3);
    EXPECT_TRUE(helperRunning) << "the run lasted as long as the helper";
}

TEST(ToolRunner, QuotedPathKeepsItsBlanks) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "runs a shell script as the tool";
    Sandbox sandbox;
    sandbox.Write("folder with blanks/the tool.sh", Script("echo \"$#:$1\"\n"));
    ExpectRun(RunWithToolSetting(sandbox, "/bin/sh 'folder with blanks/the tool.sh' 'one word'"), "1:one word\n", 0);
}

// The runner as the Windows suite sets it up (or, with `underWine` false,
// as the native suite does), with a prefix folder of its own, while it lives.
class PretendWine {
public:
    explicit PretendWine(bool underWine)
        : prefix_((std::filesystem::temp_directory_path() / ("rareduzuver-prefix-" + std::to_string(getpid())))
                      .string()),
          windows_("RAREDUZUVER_WINDOWS", underWine ? std::optional<std::string>("1") : std::nullopt),
          shared_("RAREDUZUVER_WINEPREFIX", prefix_) {
        std::filesystem::create_directories(prefix_);
    }
    ~PretendWine() { std::filesystem::remove_all(prefix_); }
    PretendWine(const PretendWine&) = delete;
    PretendWine& operator=(const PretendWine&) = delete;

private:
    std::string prefix_;
    ScopedVariable windows_;
    ScopedVariable shared_;
};

// A script that counts its starts in the file "starts": its first `silent`
// starts print `speech` (a printf format) and end with status 1, the later
// ones run `then`.
Bytes CountingScript(int silent, const std::string& speech, const std::string& then) {
    return Script("n=$(($(cat starts 2>/dev/null || echo 0) + 1))\n"
                  "echo $n >starts\n"
                  "if [ $n -le " +
                  std::to_string(silent) + " ]; then printf '" + speech + "'; exit 1; fi\n" + then);
}

int Starts(const Sandbox& sandbox) {
    int starts = 0;
    std::ifstream(sandbox.Folder() + "/starts") >> starts;
    return starts;
}

// What Wine writes on standard error as it loads the executable, when the
// runner asks it to (WINEDEBUG=+loaddll): the runner takes it out.
const std::string kLoadedLine =
    "printf '0104:trace:loaddll:build_module Loaded L\"Z:\\\\t\\\\tool.exe\" at 0000000140000000: native\\n' >&2\n";

struct SilentStart : NamedCase {
    bool underWine;
    int silentStarts;     // how many starts end at once with status 1
    bool loaded;          // whether Wine names the executable loaded in those
    const char* speech;   // what those starts print ("" for nothing)
    int starts;           // how many starts the run makes
    std::string out;
    int status;
};

class SilentRuns : public testing::TestWithParam<SilentStart> {};

// The first starts end at once with status 1; a later one prints "out" and
// ends with 0. Under Wine every start but those that never loaded the
// executable names it loaded, as Wine does.
TEST_P(SilentRuns, AreTheResultUnlessWineNeverLoadedTheTool) {
    const SilentStart& scenario = GetParam();
    PretendWine wine(scenario.underWine);
    Sandbox sandbox;
    const std::string loaded = scenario.underWine ? kLoadedLine : "";
    Bytes script = Script(scenario.loaded ? loaded : "");
    const Bytes rest = CountingScript(scenario.silentStarts, scenario.speech, loaded + "echo out\n");
    script.insert(script.end(), rest.begin(), rest.end());
    sandbox.Write("tool.sh", script);
    ExpectRun(RunWithToolSetting(sandbox, "/bin/sh tool.sh"), scenario.out, scenario.status);
    EXPECT_EQ(Starts(sandbox), scenario.starts);
}

INSTANTIATE_TEST_SUITE_P(
    ToolRunner, SilentRuns,
    testing::Values(SilentStart{"a silent run of the tool under Wine", true, 1, true, "", 1, "", 1},
                    SilentStart{"a status 1 that prints under Wine", true, 1, true, "differs\\n", 1, "differs\n", 1},
                    SilentStart{"natively a silent start is the result", false, 1, false, "", 1, "", 1},
                    SilentStart{"a start Wine ended before loading the tool", true, 1, false, "", 2, "out\n", 0},
                    SilentStart{"two such starts", true, 2, false, "", 3, "out\n", 0},
                    SilentStart{"three such starts still fail", true, 3, false, "", 3, "", 1}),
    CaseName());

// The file holder likewise: a start that says nothing is reported as not
// holding the file, and not made again.
TEST(ToolRunner, SilentFileHolderIsNotStartedAgain) {
    PretendWine wine(true);
    ScopedVariable holder("RAREDUZUVER_HOLDER", "/bin/sh holder.sh");
    Sandbox sandbox;
    sandbox.Write("holder.sh", CountingScript(1, "", "echo held\ncat >/dev/null\n"));
    {
        HeldFile held(sandbox, "x.ses");
        EXPECT_FALSE(held.Held());
        EXPECT_EQ(held.Reply(), "");
    }
    EXPECT_EQ(Starts(sandbox), 1);
}

struct Split : NamedCase {
    const char* line;
    std::vector<std::string> words;
};

class CommandLines : public testing::TestWithParam<Split> {};

TEST_P(CommandLines, SplitIntoWords) { EXPECT_EQ(CommandWords(GetParam().line), GetParam().words); }

INSTANTIATE_TEST_SUITE_P(
    ToolRunner, CommandLines,
    testing::Values(Split{"one word", "/build/rareduzuver", {"/build/rareduzuver"}},
                    Split{"blanks and tabs between words", "  wine \t /b/x.exe  ", {"wine", "/b/x.exe"}},
                    Split{"quoted path", "wine '/home/First Last/x.exe'", {"wine", "/home/First Last/x.exe"}},
                    Split{"quotes inside a word", "a'b c'd e", {"ab cd", "e"}},
                    Split{"empty quotes are a word", "x '' y", {"x", "", "y"}},
                    Split{"nothing", "   ", {}}),
    CaseName());

}  // namespace
