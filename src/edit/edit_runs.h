// The runs that read or change one value by its path in many files:
// --get PATH FILE... and --set PATH VALUE... FILE...
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "run/run_state.h"

// One --set: a path and the value it is given, as typed.
struct SetRequest {
    const char* path;
    const char* value;
};

// The runs below take one or more named files (the command line's mode
// table holds their counts); --set writes text or JSON, --restore text.

// Prints the value at each of `paths` of each named file, one line (or
// row, or JSON element) per file, a column per path. Every file is read and
// every path checked first: anything refused ends the run with status 8
// before a value is printed.
int RunGet(const RunState& run, const std::vector<const char*>& paths, const char* const* names, int nameCount);

// Gives each path its value in every named file (files of one kind) as one
// transaction (edit_transaction.h): every change checked and every new file
// prepared beside its file, one file at a time, before any file is
// replaced; all replaced or none; each original kept as NAME.bak. Then
// prints each file's change as the comparison of before and after prints
// it, or (--json) each file's result. Returns kStatusOk, kStatusError when
// nothing changed, or kStatusPartial when a failed rollback left some files
// changed.
int RunSet(const RunState& run, const std::vector<SetRequest>& sets, const char* const* names, int nameCount);

// Swaps each named file with its NAME.bak, with the safety of --set, and
// prints the comparison of the old bytes (now NAME.bak) and the new; a
// second --restore undoes the first.
int RunRestore(const RunState& run, const char* const* names, int nameCount);

// Writes `target` as the listing's JSON document `source` describes it:
// the file's bytes from the document, and each readable value a user
// edited written from its text as --set writes it. An existing target is
// replaced as --set replaces a file (its old bytes kept as NAME.bak);
// every refusal writes nothing. Prints what it wrote and each value taken
// from its text.
int RunBuild(const RunState& run, const char* source, const char* target);

// The most a document --build reads may hold and nest: it is refused,
// unread, when longer, and its parse stops at a deeper level. The listing
// of the largest file of the formats, re-indented, holds about 2 MB and
// nests 5 levels.
inline constexpr std::int64_t kBuildDocumentLimit = 16 << 20;
inline constexpr std::size_t kBuildDepthLimit = 64;

// The file a listing's JSON document `raw` (named `source` in refusals)
// describes: its bytes, the paths of the values written from their text,
// and those of values its bytes cannot show. Returns kStatusOk, or
// kStatusError after the refusal (a document longer than
// kBuildDocumentLimit, nested deeper than kBuildDepthLimit or with a
// member given twice in one object among them).
struct BuiltFile {
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> fromText;
    std::vector<std::string> notKept;
};
int BuildFile(const RunState& run, const char* source, const std::vector<std::uint8_t>& raw, BuiltFile& built);
