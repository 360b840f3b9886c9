/*
 * Writes the text headings of listings and comparisons to run.out; the comparison line comes from
 * ComparisonHeading and is written whole.
 */
#include "run/report_heading.h"

#include <cstdio>
#include <string>

void PrintListingHeading(const RunState& run, const char* extension, bool blankLine) {
    // With --textconv even the empty line before the heading is left out.
    if (run.options.textconv) return;
    std::fprintf(run.out, "\nFormat of %s file %s\n%s", extension, run.firstName, blankLine ? "\n" : "");
}

std::string ComparisonHeading(const char* extension, const char* firstName, const char* secondName) {
    return std::string("\nComparing ") + extension + " files " + firstName + " : " + secondName + "\n";
}

void PrintComparisonHeading(const RunState& run, const char* extension, const char* firstName,
                            const char* secondName, bool blankLine) {
    const std::string heading = ComparisonHeading(extension, firstName, secondName) + (blankLine ? "\n" : "");
    // fwrite writes the file names exactly, never reading them as a format.
    std::fwrite(heading.data(), 1, heading.size(), run.out);
}
