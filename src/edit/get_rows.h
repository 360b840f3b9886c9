// What --get found: one row per file, the file's name and its value at each
// path as the listing shows it. Every output walks these rows.
#pragma once

#include <string>
#include <vector>

#include "run/run_state.h"

struct GetRow {
    const char* file;
    std::vector<std::string> values;  // one per path, bytes of the file's encoding
    // Empty, or one per path: true where the file has no such value (a
    // pattern's key its version lacks, a button past its last, a
    // separator's binding). Shown as nothing; null in JSON.
    std::vector<bool> missing;
    // A file that could not be read: its open message ("Error opening file
    // NAME\nrc=32 msg=...\n"), its values empty; the run goes on and ends
    // with status 8.
    std::string error;

    bool Missing(std::size_t path) const { return path < missing.size() && missing[path]; }
};

struct GetRows {
    std::vector<const char*> paths;  // as typed, or as a pattern's values are named
    std::vector<GetRow> rows;
    bool columns = false;  // patterns, --only or --ignore: the shape of several paths, however many
};

// As text (get_text.cpp), a JSON document (get_json.cpp), a CSV table
// (get_csv.cpp). One path typed keeps the shape it has always had; several,
// or the values patterns choose, give each path a column.
inline bool OneGetValue(const GetRows& rows) { return rows.paths.size() == 1 && !rows.columns; }
void PrintGetText(const RunState& run, const GetRows& rows);
void WriteGetJson(const RunState& run, const GetRows& rows);
void WriteGetCsv(const RunState& run, const GetRows& rows);
