// The toolbar and keypad listings: the function list first (an invalid
// one ends the run before the file is looked at), then the version text,
// the record walk and the output.
#include <memory>

#include "panels/panel_file.h"
#include "panels/panel_report.h"

namespace {

int PrintPanelListing(const RunState& run, const PanelKind& kind) {
    FunctionList functions;
    if (int status = LoadReportFunctionList(run, functions); status != kStatusOk) return status;
    if (!HasVersionText(run.first, kind.magic)) return RefuseRun(run, "%s", kind.versionMessage);
    auto panel = std::make_unique_for_overwrite<Panel>();
    DecodePanel(functions, kind, run.first, *panel);
    if (run.options.format == OutputFormat::Json) {
        WritePanelListingJson(run, functions, *panel);
    } else if (run.options.format == OutputFormat::Html) {
        WritePanelHtml(run, functions, *panel);
    } else {
        PrintPanelListingText(run, *panel);
    }
    return kStatusOk;
}

}  // namespace

int PrintToolbarListing(const RunState& run) { return PrintPanelListing(run, kToolbar); }
int PrintKeypadListing(const RunState& run) { return PrintPanelListing(run, kKeypad); }
