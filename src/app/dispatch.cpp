// Chooses the report for the run's kind, the upper-cased extension of the
// first name, after refusing kinds the tool does not read and comparisons
// of kinds it cannot compare.
#include <cstring>

#include "app/entry.h"
#include "keys/key_table_report.h"
#include "panels/panel_report.h"
#include "session/session_report.h"

namespace {

using Report = int (*)(const RunState&);

struct KindReports {
    const char* extension;
    Report listing;
    Report comparison;  // nullptr: this kind is never compared
};

constexpr KindReports kKindReports[] = {
    {"SES", PrintSessionReport, PrintSessionReport},
    {"KEY", PrintKeyTableListing, PrintKeyTableComparison},
    {"BAR", PrintToolbarListing, nullptr},
    {"PAD", PrintKeypadListing, nullptr},
};

}  // namespace

int DispatchReport(const RunState& run) {
    const KindReports* kind = nullptr;
    for (const KindReports& candidate : kKindReports) {
        if (std::strcmp(run.firstExtension, candidate.extension) == 0) kind = &candidate;
    }
    if (!kind) return RefuseRun(run, "This function can only format SES, KEY, BAR, and PAD files\n");
    if (run.compareMode && !kind->comparison) {
        return RefuseRun(run, "This function can only compare SES and KEY files\n");
    }
    return run.compareMode ? kind->comparison(run) : kind->listing(run);
}
