// The file arguments of the modes that take options: a folder stands for
// the parameter files directly in it (with --recurse, in its whole tree),
// and where the system's shell leaves patterns to the program, "*" and "?"
// in the last part of a name are matched against the long names of the
// files there, as dir lists them (with --recurse in every folder below, as
// dir /s does). A --files-from list adds its names after the command
// line's. A file is known by its identity, not its name: named twice, by
// two names or through a link, it is one file, where it was first named.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/entry.h"
#include "output/visible_text.h"
#include "platform/platform.h"
#include "run/load_file.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// In folder order, as the system lists a folder (dir /on on Windows).
bool ListedBefore(const FolderEntry& a, const FolderEntry& b) { return NameBefore(a.name, b.name); }

// A "*" or "?" past the prefix that hands a path to the system as it is
// ("\\?\C:\..." on Windows).
bool HasPattern(const char* argument) { return std::strpbrk(argument + PathPrefixLength(argument), "*?") != nullptr; }

// The kind of `name` by its last extension alone (never NAME.bak as the
// kind of NAME): a folder stands for these files only, never for backups
// or the tool's temporary and lock files.
const FileKindRow* ParameterKindOf(const char* name) {
    for (const FileKindRow& kind : kFileKinds) {
        if (SameExtension(ExtensionOf(name), kind.extension)) return &kind;
    }
    return nullptr;
}

unsigned KindBit(const FileKindRow* kind) { return 1u << static_cast<unsigned>(kind->kind); }

// The lower-case extensions of the kinds in `mask`: ".ses and .key".
std::string KindsText(unsigned mask) {
    std::string text;
    for (const FileKindRow& kind : kFileKinds) {
        if (!(mask & KindBit(&kind))) continue;
        mask &= ~KindBit(&kind);
        if (!text.empty()) text += mask ? ", " : " and ";
        text += '.';
        for (const char* c = kind.extension; *c; ++c) text += Lower(*c);
    }
    return text;
}

// A file or folder by what it is, not by its name (see FolderEntry).
struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool Known() const { return device != 0 || inode != 0; }
    bool operator==(const Identity&) const = default;
};
struct IdentityHash {
    std::size_t operator()(const Identity& id) const { return std::hash<std::uint64_t>()(id.inode * 31 + id.device); }
};
using IdentitySet = std::unordered_set<Identity, IdentityHash>;

Identity IdentityOf(const char* path) {
    FileState state;
    return FileStateOf(path, state) ? Identity{state.device, state.inode} : Identity{};
}
Identity IdentityOf(const FolderEntry& entry) { return {entry.device, entry.inode}; }

// A list longer than this is refused: 20,000 names of 260 UTF-16
// characters take a tenth of it.
constexpr std::size_t kLongestList = std::size_t{64} << 20;

// Appends `code` (a character's number) to `text` in UTF-8.
void AppendUtf8(std::string& text, std::uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 (after its byte order mark) as UTF-8. Decoded by hand, on every
// system alike: a dozen lines, where the system's converters differ.
// Returns false at a lone surrogate or an odd byte at the end.
bool Utf8OfUtf16(const std::string& bytes, bool littleEndian, std::string& text) {
    if (bytes.size() % 2 != 0) return false;
    auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<std::uint32_t>(littleEndian ? first | second << 8 : first << 8 | second);
    };
    for (std::size_t at = 2; at < bytes.size(); at += 2) {
        std::uint32_t code = unit(at);
        if (code >= 0xDC00 && code < 0xE000) return false;
        if (code >= 0xD800 && code < 0xDC00) {
            if (at + 2 >= bytes.size()) return false;
            std::uint32_t low = unit(at + 2);
            if (low < 0xDC00 || low >= 0xE000) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            at += 2;
        }
        AppendUtf8(text, code);
    }
    return true;
}

bool IsUtf8Line(const std::string& line) {
    const auto* data = reinterpret_cast<const unsigned char*>(line.data());
    for (std::size_t at = 0; at < line.size();) {
        std::size_t length = Utf8SequenceLength(data + at, line.size() - at);
        if (length == 0 || data[at] == 0) return false;
        at += length;
    }
    return true;
}

// The names of a --files-from list, one a line: UTF-8 (a byte order mark
// skipped), or UTF-16 after its byte order mark; a line may end in CR LF;
// empty lines are skipped. Returns kStatusOk, or kStatusError after the
// refusal.
int ReadList(const RunState& run, const char* list, std::vector<std::string>& names) {
    const std::string shown = std::strcmp(list, "-") == 0 ? "the standard input" : list;
    std::string bytes;
    if (!ReadNameList(list, kLongestList, bytes)) return RefuseWithSystemError(run, shown.c_str(), LoadFailure::Open);
    std::string text;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        if (!Utf8OfUtf16(bytes, bytes[0] == '\xFF', text)) {
            return RefuseRun(run, "rareduzuver: %s: the list is not whole UTF-16 text\n", shown.c_str());
        }
    } else {
        text = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : std::move(bytes);
    }
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (!IsUtf8Line(line)) {
            return RefuseRun(run, "rareduzuver: %s: line %d is not UTF-8 text (save the list as UTF-8 or UTF-16)\n",
                             shown.c_str(), number);
        }
        names.push_back(std::move(line));
    }
    return kStatusOk;
}

// One name of the run as it was given: typed on the command line or a line
// of the list (whose patterns are names, never expanded).
struct Given {
    const char* name;
    bool fromList;
};

// The names a run's arguments stand for, each file once.
class Chooser {
public:
    Chooser(const RunState& run, const CommandLine& line, std::vector<std::string>& names)
        : run_(run), line_(line), names_(names) {}

    // The kind folders stand for: --kind's, else that of the first file
    // named (neither folder nor pattern), else none (all four kinds).
    void ChooseKind(const std::vector<Given>& given) {
        if (line_.kind) {
            for (const FileKindRow& kind : kFileKinds) {
                if (SameExtension(line_.kind, kind.extension)) kind_ = &kind;
            }
            return;
        }
        for (const Given& name : given) {
            if (IsPattern(name) || IsFolder(name.name)) continue;
            if ((kind_ = FileKindOf(name.name))) return;
        }
    }

    int Add(const Given& given) {
        const char* argument = given.name;
        argument_ = argument;
        if (IsPattern(given)) {
            const std::string typed = argument;
            const std::size_t folderLength = FolderPartLength(typed);
            const std::string folder = typed.substr(0, folderLength);
            const int before = found_;
            IdentitySet visited{IdentityOf(folder.empty() ? "." : folder.c_str())};
            const int hiddenBefore = hiddenLeftOut_;
            if (!HasPattern(folder.c_str())) AddMatches(folder, typed.substr(folderLength), visited);
            if (found_ == before && hiddenLeftOut_ > hiddenBefore) {
                return RefuseRun(run_, "rareduzuver: no file matches %s; %s\n", argument,
                                 HiddenLeftOutText(hiddenLeftOut_ - hiddenBefore).c_str());
            }
            if (found_ == before) return RefuseRun(run_, "rareduzuver: no file matches %s\n", argument);
            return kStatusOk;
        }
        if (IsFolder(argument)) {
            const int before = found_;
            IdentitySet visited;
            if (!AddFolder(argument, IdentityOf(argument), visited)) {
                return RefuseWithSystemError(run_, failed_.c_str(), LoadFailure::Open);
            }
            if (found_ == before) {
                if (kind_) {
                    return RefuseRun(run_, "rareduzuver: %s holds no %s file\n", argument,
                                     KindsText(KindBit(kind_)).c_str());
                }
                return RefuseRun(run_, "rareduzuver: %s holds no .ses, .key, .bar or .pad file\n", argument);
            }
            return kStatusOk;
        }
        if (line_.kind && FileKindOf(argument) != kind_) {
            return RefuseRun(run_, "rareduzuver: %s is no %s file (--kind %s)\n", argument,
                             KindsText(KindBit(kind_)).c_str(), line_.kind);
        }
        Take(argument, IdentityOf(argument), true);
        return kStatusOk;
    }

    // In a mode that takes files of one kind, folders of several kinds
    // with no kind chosen are refused. Returns kStatusOk or kStatusError.
    int HiddenLeftOut() const { return hiddenLeftOut_; }

    int RefuseMixedFolders() const {
        if (!mixedAt_.empty() && (line_.mode == RunMode::Table || line_.mode == RunMode::Set)) {
            return RefuseRun(run_,
                             "rareduzuver: %s takes files of one kind, and %s holds %s files: choose one with "
                             "--kind ses, key, bar or pad (see rareduzuver --help)\n",
                             line_.mode == RunMode::Table ? "--table" : "--set", mixedAt_.c_str(),
                             KindsText(folderKinds_).c_str());
        }
        return kStatusOk;
    }

private:
    bool IsPattern(const Given& given) const { return !given.fromList && ExpandsPatterns() && HasPattern(given.name); }

    // Keeps `name` unless its file is already among the names (a folder or
    // pattern whose files were all named before still found them). The
    // listing and comparison keep every name typed, as they always have.
    void Take(std::string name, Identity identity, bool typed) {
        ++found_;
        const bool firstTime = !identity.Known() || taken_.insert(identity).second;
        if (firstTime || (typed && line_.mode == RunMode::Report)) names_.push_back(std::move(name));
    }

    // Whether a hidden entry (or system file) is passed over: always when it
    // is of no parameter kind (the tool's own lock and temporary files
    // among them), else unless --hidden; a parameter file passed over
    // is counted, so that the run can say so.
    bool PassesOver(const FolderEntry& entry) {
        if (!entry.hidden) return false;
        if (entry.folder) return !line_.hidden;
        if (!ParameterKindOf(entry.name.c_str())) return true;
        if (line_.hidden) return false;
        ++hiddenLeftOut_;
        return true;
    }

    // Whether a folder stands for this entry.
    bool Stands(const FolderEntry& entry) {
        if (entry.folder) return false;
        const FileKindRow* kind = ParameterKindOf(entry.name.c_str());
        if (!kind || (kind_ && kind != kind_)) return false;
        if (PassesOver(entry)) return false;
        if (!kind_) {
            folderKinds_ |= KindBit(kind);
            if ((folderKinds_ & (folderKinds_ - 1)) && mixedAt_.empty()) mixedAt_ = argument_;
        }
        return true;
    }

    // Whether --recurse goes on into this entry: a folder seen for the
    // first time in this argument's tree, a link to one only with --follow.
    bool Enters(const FolderEntry& entry, IdentitySet& visited) const {
        if (!line_.options.recurse || !entry.folder || (entry.link && !line_.follow)) return false;
        if (entry.hidden && !line_.hidden) return false;
        return !IdentityOf(entry).Known() || visited.insert(IdentityOf(entry)).second;
    }

    // Adds the parameter files of `folder`, in name order, then with
    // --recurse those of each folder in it, in name order. Returns false
    // (with failed_ set) when a folder cannot be read.
    bool AddFolder(const std::string& folder, Identity identity, IdentitySet& visited) {
        if (identity.Known() && !visited.insert(identity).second) return true;
        std::vector<FolderEntry> entries;
        if (!ListFolder(folder.c_str(), entries)) {
            failed_ = folder;
            return false;
        }
        std::sort(entries.begin(), entries.end(), ListedBefore);
        for (const FolderEntry& entry : entries) {
            if (Stands(entry)) Take(JoinedPath(folder, entry.name), IdentityOf(entry), false);
        }
        for (const FolderEntry& entry : entries) {
            if (Enters(entry, visited) && !AddFolder(JoinedPath(folder, entry.name), {}, visited)) return false;
        }
        return true;
    }

    // The files of `folder` (as typed, "" or ending in its separator) whose
    // long names match `pattern`, then with --recurse those of each folder
    // below, as dir /s lists them.
    void AddMatches(const std::string& folder, const std::string& pattern, IdentitySet& visited) {
        std::vector<FolderEntry> entries;
        if (!ListFolder(folder.c_str(), entries)) return;
        std::sort(entries.begin(), entries.end(), ListedBefore);
        for (const FolderEntry& entry : entries) {
            if (entry.folder || !NameMatches(pattern.c_str(), entry.name.c_str())) continue;
            if (line_.kind && ParameterKindOf(entry.name.c_str()) != kind_) continue;
            if (PassesOver(entry)) continue;
            Take(folder + entry.name, IdentityOf(entry), false);
        }
        for (const FolderEntry& entry : entries) {
            if (Enters(entry, visited)) {
                AddMatches(JoinedPath(folder, entry.name) + FolderSeparator(), pattern, visited);
            }
        }
    }

    const RunState& run_;
    const CommandLine& line_;
    std::vector<std::string>& names_;
    const FileKindRow* kind_ = nullptr;
    IdentitySet taken_;
    const char* argument_ = "";
    std::string failed_;
    int found_ = 0;  // the files folders and patterns found, those named before included
    int hiddenLeftOut_ = 0;  // hidden parameter files they passed over (see PassesOver)
    unsigned folderKinds_ = 0;  // the kinds folders stood for, when no kind was chosen
    std::string mixedAt_;       // the argument where they became several
};

}  // namespace

std::string HiddenLeftOutText(int count) {
    return std::to_string(count) + (count == 1 ? " hidden file left out (--hidden takes it)"
                                               : " hidden files left out (--hidden takes them)");
}

int ExpandFileArguments(const RunState& run, const CommandLine& line, FileArguments& files) {
    std::vector<std::string> listed;
    if (line.filesFrom) {
        if (int status = ReadList(run, line.filesFrom, listed); status != kStatusOk) return status;
    }
    std::vector<Given> given;
    for (int i = 0; i < line.nameCount; ++i) given.push_back({line.names[i], false});
    for (const std::string& name : listed) given.push_back({name.c_str(), true});

    Chooser chooser(run, line, files.storage);
    chooser.ChooseKind(given);
    for (const Given& name : given) {
        if (int status = chooser.Add(name); status != kStatusOk) return status;
    }
    if (int status = chooser.RefuseMixedFolders(); status != kStatusOk) return status;
    files.hiddenLeftOut = chooser.HiddenLeftOut();
    files.names.clear();
    files.names.reserve(files.storage.size());
    for (const std::string& name : files.storage) files.names.push_back(name.c_str());
    return kStatusOk;
}
