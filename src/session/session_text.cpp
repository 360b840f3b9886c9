// The text of the session listing and comparison: every format they print.
// A setting's line is its label and colon padded to 30 columns, a blank and
// the value; a comparison shows both values and only the settings that
// differ, each section's header above its first difference.
#include <cstdio>

#include "run/report_heading.h"
#include "run/run_state.h"
#include "session/session_model.h"

namespace {

// What the report and its setting lines share while one report runs.
struct SessionReportState {
    const RunState& run;
    const char* PendingHeader = nullptr;  // the current section's header until its first line
    int DifferenceCount = 0;              // lines printed as differences so far
};

void PrintSetting(SessionReportState& state, const SessionEntry& setting, const ValueText& first,
                  const ValueText* second) {
    const RunState& run = state.run;
    if (state.PendingHeader) {
        std::fprintf(run.out, "%s", state.PendingHeader);
        state.PendingHeader = nullptr;
    }
    char label[kLabelColumns + 1];
    std::snprintf(label, sizeof label, "%s:", setting.label);
    if (second) {
        std::fprintf(run.out, "%-30s %.*s : %.*s\n", label, first.length, first.text, second->length, second->text);
        ++state.DifferenceCount;
    } else {
        std::fprintf(run.out, "%-30s %.*s\n", label, first.length, first.text);
    }
}

}  // namespace

void PrintSessionListingText(const RunState& run, const DecodedSession& session) {
    PrintListingHeading(run, "SES", false);
    SessionReportState state{run};
    int setting = 0;
    for (const SessionEntry& entry : SessionProfile) {
        switch (entry.type) {
            case EntryType::Section:
                state.PendingHeader = entry.label;
                break;
            case EntryType::Blank:
                std::fprintf(run.out, "\n");
                break;
            case EntryType::Setting:
                PrintSetting(state, entry, session.values[setting++].text, nullptr);
                break;
        }
    }
}

void PrintSessionComparisonText(const RunState& run, const DecodedSession& first, const DecodedSession& second,
                                const SessionDifferences& differences) {
    PrintComparisonHeading(run, "SES", run.firstName, run.secondName, false);
    SessionReportState state{run};
    int section = -1;
    for (int row = 0; row < differences.count; ++row) {
        int setting = differences.settings[row];
        // A section's header shows only above its first difference.
        if (SettingSection(setting) != section) {
            section = SettingSection(setting);
            state.PendingHeader = SectionHeaders[section];
        }
        PrintSetting(state, SettingEntry(setting), first.values[setting].text, &second.values[setting].text);
    }
    if (state.DifferenceCount == 0) std::fprintf(run.out, "\nFiles are identical\n");
}
