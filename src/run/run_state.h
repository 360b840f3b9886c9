// The state of one run: the names from the command line, their kinds,
// compare mode, the options and the loaded files. Built by the entry code;
// every report reads it and changes nothing in it.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "funclist/function_list.h"
#include "image/file_image.h"
#include "output/output_format.h"

// What a --table run shows: the files side by side, their drift patterns,
// the counts of their values, or every value a row (--long) or every file a
// row (--per-file).
enum class TableShape : std::uint8_t { Columns, Patterns, Counts, Long, PerFile };

// What the options before the file names asked for.
struct RunOptions {
    OutputFormat format = OutputFormat::Text;
    bool exitCode = false;  // --exit-code: a comparison that printed differences ends with 1
    bool textconv = false;  // --textconv: a listing without the line that names the file
    bool diff = false;      // --diff: a table shows only the rows whose files differ
    bool dryRun = false;    // --dry-run: --set shows its changes and writes nothing
    bool noBackup = false;  // --no-backup: --set keeps no NAME.bak
    bool given = false;     // the command line began with an option: every message ends with a line end
    const char* output = nullptr;  // --output FILE: the output goes to FILE instead
    bool recurse = false;   // --recurse: a folder stands for the files of its whole tree
    bool numberedBackups = false;  // --numbered-backups: an earlier NAME.bak becomes NAME.bak.~N~
    bool inPlace = false;          // --in-place: --set writes into the file itself
    int waitSeconds = 10;          // --wait SECONDS: how long --set waits for another run's folder
    TableShape shape = TableShape::Columns;  // --patterns, --counts, --long, --per-file
    std::vector<const char*> only;    // --only PATTERN, each in command-line order
    std::vector<const char*> ignore;  // --ignore PATTERN
};

struct RunState {
    char firstName[256] = {};
    char secondName[256] = {};
    char firstExtension[20] = {};
    char secondExtension[20] = {};
    bool compareMode = false;
    FileImage first;
    // A JSON listing: the first file's length as found (-1: not asked for),
    // for the bytes a rebuild needs.
    std::int64_t firstLength = -1;
    FileImage second;
    std::FILE* out = stdout;
    FunctionListSource functionListSource;
    RunOptions options;
};

// Refuses the run with the message `format` makes, in the run's output
// format; returns kStatusError.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
inline int RefuseRun(const RunState& run, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    int status = VRefuse(run.out, run.options.format, format, arguments, run.options.given);
    va_end(arguments);
    return status;
}
