// The heading of a text listing or comparison, the same for every kind.
#pragma once

#include <string>

#include "run/run_state.h"

// The line a text listing opens with, "Format of SES file NAME" after an
// empty line (none at all with --textconv), and that of a comparison,
// "Comparing SES files A : B"; `blankLine` adds an empty line after it.
void PrintListingHeading(const RunState& run, const char* extension, bool blankLine);
// The comparison's line, with the empty line before it and its line end.
std::string ComparisonHeading(const char* extension, const char* firstName, const char* secondName);
void PrintComparisonHeading(const RunState& run, const char* extension, const char* firstName,
                            const char* secondName, bool blankLine);
