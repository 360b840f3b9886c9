// The check as CSV: one row per finding, and one per clean file ("OK") or
// file that could not be opened (its message), under a header row, so that
// a spreadsheet lists a fleet's damage a line each.
#include <cstdio>
#include <string>

#include "check/check_output.h"
#include "kinds/value_address_names.h"
#include "output/csv_writer.h"

namespace {

// The setting, key or button a finding belongs to, as the text output
// names it; empty for the file as a whole.
std::string PlaceText(const FileReport& report, const Finding& finding) {
    if (finding.place.target == AddressTarget::File) return {};
    return AddressPlace(report.kind->kind, finding.place);
}

// A message of several lines as one: its line ends become blanks, and the
// one that closes it goes.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        line += c == '\n' ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace

void WriteCheckCsv(const RunState& run, const std::vector<FileReport>& reports) {
    CsvWriter csv(run.out);
    for (const char* heading : {"file", "kind", "length", "check", "offset", "place", "message"}) csv.Field(heading);
    csv.EndRow();
    for (const FileReport& report : reports) {
        auto start = [&](const char* check) {
            csv.Field(report.name.data(), report.name.size());
            csv.Field(report.kind ? report.kind->jsonKind : "function list");
            if (report.length >= 0 && report.error.empty()) {
                csv.Number(report.length);
            } else {
                csv.Field("");
            }
            csv.Field(check);
        };
        if (!report.error.empty()) {
            start("error");
            csv.Field("");
            csv.Field("");
            std::string message = OneLine(report.error);
            csv.Field(message.data(), message.size());
            csv.EndRow();
            continue;
        }
        if (report.findings.empty()) {
            start("");
            csv.Field("");
            csv.Field("");
            csv.Field("OK");
            csv.EndRow();
            continue;
        }
        for (const Finding& finding : report.findings) {
            start(CheckId(finding.check));
            csv.Number(finding.offset);
            csv.Field(PlaceText(report, finding).c_str());
            std::string message = FindingMessage(finding, report.kind);
            csv.Field(message.data(), message.size());
            csv.EndRow();
        }
    }
}
