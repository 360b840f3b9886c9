// What --get found: one row per file, the file's name and its value at each
// path as the listing shows it. Every output walks these rows.
#pragma once

#include <string>
#include <vector>

#include "run/run_state.h"

struct GetRow {
    const char* file;
    std::vector<std::string> values;  // one per path, bytes of the file's encoding
    // A file that could not be read: its open message ("Error opening file
    // NAME\nrc=32 msg=...\n"), its values empty; the run goes on and ends
    // with status 8.
    std::string error;
};

struct GetRows {
    std::vector<const char*> paths;  // as typed, in command-line order
    std::vector<GetRow> rows;
};

// As text (get_text.cpp), a JSON document (get_json.cpp), a CSV table
// (get_csv.cpp). One path keeps the shape it has always had; several give
// each path a column.
void PrintGetText(const RunState& run, const GetRows& rows);
void WriteGetJson(const RunState& run, const GetRows& rows);
void WriteGetCsv(const RunState& run, const GetRows& rows);
