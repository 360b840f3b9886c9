#include "tool_runner.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The one setting that says how the tool is started: the words of
// RAREDUZUVER_TOOL when it is set (for example "wine /path/rareduzuver.exe"),
// else the tool this build made, whose path is one word whatever it holds.
std::vector<std::string> ToolCommand() {
    const char* setting = std::getenv("RAREDUZUVER_TOOL");
    if (setting && *setting) return CommandWords(setting);
    return {RAREDUZUVER_TOOL};
}

constexpr char kKeyListFolder[] = "drive_c/Program Files (x86)/Olverun/TarnuTN3270";
constexpr int kTimeoutMilliseconds = 120000;
// How often a run still going is checked for its end.
constexpr int kPollMilliseconds = 10;

// Starts `words` (the program found on PATH unless given with a folder) in
// `folder` with `environment`; its standard input, output and error are the
// given descriptors, /dev/null for -1. All the parent's pipe ends are
// close-on-exec, so the child keeps only these three.
pid_t Spawn(std::vector<std::string> words, const std::string& folder, std::vector<std::string> environment,
            const int (&streams)[3]) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        for (int stream = 0; stream < 3; ++stream) {
            int fd = streams[stream] >= 0 ? streams[stream] : open("/dev/null", stream == 0 ? O_RDONLY : O_WRONLY);
            dup2(fd, stream);
        }
        if (chdir(folder.c_str()) != 0) _exit(127);
        execve(argv[0], argv.data(), envp.data());
        if (errno == ENOENT) execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return child;
}

// The prefix this test process runs the Windows build in, of the booted
// prefixes `setting` names (separated by ':'): the first that no other test
// process holds, else (all held) one it waits for. The process holds it (a
// lock on a file in it) until it ends, so that tests running at once each
// have a prefix, a key.lst and a wineserver of their own.
std::string HeldPrefix(const std::string& setting) {
    static std::map<std::string, std::string> held;
    if (auto found = held.find(setting); found != held.end()) return found->second;
    std::vector<std::string> prefixes;
    for (std::size_t start = 0;;) {
        std::size_t end = setting.find(':', start);
        prefixes.push_back(setting.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    auto take = [&](const std::string& prefix, int how) {
        int fd = open((prefix + "/rareduzuver-test.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) throw std::runtime_error("cannot open the lock of the Wine prefix " + prefix);
        while (flock(fd, how) != 0) {
            const int error = errno;
            if (error == EINTR) continue;
            close(fd);
            if (error == EWOULDBLOCK) return false;
            throw std::runtime_error("cannot lock the Wine prefix " + prefix);
        }
        return true;  // the descriptor stays open, and the lock held, until the process ends
    };
    for (const std::string& prefix : prefixes) {
        if (take(prefix, LOCK_EX | LOCK_NB)) return held[setting] = prefix;
    }
    const std::string& prefix = prefixes[static_cast<std::size_t>(getpid()) % prefixes.size()];
    take(prefix, LOCK_EX);
    return held[setting] = prefix;
}

// Under Wine each start of the tool has Wine name on standard error the
// modules it loads (WINEDEBUG=-all,+loaddll), and the runner takes those
// lines out of what the tool wrote there. They tell a run of the tool from
// a start that Wine failed before the executable was loaded (now and then,
// about one start in a few thousand on a loaded machine, Wine ends a start
// at once with status 1 and nothing else, a fault of its own not seen in
// thousands of starts outside the suite): only such a start is made again,
// kStartsAgain times at most, and said so in the test's log. A run in which
// the executable was loaded is the result, whatever it printed, so no
// failure of the tool is ever hidden; a silent status 1 is one
// (`--output FILE --exit-code` ends so when the files differ).
constexpr char kWineDebug[] = "-all,+loaddll";
constexpr int kStartsAgain = 2;

bool IsWineModuleLine(const std::string& line) {
    std::size_t colon = line.find(':');
    return colon > 0 && colon != std::string::npos &&
           line.find_first_not_of("0123456789abcdef") == colon && line.compare(colon, 15, ":trace:loaddll:") == 0;
}

// Takes Wine's module lines out of `err`; whether one of them is the
// executable's (the one module loaded as "native": Wine's own are builtin).
bool TakeOutWineModuleLines(std::string& err) {
    std::string kept;
    bool executable = false;
    for (std::size_t start = 0; start < err.size();) {
        std::size_t end = err.find('\n', start);
        end = end == std::string::npos ? err.size() : end + 1;
        const std::string line = err.substr(start, end - start);
        if (IsWineModuleLine(line)) {
            executable = executable || line.find(": native") != std::string::npos;
        } else {
            kept += line;
        }
        start = end;
    }
    err = kept;
    return executable;
}

std::string WithoutCarriageReturns(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace

std::vector<std::string> CommandWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ' ' || line[i] == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else if (line[i] == '\'') {
            std::size_t end = line.find('\'', i + 1);
            if (end == std::string::npos) throw std::runtime_error("unmatched quote in: " + line);
            word.append(line, i + 1, end - i - 1);
            inWord = true;
            i = end;
        } else {
            word += line[i];
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

bool TestingWindowsBuild() {
    const char* setting = std::getenv("RAREDUZUVER_WINDOWS");
    return setting && std::strcmp(setting, "1") == 0;
}

bool TestingSanitizedBuild() {
    const char* setting = std::getenv("RAREDUZUVER_SANITIZED");
    return setting && std::strcmp(setting, "1") == 0;
}

Sandbox::Sandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rareduzuver-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    std::filesystem::create_directories(folder_ + "/home");
    const char* shared = std::getenv("RAREDUZUVER_WINEPREFIX");
    sharedPrefix_ = shared && *shared;
    prefix_ = sharedPrefix_ ? HeldPrefix(shared) : folder_ + "/prefix";
    // A prefix of its own would cost every Sandbox Wine's seconds-long boot
    // and leave its server and services running.
    if (TestingWindowsBuild() && !sharedPrefix_) {
        std::filesystem::remove_all(folder_);
        throw std::runtime_error("the Windows build runs in a booted Wine prefix: set RAREDUZUVER_WINEPREFIX "
                                 "(see tests/wine/suite.sh)");
    }
    // A shared prefix may still hold the key.lst of an earlier test (one
    // that crashed, say): every Sandbox starts without one.
    if (sharedPrefix_) RemoveKeyList();
}

Sandbox::~Sandbox() {
    std::error_code ignored;
    if (sharedPrefix_) std::filesystem::remove_all(prefix_ + "/" + kKeyListFolder + "/key.lst", ignored);
    std::filesystem::remove_all(folder_, ignored);
}

void Sandbox::RemoveKeyList() const {
    std::filesystem::remove_all(prefix_ + "/" + kKeyListFolder + "/key.lst");
}

void Sandbox::Write(const std::string& name, const Bytes& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(folder_ + "/" + name).parent_path());
    std::ofstream file(folder_ + "/" + name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + name);
}

void Sandbox::MakeFolder(const std::string& name) const {
    std::filesystem::create_directories(folder_ + "/" + name);
}

void Sandbox::WriteKeyList(const Bytes& bytes) const {
    std::string folder = prefix_ + "/" + kKeyListFolder;
    std::filesystem::create_directories(folder);
    std::ofstream file(folder + "/key.lst", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write key.lst");
}

void Sandbox::SetEnvironment(const std::string& name, std::optional<std::string> value) {
    environment_[name] = std::move(value);
}

std::vector<std::string> Sandbox::Environment() const {
    std::map<std::string, std::optional<std::string>> changes = {{"HOME", folder_ + "/home"}, {"WINEPREFIX", prefix_}};
    if (TestingWindowsBuild()) changes["WINEDEBUG"] = kWineDebug;
    for (const auto& [name, value] : environment_) changes[name] = value;
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        if (!changes.contains(text.substr(0, text.find('=')))) environment.push_back(text);
    }
    for (const auto& [name, value] : changes) {
        if (value) environment.push_back(name + "=" + *value);
    }
    return environment;
}

int Sandbox::Start(std::vector<std::string> command, const std::vector<std::string>& arguments, int* input,
                   int* output) const {
    command.insert(command.end(), arguments.begin(), arguments.end());
    int inPipe[2], outPipe[2];
    if (pipe2(inPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_t child = Spawn(command, folder_, Environment(), {inPipe[0], outPipe[1], -1});
    close(inPipe[0]);
    close(outPipe[1]);
    *input = inPipe[1];
    *output = outPipe[0];
    return child;
}

ToolRun Sandbox::Run(const std::vector<std::string>& arguments, const std::optional<std::string>& input) const {
    ToolRun run = RunOnce(arguments, input);
    if (!TestingWindowsBuild()) return run;
    for (int again = 0; again < kStartsAgain && !TakeOutWineModuleLines(run.err); ++again) {
        if (run.status == 0 || !run.out.empty() || !run.err.empty()) return run;
        std::printf("Wine ended a start of the tool (status %d) before it loaded the executable; started again\n",
                    run.status);
        run = RunOnce(arguments, input);
    }
    TakeOutWineModuleLines(run.err);
    return run;
}

ToolRun Sandbox::RunOnce(const std::vector<std::string>& arguments, const std::optional<std::string>& input) const {
    std::vector<std::string> words = ToolCommand();
    words.insert(words.end(), arguments.begin(), arguments.end());
    int inPipe[2] = {-1, -1}, outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (input) {
        // Written whole before the tool starts, so the pipe must hold it.
        if (input->size() > 65536 || pipe2(inPipe, O_CLOEXEC) != 0) throw std::runtime_error("input pipe failed");
        if (write(inPipe[1], input->data(), input->size()) != static_cast<ssize_t>(input->size())) {
            throw std::runtime_error("input pipe failed");
        }
        close(inPipe[1]);
    }
    pid_t child = Spawn(words, folder_, Environment(), {inPipe[0], outPipe[1], errPipe[1]});
    if (input) close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);

    // The output is read until the tool has ended and its pipes are empty,
    // not until every writer has closed them: under Wine a helper process
    // the tool started (wineserver, services) may inherit the pipes and
    // keep them open long after the tool is gone.
    ToolRun run;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    int status = 0;
    bool ended = false;
    bool killed = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMilliseconds);
    while (open > 0) {
        int ready = poll(fds, 2, ended ? 0 : kPollMilliseconds);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready == 0) {
            if (ended) break;  // gone, and nothing more in the pipes
            if (waitpid(child, &status, WNOHANG) == child) {
                ended = true;
            } else if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                killed = true;
            }
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& fd : fds) {
        if (fd.fd >= 0) close(fd.fd);
    }
    if (!ended) waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    if (killed) ADD_FAILURE() << "the tool did not end within " << kTimeoutMilliseconds / 1000 << " s";
    run.rawOut = run.out;
    if (TestingWindowsBuild()) run.out = WithoutCarriageReturns(run.out);
    return run;
}

HeldFile::HeldFile(const Sandbox& sandbox, const std::string& name, Sharing sharing) {
    const char* setting = std::getenv("RAREDUZUVER_HOLDER");
    if (!setting || !*setting) {
        reply_ = "RAREDUZUVER_HOLDER is not set";
        return;
    }
    int output = -1;
    std::vector<std::string> arguments{name};
    if (sharing == Sharing::AsTheEmulator) arguments.insert(arguments.begin(), "--shared");
    process_ = sandbox.Start(CommandWords(setting), arguments, &input_, &output);
    // Its first line says whether it holds the file.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMilliseconds);
    std::string text;
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd fd = {output, POLLIN, 0};
        if (poll(&fd, 1, kPollMilliseconds) <= 0) continue;
        char buffer[256];
        ssize_t got = read(output, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(output);
    reply_ = WithoutCarriageReturns(text);
    if (!reply_.empty() && reply_.back() == '\n') reply_.pop_back();
}

HeldFile::~HeldFile() { Stop(); }

int HeldFile::Stop() {
    if (process_ < 0) return 0;
    close(input_);  // the end of its input lets it close the file and end
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMilliseconds);
    while (waitpid(process_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(process_, SIGKILL);
            waitpid(process_, &status, 0);
            break;
        }
        poll(nullptr, 0, 5);
    }
    process_ = -1;
    return status;
}

std::string Golden(const std::string& name) {
    std::ifstream file(std::string(RAREDUZUVER_GOLDEN_DIR) + "/" + name, std::ios::binary);
    if (!file) ADD_FAILURE() << "missing golden file " << name;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void ExpectRun(const ToolRun& run, const std::string& out, int status) {
    EXPECT_EQ(run.signal, 0) << "the tool died by a signal";
    EXPECT_EQ(run.err, "") << "the tool wrote to standard error";
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(run.out, out);
}

void ExpectOpenError(const ToolRun& run, const std::string& printedBefore, const std::string& name,
                     int posixCode, int windowsCode) {
    std::string head = printedBefore + "Error opening file " + name + "\nrc=";
    if (!TestingWindowsBuild()) {
        ExpectRun(run, head + std::to_string(posixCode) + " msg=" + std::strerror(posixCode) + "\n", 8);
        return;
    }
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 8);
    ASSERT_EQ(run.out.substr(0, head.size()), head);
    EXPECT_EQ(std::atoi(run.out.c_str() + head.size()), windowsCode) << run.out;
}

ToolRun ComparePair(const Sandbox& sandbox, const std::string& extension, const Bytes& first, const Bytes& second) {
    sandbox.Write("a." + extension, first);
    sandbox.Write("b." + extension, second);
    return sandbox.Run({"a." + extension, "b." + extension});
}
