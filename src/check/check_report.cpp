// The check's run: the kinds of all names first (an unknown one refuses the
// run before anything is opened), the function list when a key table,
// toolbar or keypad is among them, then each file loaded with its real
// length and checked, and the findings printed in the run's format.
#include "check/check_report.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "check/check_output.h"
#include "platform/platform.h"
#include "run/load_file.h"

namespace {

// The check of the kind the name's extension tells.
std::string OpenMessage(const char* name, int code) {
    const char* text = SystemErrorText(code);
    std::string message(std::strlen(name) + std::strlen(text) + 48, '\0');
    int length = std::snprintf(message.data(), message.size(), "Error opening file %s\nrc=%d msg=%s", name, code, text);
    message.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return message;
}

// Loads the file as the listings do, with its real length. Returns the
// failure's code, or 0.
int LoadCheckedFile(const char* name, OwnedBlock& block, CheckedFile& file) {
    LoadFailure failure = LoadFileImage(name, block, nullptr, &file.length);
    file.image.bytes = block.get();
    return failure == LoadFailure::None ? 0 : LoadFailureCode(failure);
}

}  // namespace

int RunCheckReport(const RunState& run, const char* const* names, int nameCount) {
    bool needsList = false;
    for (int i = 0; i < nameCount; ++i) {
        const FileKindRow* kind = FileKindOf(names[i]);
        if (!kind) return RefuseRun(run, "This function can only format SES, KEY, BAR, and PAD files\n");
        needsList |= kind->needsFunctionList;
    }

    FunctionList list;
    std::vector<FileReport> reports;
    if (needsList) {
        // Its lines are findings: a missing key.lst is not told in them.
        if (int status = LoadReportFunctionList(run, list, false); status != kStatusOk) return status;
        FileReport installed;
        installed.name = list.path;
        CheckFunctionList(list, installed.findings);
        if (!installed.findings.empty()) reports.push_back(std::move(installed));
    }

    for (int i = 0; i < nameCount; ++i) {
        FileReport report;
        report.name = names[i];
        report.kind = FileKindOf(names[i]);
        OwnedBlock block;
        CheckedFile file{};
        if (int code = LoadCheckedFile(names[i], block, file); code != 0) {
            report.error = OpenMessage(names[i], code);
        } else {
            report.length = file.length;
            report.kind->check(file, list, report.findings);
        }
        reports.push_back(std::move(report));
    }

    int status = kStatusOk;
    for (const FileReport& report : reports) {
        if (!report.error.empty()) {
            status = kStatusError;
        } else if (!report.findings.empty() && status == kStatusOk) {
            status = kStatusDifferent;
        }
    }
    if (run.options.format == OutputFormat::Json) {
        WriteCheckJson(run, needsList ? &list : nullptr, reports, status);
    } else if (run.options.format == OutputFormat::Csv) {
        WriteCheckCsv(run, reports);
    } else {
        PrintCheckText(run, reports);
    }
    return status;
}
