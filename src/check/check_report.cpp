// The check's run: the kinds of all names first (an unknown one refuses the
// run before anything is opened), the function list when a key table,
// toolbar or keypad is among them, then each file loaded with its real
// length and checked, and the findings printed in the run's format.
#include "check/check_report.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check/check_output.h"
#include "platform/platform.h"

namespace {

// The longest name a file may have, as for the listings: a longer one is
// refused at its open ("file name too long").
constexpr std::size_t kNameRoom = 255;

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The kind told by the text after the last "." of the name, in any case.
const CheckKind* KindOf(const char* name) {
    const char* dot = std::strrchr(name, '.');
    const char* extension = dot ? dot + 1 : "";
    for (const CheckKind& kind : kCheckKinds) {
        const char* a = extension;
        const char* b = kind.extension;
        while (*a && *b && UpperCase(*a) == *b) ++a, ++b;
        if (!*a && !*b) return &kind;
    }
    return nullptr;
}

std::string OpenMessage(const char* name, int code) {
    const char* text = SystemErrorText(code);
    std::string message(std::strlen(name) + std::strlen(text) + 48, '\0');
    int length = std::snprintf(message.data(), message.size(), "Error opening file %s\nrc=%d msg=%s", name, code, text);
    message.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return message;
}

// Opens the file, learns its length, reads its first kImageSize bytes into
// a zero-filled block and closes it. Returns the failure's code, or 0.
int LoadCheckedFile(const char* name, OwnedBlock& block, CheckedFile& file) {
    if (std::strlen(name) > kNameRoom) return NameTooLongErrorCode();
    FileHandle handle;
    if (!OpenFileForRead(name, &handle)) return LastErrorCode();
    bool loaded = FileLength(handle, &file.length);
    if (loaded) {
        block.reset(AllocateZeroedBlock(kImageSize));
        loaded = block && ReadWholeFile(handle, block.get(), kImageSize);
    }
    int code = loaded ? 0 : LastErrorCode();
    CloseFile(handle);
    file.image.bytes = block.get();
    return code;
}

// Loads the function list as the listings do, but says nothing of a
// missing key.lst in the text: the check's lines are its findings.
int LoadCheckFunctionList(const RunState& run, FunctionList& list) {
    switch (LoadFunctionList(run.functionListSource, list)) {
        case FunctionListLoad::Invalid:
            return RefuseRun(run, "Invalid KEY.LST key table\n");
        case FunctionListLoad::NoMemory: {
            int code = LastErrorCode();
            return RefuseRun(run, "Error opening file %s\nrc=%d msg=%s", kFunctionListPath, code, SystemErrorText(code));
        }
        case FunctionListLoad::Loaded:
            break;
    }
    return kStatusOk;
}

}  // namespace

int RunCheckReport(const RunState& run, const char* const* names, int nameCount) {
    if (nameCount < 1) return RefuseRun(run, "rareduzuver: --check needs one or more files (see rareduzuver --help)\n");
    bool needsList = false;
    for (int i = 0; i < nameCount; ++i) {
        const CheckKind* kind = KindOf(names[i]);
        if (!kind) return RefuseRun(run, "This function can only format SES, KEY, BAR, and PAD files\n");
        needsList |= kind->usesFunctionList;
    }

    FunctionList list;
    std::vector<FileReport> reports;
    if (needsList) {
        if (int status = LoadCheckFunctionList(run, list); status != kStatusOk) return status;
        FileReport installed;
        installed.name = kFunctionListPath;
        CheckFunctionList(list, installed.findings);
        if (!installed.findings.empty()) reports.push_back(std::move(installed));
    }

    for (int i = 0; i < nameCount; ++i) {
        FileReport report;
        report.name = names[i];
        report.kind = KindOf(names[i]);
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
    } else {
        PrintCheckText(run, reports);
    }
    return status;
}
