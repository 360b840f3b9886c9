// The outputs of the check: text (check_text.cpp), JSON (check_json.cpp) and
// CSV (check_csv.cpp), all walking the same file reports.
#pragma once

#include <vector>

#include "check/file_check.h"
#include "run/run_state.h"

// One line per finding, "NAME: offset N, PLACE: MESSAGE"; "NAME: OK" for a
// clean file; a failed open's message as the listings print it.
void PrintCheckText(const RunState& run, const std::vector<FileReport>& reports);
// `list` is the function list in use, or nullptr when none was loaded.
void WriteCheckJson(const RunState& run, const FunctionList* list, const std::vector<FileReport>& reports, int status);
// A header row, then a row per finding, clean file or failed open.
void WriteCheckCsv(const RunState& run, const std::vector<FileReport>& reports);
