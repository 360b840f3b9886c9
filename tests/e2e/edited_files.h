// What the tests of --get and --set need beyond the Sandbox: the bytes of a
// file as the tool left it, whether it is there at all, and a run that the
// fault plan pauses while the test plays another program.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "session_builder.h"
#include "tool_runner.h"

inline bool FileExists(const Sandbox& sandbox, const std::string& name) {
    return std::filesystem::exists(std::filesystem::path(sandbox.Folder()) / name);
}

// A full profile whose last used port is `port`, and the text --set prints
// when the port of such a profile changes.
inline Bytes ProfileWithPort(int port) {
    SessionBuilder profile = FullSessionProfile();
    profile.Set("Last Used Port", port);
    return profile.Build();
}

inline std::string PortChangeText(const std::string& beforeName, const std::string& name, int from, int to) {
    return "\nComparing SES files " + beforeName + " : " + name + "\n" +
           "\nGeneral Options ----------------------------------------\n\n" + "Last Used Port:                " +
           std::to_string(from) + " : " + std::to_string(to) + "\n";
}

inline Bytes ReadBack(const Sandbox& sandbox, const std::string& name) {
    std::ifstream in(std::filesystem::path(sandbox.Folder()) / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Path(const Sandbox& sandbox, const std::string& name) { return sandbox.Folder() + "/" + name; }

// Every name in the sandbox folder (or its folder `under`) but the home
// folder and the Wine prefix the Sandbox keeps there, which are not the
// user's files; sorted.
inline std::vector<std::string> Names(const Sandbox& sandbox, const std::string& under = "") {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path(sandbox, under))) {
        std::string name = entry.path().filename().string();
        if (name != "home" && name != "prefix") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The files of the sandbox folder (or its folder `under`), sorted, each with its size and a
// checksum of its bytes (folders by name alone): a picture of the folder to
// compare before and after a run.
inline std::string FolderPicture(const Sandbox& sandbox, const std::string& under = "") {
    const std::vector<std::string> names = Names(sandbox, under);
    const std::string prefix = under.empty() ? "" : under + "/";
    std::string picture;
    for (const std::string& name : names) {
        picture += name;
        if (std::filesystem::is_regular_file(std::filesystem::path(sandbox.Folder()) / (prefix + name))) {
            Bytes bytes = ReadBack(sandbox, prefix + name);
            std::uint32_t sum = 2166136261u;  // FNV-1a
            for (std::uint8_t b : bytes) sum = (sum ^ b) * 16777619u;
            picture.append(" ").append(std::to_string(bytes.size())).append(" ").append(std::to_string(sum));
        }
        picture += "\n";
    }
    return picture;
}

// The command that starts the tool itself, as the Sandbox starts it.
inline std::vector<std::string> ToolWords() {
    const char* setting = std::getenv("RAREDUZUVER_TOOL");
    if (setting && *setting) return CommandWords(setting);
    return {RAREDUZUVER_TOOL};
}

// A run of the tool that RAREDUZUVER_TEST_FAULT=pause:N (set in the
// sandbox) stops with SIGSTOP before its Nth step: StartPaused starts it
// and returns once it has stopped (false when it ended instead);
// FinishPaused continues it and returns what it printed and its status.
struct PausedRun {
    int process = -1;
    int output = -1;
};

inline bool StartPaused(const Sandbox& sandbox, const std::vector<std::string>& arguments, PausedRun& run) {
    int input = -1;
    run.process = sandbox.Start(ToolWords(), arguments, &input, &run.output);
    close(input);
    int status = 0;
    return waitpid(run.process, &status, WUNTRACED) == run.process && WIFSTOPPED(status);
}

inline ToolRun FinishPaused(PausedRun& run) {
    kill(run.process, SIGCONT);
    ToolRun done;
    char buffer[4096];
    for (ssize_t got; (got = read(run.output, buffer, sizeof buffer)) > 0;) {
        done.out.append(buffer, static_cast<std::size_t>(got));
    }
    close(run.output);
    int status = 0;
    waitpid(run.process, &status, 0);
    done.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    done.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return done;
}

// Runs the tool through `prefix` (such as setpriv), returning its output and
// status; standard error is not seen this way.
inline ToolRun RunThrough(const Sandbox& sandbox, std::vector<std::string> prefix, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = ToolWords();
    prefix.insert(prefix.end(), words.begin(), words.end());
    int input = -1, output = -1;
    int process = sandbox.Start(prefix, arguments, &input, &output);
    close(input);
    ToolRun run;
    char buffer[65536];
    for (ssize_t got; (got = read(output, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        run.out.append(buffer, static_cast<std::size_t>(got));
    }
    close(output);
    int status = 0;
    waitpid(process, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

inline const std::vector<std::string> kOrdinaryUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};

inline bool CanRunAsOrdinaryUser() {
    return geteuid() == 0 && std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null") == 0;
}
