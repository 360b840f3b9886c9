// What --get found: one row per file, the file's name and its value as
// the listing shows it. Every output walks these rows.
#pragma once

#include <string>
#include <vector>

#include "run/run_state.h"

struct GetRow {
    const char* file;
    std::string value;  // bytes of the file's encoding
};

struct GetRows {
    const char* path;  // as typed
    std::vector<GetRow> rows;
};

// "NAME: VALUE" lines (get_text.cpp), a JSON document (get_json.cpp), a CSV
// table (get_csv.cpp).
void PrintGetText(const RunState& run, const GetRows& rows);
void WriteGetJson(const RunState& run, const GetRows& rows);
void WriteGetCsv(const RunState& run, const GetRows& rows);
