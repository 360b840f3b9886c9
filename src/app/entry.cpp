// The run's spine: argument count, names, extensions and compare mode,
// loading each file whole into a zero-filled block, then the dispatch.
// The order of the steps decides which message a faulty command line gets.
#include "app/entry.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "check/check_report.h"
#include "convert/convert.h"
#include "edit/edit_runs.h"
#include "edit/edit_transaction.h"
#include "output/progress.h"
#include "platform/platform.h"
#include "run/load_file.h"
#include "table/table_report.h"

namespace {

constexpr std::size_t kExtensionRoom = sizeof(RunState::firstExtension) - 1;

// An extension too long for its buffer stays empty, so it is never taken
// for a supported kind.
void StoreExtension(const char* extension, char (&buffer)[20]) {
    if (std::strlen(extension) > kExtensionRoom) return;
    for (std::size_t i = 0; extension[i]; ++i) buffer[i] = UpperCaseLetter(extension[i]);
}

void StoreName(const char* name, char (&buffer)[kPathRoom]) {
    if (std::strlen(name) < sizeof buffer) std::strcpy(buffer, name);
}

}  // namespace

namespace {

// A run that runs out of memory is refused as any other: its line on the
// run's output after what it printed, status 8, never an abort or a word
// on standard error. A change stopped so is left as a run killed at that
// point leaves it, for the next run in its folder to clear up.
int RefuseOutOfMemory(const RunState& run) { return RefuseRun(run, "%s", kOutOfMemory); }

// The listing or comparison of one or two named files, after the names,
// extensions and loading checks, in the order that decides which message a
// faulty command line gets.
// After options (`withOptions`) a NAME.bak is read as the kind of NAME.
int RunReport(RunState& run, const char* firstName, const char* secondName, bool withOptions = false) {
    StoreName(firstName, run.firstName);
    StoreName(secondName, run.secondName);
    std::string firstExtension = withOptions ? KindExtensionOf(firstName) : ExtensionOf(firstName);
    std::string secondExtension = withOptions ? KindExtensionOf(secondName) : ExtensionOf(secondName);
    StoreExtension(firstExtension.c_str(), run.firstExtension);

    if (*secondName) {
        StoreExtension(secondExtension.c_str(), run.secondExtension);
        if (!SameExtension(firstExtension.c_str(), secondExtension.c_str())) {
            return RefuseRun(run, "When comparing files, both need to be the same type\n");
        }
        run.compareMode = true;
    }

    OwnedBlock firstBlock;
    // A JSON listing carries the file's length (a rebuild needs it).
    std::int64_t* length =
        withOptions && !run.compareMode && run.options.format == OutputFormat::Json ? &run.firstLength : nullptr;
    // A plain command line keeps its names' old limit; after options a path
    // may be as long as the system takes.
    const std::size_t longest = withOptions ? kLongestPath : kNameRoom;
    if (LoadFailure failure = LoadFileImage(firstName, firstBlock, nullptr, length, nullptr, longest);
        failure != LoadFailure::None) {
        return RefuseWithSystemError(run, firstName, failure);
    }
    run.first.bytes = firstBlock.get();

    OwnedBlock secondBlock;
    if (run.compareMode) {
        LoadFailure failure = LoadFileImage(secondName, secondBlock, nullptr, nullptr, nullptr, longest);
        if (failure == LoadFailure::Memory) return RefuseWithSystemError(run, secondName, failure);
        if (failure != LoadFailure::None) return RefuseRun(run, "Error opening file2 %s\n", secondName);
        run.second.bytes = secondBlock.get();
    }

    return DispatchReport(run);
}

// What --to reads its file with: the listings' own loading.
int LoadForConvert(const char* name, OwnedBlock& block) {
    LoadFailure failure = LoadFileImage(name, block);
    return failure == LoadFailure::None ? 0 : LoadFailureCode(failure);
}

// The mode a command line asks for, its options already read and checked:
// first what the mode's own options ask for, then the count of its files.
int RunAskedMode(RunState& run, const CommandLine& line) {
    if (line.mode == RunMode::Help) {
        PrintHelp(run.out);
        return kStatusOk;
    }
    if (line.mode == RunMode::Version) {
        std::fprintf(run.out, "rareduzuver %s\n", RAREDUZUVER_VERSION);
        return kStatusOk;
    }
    ConvertChoices convert;
    int status = kStatusOk;
    if (line.mode == RunMode::Convert) {
        status = ReadConvertRequest(run, {line.convertTarget, line.codePage, line.zeroCells, LoadForConvert}, convert);
    } else if (line.mode == RunMode::Table) {
        status = RefuseTableShape(run);
    }
    if (status == kStatusOk) status = RefuseFileCount(run, line);
    if (status != kStatusOk) return status;
    switch (line.mode) {
        case RunMode::Report:
            return RunReport(run, line.names[0], line.nameCount == 2 ? line.names[1] : "", true);
        case RunMode::Check:
            return RunCheckReport(run, line.names, line.nameCount);
        case RunMode::Table:
            return PrintTable(run, line.names, line.nameCount);
        case RunMode::Get:
            return RunGet(run, line.getPaths, line.names, line.nameCount);
        case RunMode::Set:
            return RunSet(run, line.sets, line.names, line.nameCount);
        case RunMode::Convert:
            return RunConvert(run, convert, line.names[0]);
        case RunMode::Restore:
            return RunRestore(run, line.names, line.nameCount);
        case RunMode::Build:
            return RunBuild(run, line.buildJson, line.buildTarget);
        case RunMode::Help:
        case RunMode::Version:
            break;  // answered above
    }
    return kStatusOk;
}

// The mode, then what folders and patterns passed over, said after a text
// report (a JSON report has it as a member; CSV, a page and a converted
// keymap have no place for it).
int RunAndSay(RunState& run, const CommandLine& line) {
    BeginProgress(static_cast<std::size_t>(line.nameCount), "files read");
    int status = RunAskedMode(run, line);
    EndProgress();
    if (run.hiddenLeftOut > 0 && run.options.format == OutputFormat::Text && line.mode != RunMode::Convert) {
        std::fprintf(run.out, "rareduzuver: %s\n", HiddenLeftOutText(run.hiddenLeftOut).c_str());
    }
    return status;
}

// Copies the whole of `from`, from its start, to `to`.
void CopyStream(std::FILE* from, std::FILE* to) {
    std::rewind(from);
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, from)) > 0;) std::fwrite(buffer, 1, got, to);
}

// Whether the run changes files, so that an output that fails still has a
// change to tell of.
bool ChangesFiles(const CommandLine& line) {
    return (line.mode == RunMode::Set || line.mode == RunMode::Restore || line.mode == RunMode::Build) &&
           !line.options.dryRun;
}

// The files a run reads, by the names given.
std::vector<const char*> InputsOf(const CommandLine& line) {
    std::vector<const char*> inputs(line.names, line.names + line.nameCount);
    for (const char* name : {line.buildJson, line.buildTarget, line.filesFrom}) {
        if (name) inputs.push_back(name);
    }
    return inputs;
}

// Why FILE may not take the output, told before anything is read: what an
// output would destroy (a folder, a device or anything else that is no
// regular file; a file the run reads, known by its identity whatever its
// name; a profile, key table, toolbar or keypad, or a backup of one; a
// file the tool keeps beside the files it changes), or a link that leads to
// no file, which would be replaced by a plain file. Empty when it may.
std::string OutputRefusal(const CommandLine& line, const char* target, bool exists, const FileState& state) {
    std::string linked;
    if (!exists && ResolveLink(target, linked)) return "is a symbolic link to no file; --output does not replace it";
    if (exists && state.folder) return "is a folder; --output writes a file";
    if (exists && !state.regular) return "is no regular file; --output writes a file, a device or a pipe";
    for (const std::string& name : {FileNameOf(target), FileNameOf(ChangedPath(target))}) {
        if (FileKindOf(name.c_str())) {
            return "is named as a profile, key table, toolbar or keypad, or a backup of one; --output does not "
                   "write over one";
        }
        if (IsNameOfTheTool(name)) {
            return "is named as a file the tool keeps beside the files it changes; --output does not write over one";
        }
    }
    const bool known = exists && (state.device != 0 || state.inode != 0);
    for (const char* input : InputsOf(line)) {
        FileState read;
        if (known && FileStateOf(input, read) && read.device == state.device && read.inode == state.inode) {
            return std::string("is ") + input + ", which this run reads; --output does not write over it";
        }
    }
    return {};
}

// After a run that changed files, an output that could not be written
// must not hide the change.
int OutputFailed(const RunState& run, const CommandLine& line, const char* target, int code) {
    if (ChangesFiles(line)) {
        return RefuseRun(run, "rareduzuver: writing %s failed, but the change it was to report was made\nrc=%d msg=%s",
                         target, code, SystemErrorText(code));
    }
    return RefuseRun(run, "rareduzuver: writing %s failed (nothing changed)\nrc=%d msg=%s", target, code,
                     SystemErrorText(code));
}

// FILE could not be opened or made: the run has not begun.
int CannotWrite(const RunState& run, const char* target) {
    int code = LastErrorCode();
    return RefuseRun(run, "rareduzuver: %s cannot be written (nothing changed)\nrc=%d msg=%s", target, code,
                     SystemErrorText(code));
}

// The asked mode, its output going into `into`.
int RunAskedModeInto(RunState& run, const CommandLine& line, std::FILE* into) {
    std::FILE* screen = run.out;
    run.out = into;
    int status;
    try {
        status = RunAndSay(run, line);
    } catch (const std::bad_alloc&) {
        status = RefuseOutOfMemory(run);  // a refusal like any other
    }
    run.out = screen;
    return status;
}

// --output to a device or a pipe: the run writes into it as it goes.
int RunIntoStream(RunState& run, const CommandLine& line) {
    const char* target = line.options.output;
    std::FILE* stream = OpenOutputStream(target);
    if (!stream) return CannotWrite(run, target);
    int status = RunAskedModeInto(run, line, stream);
    if (!CloseOutputStream(stream)) return OutputFailed(run, line, target, LastErrorCode());
    return status;
}

// --output FILE: the run writes into a new file beside FILE, named as the
// new bytes of a change are (.FILE.rdz-out-RUN, removed by the next change
// in that folder once this process has ended); a run that succeeds (status
// 0 or 1) then flushes it and renames it over FILE in one step. A refused
// run leaves FILE as it was and shows its refusal on the standard output;
// so does an output that cannot be written, with status 8. FILE is checked
// first (OutputRefusal); a device or a pipe is written as a stream.
int RunIntoFile(RunState& run, const CommandLine& line) {
    const char* target = line.options.output;
    FileState state;
    bool exists = FileStateOf(target, state);
    if (exists && state.stream) return RunIntoStream(run, line);
    if (std::string refused = OutputRefusal(line, target, exists, state); !refused.empty()) {
        return RefuseRun(run, "rareduzuver: %s %s\n", target, refused.c_str());
    }
    OutputTransaction output;
    if (!output.Hold(ChangedPath(target))) return CannotWrite(run, target);
    int status = RunAskedModeInto(run, line, output.Stream());
    if (status == kStatusError) {
        CopyStream(output.Stream(), run.out);
        return status;
    }
    if (!output.Commit()) return OutputFailed(run, line, target, LastErrorCode());
    return status;
}

// A command line that begins with an option: the options, then the mode
// they ask for; a listing or comparison then runs as without options.
int RunWithOptions(int argc, const char* const* argv, RunState& run) {
    CommandLine line;
    if (int status = ParseOptions(argc, argv, run.out, line); status != kStatusOk) return status;
    run.options = line.options;
    run.options.given = true;
    if (line.functionList) run.functionListSource = {FunctionListSource::NamedFile, nullptr, 0, line.functionList};
    FileArguments files;
    if (line.mode != RunMode::Help && line.mode != RunMode::Version) {
        int status = ExpandFileArguments(run, line, files);
        if (status != kStatusOk) return status;
        line.names = files.names.data();
        line.nameCount = static_cast<int>(files.names.size());
        run.hiddenLeftOut = files.hiddenLeftOut;
    }
    if (line.options.output && line.mode != RunMode::Help && line.mode != RunMode::Version) {
        return RunIntoFile(run, line);
    }
    return RunAndSay(run, line);
}

}  // namespace

bool BeginsWithOption(int argc, const char* const* argv) {
    if (argc < 2) return false;
    const char* word = argv[1];
    return std::strncmp(word, "--", 2) == 0 || std::strcmp(word, "-h") == 0 || std::strcmp(word, "/?") == 0;
}

int RunTool(int argc, const char* const* argv, std::FILE* out, FunctionListSource functionList) {
    RunState run;
    run.out = out;
    run.functionListSource = functionList;
    int status;
    try {
        if (BeginsWithOption(argc, argv)) {
            status = RunWithOptions(argc, argv, run);
        } else if (argc != 2 && argc != 3) {
            PrintUsage(out);
            status = kStatusOk;
        } else {
            status = RunReport(run, argv[1], argc == 3 ? argv[2] : "");
        }
    } catch (const std::bad_alloc&) {
        run.out = out;
        status = RefuseOutOfMemory(run);
    }
    // A report that could not be written out is a failure, not a success.
    if (std::fflush(out) != 0 || std::ferror(out)) return kStatusError;
    return status;
}
