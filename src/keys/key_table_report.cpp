// The key table listing and comparison: the function list first (its
// messages stand before the heading even when the key table is
// unreadable), then the heading, the versions, the decoding and the output.
#include <memory>

#include "keys/key_table_file.h"
#include "keys/key_table_report.h"

namespace {

bool AsText(const RunState& run) { return run.options.format == OutputFormat::Text; }

// The steps both reports open with. Returns the key count of the first
// file's version, or 0 when the report ends with `status`.
int BeginKeyTableReport(const RunState& run, FunctionList& list, int& status) {
    status = LoadReportFunctionList(run, list);
    if (status != kStatusOk) return 0;
    if (AsText(run)) PrintKeyTableHeadingText(run);
    int keyCount = KeyCountOf(run.first);
    if (keyCount == 0) {
        // No line end: the message is the last thing the run prints. An
        // unknown version is a failure like any other, whatever the mode.
        status = RefuseRun(run, "%s for %s", kKeyTableVersionRefusal, run.firstName);
    }
    return keyCount;
}

}  // namespace

int PrintKeyTableListing(const RunState& run) {
    FunctionList list;
    int status;
    int keyCount = BeginKeyTableReport(run, list, status);
    if (keyCount == 0) return status;
    auto table = std::make_unique_for_overwrite<KeyTable>();
    DecodeKeyTable(list, run.first, keyCount, *table);
    if (AsText(run)) {
        PrintKeyTableListingText(run, *table);
    } else if (run.options.format == OutputFormat::Html) {
        WriteKeyTableListingHtml(run, list, *table);
    } else {
        WriteKeyTableListingJson(run, list, *table);
    }
    return kStatusOk;
}

int PrintKeyTableComparison(const RunState& run) {
    FunctionList list;
    int status;
    int keyCount = BeginKeyTableReport(run, list, status);
    if (keyCount == 0) return status;
    if (!SameVersionText(run.first, run.second)) {
        return RefuseRun(run, "Error, Keyfiles to compare are not at the same version\n");
    }
    auto first = std::make_unique_for_overwrite<KeyTable>();
    auto second = std::make_unique_for_overwrite<KeyTable>();
    DecodeKeyTable(list, run.first, keyCount, *first);
    DecodeKeyTable(list, run.second, keyCount, *second);
    auto differences = std::make_unique_for_overwrite<KeyTableDifferences>();
    CompareKeyTables(*first, *second, *differences);
    if (AsText(run)) {
        PrintKeyTableComparisonText(run, *first, *second, *differences);
    } else if (run.options.format == OutputFormat::Html) {
        WriteKeyTableComparisonHtml(run, list, *first, *second, *differences);
    } else {
        WriteKeyTableComparisonJson(run, list, *first, *second, *differences);
    }
    return run.options.exitCode && differences->count > 0 ? kStatusDifferent : kStatusOk;
}
