// The file arguments of the modes that take options: a folder stands for
// the parameter files directly in it (with --recurse, in its whole tree),
// and where the system's shell leaves patterns to the program, "*" and "?"
// in the last part of a name are matched against the long names of the
// files there, as dir lists them. Other arguments are names as they are.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/entry.h"
#include "platform/platform.h"
#include "run/load_file.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// "*" stands for any run of characters, "?" for one; letters match in
// either case, as file names do where patterns are the program's to expand.
bool Matches(const char* pattern, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && Lower(*pattern) == Lower(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

// By name, letter case aside, as dir /on orders them; names alike but for
// case by their bytes.
bool ListedBefore(const FolderEntry& a, const FolderEntry& b) {
    const std::size_t length = std::min(a.name.size(), b.name.size());
    for (std::size_t i = 0; i < length; ++i) {
        if (Lower(a.name[i]) != Lower(b.name[i])) return Lower(a.name[i]) < Lower(b.name[i]);
    }
    if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
    return a.name < b.name;
}

bool IsSeparator(char c) { return c == '/' || c == FolderSeparator(); }

bool HasPattern(const char* argument) { return std::strpbrk(argument, "*?") != nullptr; }

// The folder part of a name as typed ("" for none), up to and with its
// last separator or drive colon.
std::size_t FolderPartLength(const std::string& name) {
    for (std::size_t at = name.size(); at > 0; --at) {
        if (IsSeparator(name[at - 1]) || (FolderSeparator() == '\\' && name[at - 1] == ':')) return at;
    }
    return 0;
}

std::string Joined(const std::string& folder, const std::string& name) {
    if (folder.empty() || IsSeparator(folder.back()) || (FolderSeparator() == '\\' && folder.back() == ':')) {
        return folder + name;
    }
    return folder + FolderSeparator() + name;
}

// Whether the last extension of `name` is one of the four kinds: a folder
// stands for these files only, never for NAME.bak (which FileKindOf reads
// as the kind of NAME) or the tool's temporary and lock files.
bool IsParameterFile(const char* name) {
    for (const FileKindName& kind : kFileKindNames) {
        if (SameExtension(ExtensionOf(name), kind.extension)) return true;
    }
    return false;
}

// Adds the parameter files of `folder`, in name order, then with `recurse`
// those of each folder in it, in name order. Returns false when a folder
// cannot be read.
bool AddFolder(const std::string& folder, bool recurse, std::vector<std::string>& names) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder.c_str(), entries)) return false;
    std::sort(entries.begin(), entries.end(), ListedBefore);
    for (const FolderEntry& entry : entries) {
        if (!entry.folder && IsParameterFile(entry.name.c_str())) names.push_back(Joined(folder, entry.name));
    }
    if (!recurse) return true;
    for (const FolderEntry& entry : entries) {
        if (entry.folder && !AddFolder(Joined(folder, entry.name), recurse, names)) return false;
    }
    return true;
}

}  // namespace

int ExpandFileArguments(const RunState& run, const char* const* arguments, int count, bool recurse,
                        FileArguments& files) {
    std::vector<std::string>& names = files.storage;
    for (int i = 0; i < count; ++i) {
        const char* argument = arguments[i];
        if (ExpandsPatterns() && HasPattern(argument)) {
            const std::string typed = argument;
            const std::size_t folderLength = FolderPartLength(typed);
            const std::string folder = typed.substr(0, folderLength);
            const std::string pattern = typed.substr(folderLength);
            std::vector<FolderEntry> entries;
            if (!HasPattern(folder.c_str()) && ListFolder(folder.c_str(), entries)) {
                std::sort(entries.begin(), entries.end(), ListedBefore);
            }
            const std::size_t before = names.size();
            for (const FolderEntry& entry : entries) {
                if (!entry.folder && Matches(pattern.c_str(), entry.name.c_str())) names.push_back(folder + entry.name);
            }
            if (names.size() == before) return RefuseRun(run, "rareduzuver: no file matches %s\n", argument);
        } else if (IsFolder(argument)) {
            const std::size_t before = names.size();
            if (!AddFolder(argument, recurse, names)) {
                return RefuseWithSystemError(run, argument, LoadFailure::Open);
            }
            if (names.size() == before) {
                return RefuseRun(run, "rareduzuver: %s holds no .ses, .key, .bar or .pad file\n", argument);
            }
        } else {
            names.push_back(argument);
        }
    }
    files.names.clear();
    files.names.reserve(names.size());
    for (const std::string& name : names) files.names.push_back(name.c_str());
    return kStatusOk;
}
