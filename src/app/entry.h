// The whole run behind main: arguments, loading, refusals, dispatch.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "edit/edit_runs.h"
#include "platform/platform.h"
#include "kinds/file_kinds.h"
#include "run/run_state.h"

// Whether the command line begins with an option (or -h, /?): such a run
// reads its options; any other is a plain listing or comparison.
bool BeginsWithOption(int argc, const char* const* argv);

// Runs the tool on a command line (argv[0] is the program name), writing
// everything to `out`, and returns the exit status. `functionList` tells
// the reports where the function list comes from. A run whose output could
// not be written ends with kStatusError, whatever its report returned; so
// does one that runs out of memory, after kOutOfMemory.
int RunTool(int argc, const char* const* argv, std::FILE* out, FunctionListSource functionList = {});

// The line a run ends with when memory runs out, status kStatusError.
inline constexpr char kOutOfMemory[] = "rareduzuver: out of memory (the run stopped)\n";

// Hands a filled run to the report of its kind; the refusals of unknown
// kinds and of comparing toolbars or keypads come first.
int DispatchReport(const RunState& run);

void PrintUsage(std::FILE* out);

// The options that may stand before the file names.
enum class RunMode : std::uint8_t { Report, Help, Version, Check, Table, Get, Set, Convert, Restore, Build };

struct CommandLine {
    RunMode mode = RunMode::Report;
    RunOptions options;
    std::vector<const char*> getPaths;  // --get, in command-line order
    std::vector<SetRequest> sets;    // --set, in command-line order
    const char* convertTarget = nullptr;  // --to
    const char* codePage = nullptr;       // --code-page
    const char* zeroCells = nullptr;      // --zero-cells
    const char* buildJson = nullptr;      // --build JSON FILE
    const char* buildTarget = nullptr;
    const char* const* names = nullptr;  // the words after the options
    int nameCount = 0;
    // How the files are chosen (file_arguments.cpp).
    const char* filesFrom = nullptr;  // --files-from LIST ("-": standard input)
    const char* kind = nullptr;       // --kind ses|key|bar|pad
    bool follow = false;              // --follow: --recurse enters links to folders
    bool hidden = false;              // --hidden: folders and patterns take hidden and system files
    const char* functionList = nullptr;  // --function-list FILE: the function list instead of key.lst
};

// The file names of a run with options, after ExpandFileArguments.
struct FileArguments {
    std::vector<std::string> storage;
    std::vector<const char*> names;  // into storage
    int hiddenLeftOut = 0;  // hidden or system parameter files that folders and patterns passed over
};
// "2 hidden files left out (--hidden takes them)": hidden or system files
// on Windows, names that begin with "." elsewhere.
std::string HiddenLeftOutText(int count);
// Turns the file arguments of a run with options, and the names of its
// --files-from list after them, into the names of its files: a folder
// becomes the .ses, .key, .bar and .pad files directly in it (with
// --recurse, in its whole tree, each folder once, links to folders entered
// only with --follow), folder by folder in name order, of the run's kind
// where it has one (--kind, else the kind of the first file named); where
// the system leaves patterns to the program, "*" and "?" in an argument's
// last part match the long names of the files in its folder (with
// --recurse, in every folder below it). A file named twice, by any name, is
// kept where it is first named, in every mode but the listing and
// comparison. A pattern that matches nothing, a folder that holds no such
// file, a list that cannot be read, or folders of several kinds in a mode
// that takes one, is refused. Returns kStatusOk or kStatusError after the
// refusal.
int ExpandFileArguments(const RunState& run, const CommandLine& line, FileArguments& files);

// Reads the options from argv[1] on. Returns kStatusOk, or kStatusError
// after refusing an unknown option or a missing option argument.
int ParseOptions(int argc, const char* const* argv, std::FILE* out, CommandLine& line);

// Refuses (kStatusError) a run given more or fewer file names than its
// mode takes; kStatusOk when the count is one it takes.
int RefuseFileCount(const RunState& run, const CommandLine& line);

// The usage text followed by the options, for --help.
void PrintHelp(std::FILE* out);
