// The check of parameter files (--check FILE...): each file's findings as
// text or JSON. Returns 0 when every file is clean, 1 when anything was
// found, 8 after an error (an unknown kind, a file that cannot be opened,
// an invalid key.lst). It takes one or more named files.
#pragma once

#include "run/run_state.h"

int RunCheckReport(const RunState& run, const char* const* names, int nameCount);
