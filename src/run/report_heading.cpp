#include "run/report_heading.h"

#include <cstdio>

void PrintListingHeading(const RunState& run, const char* extension, bool blankLine) {
    if (run.options.textconv) return;
    std::fprintf(run.out, "\nFormat of %s file %s\n%s", extension, run.firstName, blankLine ? "\n" : "");
}

void PrintComparisonHeading(const RunState& run, const char* extension, const char* firstName,
                            const char* secondName, bool blankLine) {
    std::fprintf(run.out, "\nComparing %s files %s : %s\n%s", extension, firstName, secondName,
                 blankLine ? "\n" : "");
}
