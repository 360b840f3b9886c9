// The table of many files of one kind (--table).
#pragma once

#include "run/run_state.h"

// Refuses (status 8) a shape asked for in a format it is not written in:
// --long or --per-file as a page, --per-file as text.
int RefuseTableShape(const RunState& run);

// The table of the files named (two or more; one for --long and
// --per-file), in the run's shape and format.
int PrintTable(RunState& run, const char* const* names, int nameCount);
