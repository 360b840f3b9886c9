// The text of the check: one line per finding, naming the file, the offset,
// the setting, key or button, and what lies outside the format.
#include <cstdio>

#include "check/check_output.h"
#include "keys/binding_cell.h"
#include "session/session_model.h"

namespace {

void PrintPlace(std::FILE* out, const Finding& finding) {
    switch (finding.place) {
        case PlaceType::File:
            break;
        case PlaceType::Setting:
            std::fprintf(out, ", %s", SettingEntry(finding.number).label);
            break;
        case PlaceType::KeyBinding:
            std::fprintf(out, ", key %d %s %s", finding.number, KeyNames[finding.number], ShiftNames[finding.shift]);
            break;
        case PlaceType::Button:
            std::fprintf(out, ", button %02d", finding.number);
            break;
        case PlaceType::ButtonBinding:
            std::fprintf(out, ", button %02d %s", finding.number, ShiftNames[finding.shift]);
            break;
    }
}

}  // namespace

void PrintCheckText(const RunState& run, const std::vector<FileReport>& reports) {
    for (const FileReport& report : reports) {
        if (!report.error.empty()) {
            std::fputs(report.error.c_str(), run.out);
            continue;
        }
        if (report.findings.empty()) {
            std::fprintf(run.out, "%s: OK\n", report.name.c_str());
            continue;
        }
        for (const Finding& finding : report.findings) {
            std::fprintf(run.out, "%s: offset %lld", report.name.c_str(), static_cast<long long>(finding.offset));
            PrintPlace(run.out, finding);
            std::fprintf(run.out, ": %s\n", FindingMessage(finding, report.kind).c_str());
        }
    }
}
