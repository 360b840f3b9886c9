// The listing and the comparison of session profiles.
// Each prints to the run's output and returns the run's exit status.
#pragma once

#include "run/run_state.h"

int PrintSessionReport(const RunState& run);
