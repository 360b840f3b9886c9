// The listing and the comparison of key tables.
// Each prints to the run's output and returns the run's exit status.
#pragma once

#include "run/run_state.h"

int PrintKeyTableListing(const RunState& run);
int PrintKeyTableComparison(const RunState& run);
