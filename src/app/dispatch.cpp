// Chooses the report for the run's kind, the upper-cased extension of the
// first name, after refusing kinds the tool does not read and comparisons
// of kinds it cannot compare.
#include <cstring>

#include "app/entry.h"
#include "kinds/file_kinds.h"

int DispatchReport(const RunState& run) {
    const FileKindRow* kind = nullptr;
    for (const FileKindRow& candidate : kFileKinds) {
        if (std::strcmp(run.firstExtension, candidate.extension) == 0) kind = &candidate;
    }
    if (!kind) return RefuseRun(run, "This function can only format SES, KEY, BAR, and PAD files\n");
    if (run.compareMode && !kind->comparison) {
        return RefuseRun(run, "This function can only compare SES and KEY files\n");
    }
    return run.compareMode ? kind->comparison(run) : kind->listing(run);
}
