// The table of many files of one kind (--table).
#pragma once

#include "run/run_state.h"

int PrintTable(RunState& run, const char* const* names, int nameCount);
