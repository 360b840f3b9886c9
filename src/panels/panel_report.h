// The listings of toolbars and keypads.
// Each prints to the run's output and returns the run's exit status.
#pragma once

#include "run/run_state.h"

int PrintToolbarListing(const RunState& run);
int PrintKeypadListing(const RunState& run);
