// The text of the check: one line per finding, naming the file, the offset,
// the setting, key or button, and what lies outside the format. Names show
// their control bytes as visible escapes (output/visible_text.h).
#include <cstdio>

#include "check/check_output.h"
#include "kinds/value_address_names.h"
#include "output/visible_text.h"

namespace {

void PrintPlace(std::FILE* out, const FileReport& report, const Finding& finding) {
    if (finding.place.target == AddressTarget::File) return;
    std::fprintf(out, ", %s", AddressPlace(report.kind->kind, finding.place).c_str());
}

}  // namespace

void PrintCheckText(const RunState& run, const std::vector<FileReport>& reports) {
    for (const FileReport& report : reports) {
        const std::string name = VisibleName(report.name.c_str());
        if (!report.error.empty()) {
            std::string error = report.error;
            if (std::size_t at = error.find(report.name); at != std::string::npos) error.replace(at, report.name.size(), name);
            std::fputs(error.c_str(), run.out);
            continue;
        }
        if (report.findings.empty()) {
            std::fprintf(run.out, "%s: OK\n", name.c_str());
            continue;
        }
        for (const Finding& finding : report.findings) {
            std::fprintf(run.out, "%s: offset %lld", name.c_str(), static_cast<long long>(finding.offset));
            PrintPlace(run.out, report, finding);
            std::fprintf(run.out, ": %s\n", FindingMessage(finding, report.kind).c_str());
        }
    }
}
