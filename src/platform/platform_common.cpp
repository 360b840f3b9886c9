// The parts of the platform layer that do not depend on the system, linked
// with either backend.
#include "platform/platform_common.h"

#include "platform/platform.h"

#include <cstdlib>
#include <cstring>

namespace {

// The fault plan, read at the first step.
struct FaultPlan {
    bool read = false;
    FaultAction action = FaultAction::None;
    bool onward = false;
    long at = 0;
    long steps = 0;
};
FaultPlan faults;

// The plan's action, and where its number starts, for each of its words.
struct FaultWord {
    const char* word;
    FaultAction action;
};
constexpr FaultWord kFaultWords[] = {
    {"fail:", FaultAction::Fail},
    {"stop:", FaultAction::Stop},
    {"pause:", FaultAction::Pause},
};

void ReadPlan(const char* plan) {
    faults.read = true;
    if (!plan || !*plan) return;
    for (const FaultWord& word : kFaultWords) {
        std::size_t length = std::strlen(word.word);
        if (std::strncmp(plan, word.word, length) != 0) continue;
        char* end = nullptr;
        faults.action = word.action;
        faults.at = std::strtol(plan + length, &end, 10);
        faults.onward = end && *end == '+';
    }
}

}  // namespace

FaultAction CountFaultStep(const char* (*planText)()) {
    if (!faults.read) ReadPlan(planText());
    ++faults.steps;
    if (faults.at <= 0 || (faults.onward ? faults.steps < faults.at : faults.steps != faults.at)) {
        return FaultAction::None;
    }
    return faults.action;
}

std::string PathBeside(const std::string& path, const std::string& name) {
    return path.substr(0, path.size() - FileNameOf(path).size()) + name;
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
    const char last = folder.empty() ? '/' : folder.back();
    const bool ends = last == '/' || last == FolderSeparator() || (FolderSeparator() == '\\' && last == ':');
    return folder + (ends ? "" : "/") + name;
}

// Decoded by hand: two byte patterns, where iconv would bring the C
// library's locale data into the static executable.
bool FileTextOfUtf8(std::string_view text, std::string& bytes) {
    bytes.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (const auto* end = p + text.size(); p < end;) {
        if (*p < 0x80) {
            bytes += static_cast<char>(*p++);
        } else if ((*p == 0xC2 || *p == 0xC3) && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            bytes += static_cast<char>(((*p & 0x03) << 6) | (p[1] & 0x3F));
            p += 2;
        } else {
            return false;
        }
    }
    return true;
}

namespace {

// Whether a folder as typed ends at `c`: a separator, or a drive's colon.
bool EndsFolder(char c) { return c == '/' || c == FolderSeparator() || (FolderSeparator() == '\\' && c == ':'); }

}  // namespace

std::size_t FolderPartLength(const std::string& path) {
    for (std::size_t at = path.size(); at > 0; --at) {
        if (EndsFolder(path[at - 1])) return at;
    }
    return 0;
}

std::string JoinedPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || EndsFolder(folder.back())) return folder + name;
    return folder + FolderSeparator() + name;
}
