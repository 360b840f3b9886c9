// Session profile (.ses) listing and comparison. The file must start with
// the version text "Tarnu Session V1.26 "; the second file of a comparison
// must carry the very same 20 bytes.
#include <memory>

#include "session/session_model.h"
#include "session/session_report.h"

// Refuses an HTML run, then checks the first file's version text and, when comparing, that both
// files carry the same version text, all before any decoding. A listing decodes one file and
// returns kStatusOk. A comparison decodes both files, collects their differences and prints them.
int PrintSessionReport(const RunState& run) {
    if (run.options.format == OutputFormat::Html) {
        return RefuseRun(run, "rareduzuver: --html draws key tables, toolbars and keypads, not session profiles\n");
    }
    if (!HasVersionText(run.first, kSessionVersion)) return RefuseRun(run, "%s", kSessionVersionRefusal);
    if (run.compareMode && !SameVersionText(run.first, run.second)) {
        return RefuseRun(run, "Error, Session files to compare are not at the same version\n");
    }
    const bool json = run.options.format == OutputFormat::Json;
    // The buffer starts uninitialised; DecodeSession fills every setting's text and raw value
    // before anything reads them.
    auto first = std::make_unique_for_overwrite<DecodedSession>();
    DecodeSession(run.first, *first);
    if (!run.compareMode) {
        if (json) {
            WriteSessionListingJson(run, *first);
        } else {
            PrintSessionListingText(run, *first);
        }
        return kStatusOk;
    }
    auto second = std::make_unique_for_overwrite<DecodedSession>();
    DecodeSession(run.second, *second);
    // CompareSessions sets the count to zero before filling it, so the uninitialised buffer is
    // never read.
    auto differences = std::make_unique_for_overwrite<SessionDifferences>();
    CompareSessions(*first, *second, *differences);
    if (json) {
        WriteSessionComparisonJson(run, *first, *second, *differences);
    } else {
        PrintSessionComparisonText(run, *first, *second, *differences);
    }
    // With exitCode set and 3 differing settings this returns kStatusDifferent; without exitCode
    // it returns kStatusOk even when the files differ.
    return run.options.exitCode && differences->count > 0 ? kStatusDifferent : kStatusOk;
}
