// How far a long run is, for a person watching the console: after the
// first second of a phase, at most five times a second, one line that the
// next overwrites ("1,200 of 5,000 files prepared"), and at the end of a
// change one line that stays ("5,000 changed, 0 unchanged"). Shown only
// when standard output is a console (ShowProgress); nothing of it ever goes
// into a file, a pipe or standard error, and a run that ends within a
// second shows none of it.
#pragma once

#include <cstddef>
#include <string>

// A phase of `total` steps, each of which is one of `what` ("files read").
void BeginProgress(std::size_t total, const char* what);
// One more step of the phase done.
void StepProgress();
// The phase is over: its line is cleared.
void EndProgress();

// The line that ends the run on the console, after its report.
void SetRunSummary(std::string line);
void ShowRunSummary();

// A count as a person reads it: 5000 as "5,000".
std::string CountText(std::size_t count);
