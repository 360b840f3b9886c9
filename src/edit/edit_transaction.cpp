// The steps of a change that loses nothing: hold the folders, prepare every
// file beside its target, check that none changed, rename, roll back on
// failure, keep or remove the old bytes.
#include "edit/edit_transaction.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// The run's part of every name it writes: its process number and eight
// random characters.
const std::string& RunToken() {
    static const std::string token = std::to_string(ProcessNumber()) + "-" + RandomCharacters(8);
    return token;
}

constexpr char kMarkStem[] = "rareduzuver";

constexpr char kChangedMeanwhile[] =
    "another program changed it since this run read it; it is left as that program wrote it";

// A refusal's message, as the run's own refusals word them: "rareduzuver:
// WHO: WHY", then the system's code and text.
std::string Refusal(const std::string& who, const std::string& why) {
    return "rareduzuver: " + who + ": " + why + "\n";
}
std::string Refusal(const std::string& who, const std::string& why, int code) {
    return Refusal(who, why) + "rc=" + std::to_string(code) + " msg=" + SystemErrorText(code);
}
// A refusal of a file being staged, with the system's code when it gave one.
std::string StageRefusal(const std::string& who, const std::string& why, int code = 0) {
    return code == 0 ? Refusal(who, why) : Refusal(who, why, code);
}

// A refusal of a commit, which replaced no file.
CommitResult Refused(std::string refusal) {
    CommitResult result;
    result.status = kStatusError;
    result.refusal = std::move(refusal) + "No file was changed.\n";
    return result;
}

std::string CommitMark(const std::string& token) { return std::string(".") + kMarkStem + ".rdz-commit-" + token; }

// Eight hexadecimal digits of a name's hash (FNV-1a, 32 bits), which stand
// for the part of a long name that a name beside it has no room for.
std::string NameHash(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", hash);
    return digits;
}

bool AllOf(const std::string& text, std::size_t from, std::size_t to, const char* characters) {
    return from < to && text.find_first_not_of(characters, from) >= to;
}

// A file a run of the tool wrote beside a target: .STEM.rdz-ROLE-RUN, RUN
// the process number with (since names have them) eight random characters.
struct Leftover {
    std::string stem;
    std::string role;
    std::string token;
    unsigned long process = 0;
};

bool ReadLeftover(const std::string& name, Leftover& leftover) {
    std::size_t at = name.rfind(".rdz-");
    if (name.size() < 2 || name[0] != '.' || at == std::string::npos || at < 2) return false;
    std::size_t dash = name.find('-', at + 5);
    if (dash == std::string::npos) return false;
    leftover.role = name.substr(at + 5, dash - at - 5);
    if (leftover.role != "new" && leftover.role != "old" && leftover.role != "commit" && leftover.role != "out") {
        return false;
    }
    leftover.token = name.substr(dash + 1);
    const std::string& token = leftover.token;
    std::size_t digits = std::min(token.find('-'), token.size());
    if (!AllOf(token, 0, digits, "0123456789")) return false;
    if (digits < token.size() &&
        (token.size() != digits + 9 || !AllOf(token, digits + 1, token.size(), "abcdefghijklmnopqrstuvwxyz0123456789"))) {
        return false;
    }
    leftover.process = std::strtoul(token.substr(0, digits).c_str(), nullptr, 10);
    leftover.stem = name.substr(1, at - 1);
    return true;
}

// The entry among `names` whose bytes a leftover of `stem` was written
// beside: the stem itself, or the long name its start and hash stand for.
std::string FileOfStem(const std::string& stem, const std::vector<std::string>& names) {
    if (std::find(names.begin(), names.end(), stem) != names.end()) return stem;
    std::size_t mark = stem.size() >= 9 ? stem.size() - 9 : std::string::npos;
    if (mark == std::string::npos || stem[mark] != '~' || !AllOf(stem, mark + 1, stem.size(), "0123456789abcdef")) {
        return {};
    }
    for (const std::string& name : names) {
        if (name.compare(0, mark, stem, 0, mark) == 0 && name.size() > mark && NameHash(name) == stem.substr(mark + 1)) {
            return name;
        }
    }
    return {};
}

// The next free NAME.bak.~N~ of the backup `backup` among `names`.
std::string NumberedName(const std::string& backup, const std::vector<std::string>& names) {
    std::string stem = backup + ".~";
    unsigned long long highest = 0;
    for (const std::string& name : names) {
        if (name.size() <= stem.size() + 1 || name.compare(0, stem.size(), stem) != 0 || name.back() != '~') continue;
        if (!AllOf(name, stem.size(), name.size() - 1, "0123456789") || name.size() - stem.size() > 19) continue;
        highest = std::max(highest, std::strtoull(name.c_str() + stem.size(), nullptr, 10));
    }
    return backup + ".~" + std::to_string(highest + 1) + "~";
}

// Why `name` would not fit the folder, or empty.
std::string TooLong(const Folder& folder, const std::string& name) {
    std::size_t length = NameLength(name);
    if (length <= folder.longestName) return {};
    return "a name too long here (" + std::to_string(length) + " " + NameUnit() + "; the file system takes " +
           std::to_string(folder.longestName) + ")";
}

// Files are read and copied in pieces of this size, so that a file of any
// length is never held whole.
constexpr std::uint32_t kPiece = 65536;

// Reads the entry `name` from `offset` to its end, a piece at a time,
// handing each piece to `take` (which returns false to stop); `state`, when
// given, receives the state of the file read. Returns false when the file
// cannot be read (LastErrorCode() set) or `take` stopped.
template <typename Take>
bool ReadPieces(const Folder& folder, const std::string& name, std::int64_t offset, FileState* state, Take take) {
    FileHandle handle;
    if (!OpenEntry(folder, name, &handle)) return false;
    std::vector<std::uint8_t> piece(kPiece);
    bool ok = (!state || OpenedFileState(handle, *state)) && (offset == 0 || SeekFile(handle, offset));
    for (std::uint32_t got = 0; ok;) {
        ok = ReadWholeFile(handle, piece.data(), kPiece, &got);
        if (!ok || got == 0) break;
        ok = take(piece.data(), static_cast<std::size_t>(got));
    }
    CloseFile(handle);
    return ok;
}

// The first `limit` bytes of an entry.
bool ReadEntry(const Folder& folder, const std::string& name, std::size_t limit, std::vector<std::uint8_t>& bytes,
               FileState& state) {
    bytes.clear();
    return ReadPieces(folder, name, 0, &state, [&](const std::uint8_t* piece, std::size_t size) {
        bytes.insert(bytes.end(), piece, piece + std::min(size, limit - bytes.size()));
        return bytes.size() < limit;
    }) || bytes.size() == limit;
}

// One of two files compared a piece at a time.
struct Pieces {
    FileHandle handle = nullptr;
    std::vector<std::uint8_t> piece = std::vector<std::uint8_t>(kPiece);
    std::uint32_t got = 0;
};

// Whether the entries `a` and `b` hold the same bytes: false when they
// differ or either cannot be read.
bool SameBytes(const Folder& folder, const std::string& a, const std::string& b) {
    Pieces first, second;
    if (!OpenEntry(folder, a, &first.handle)) return false;
    if (!OpenEntry(folder, b, &second.handle)) {
        CloseFile(first.handle);
        return false;
    }
    bool same = true;
    for (;;) {
        if (!ReadWholeFile(first.handle, first.piece.data(), kPiece, &first.got) ||
            !ReadWholeFile(second.handle, second.piece.data(), first.got ? first.got : 1, &second.got) ||
            second.got != first.got || std::memcmp(first.piece.data(), second.piece.data(), first.got) != 0) {
            same = false;
            break;
        }
        if (first.got == 0) break;
    }
    CloseFile(first.handle);
    CloseFile(second.handle);
    return same;
}

// Whether the old bytes `leftover`, written beside `file`, are in another
// file too: the file itself, its backup or a numbered one, or (for the old
// bytes of a backup) the file the backup is of.
bool KeptElsewhere(const Folder& folder, const std::string& leftover, const std::string& file,
                   const std::vector<std::string>& names) {
    std::vector<std::string> copies = {file, file + ".bak"};
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".bak") == 0) copies.push_back(file.substr(0, file.size() - 4));
    for (const std::string& name : names) {
        if (name.size() > file.size() + 6 && name.compare(0, file.size() + 6, file + ".bak.~") == 0) copies.push_back(name);
    }
    for (const std::string& copy : copies) {
        if (SameBytes(folder, leftover, copy)) return true;
    }
    return false;
}

constexpr char kGoneSinceRead[] = "it is gone or cannot be read since this run read it";

// Why the entry `name`, read as `state`, cannot be replaced by a new file,
// or empty with `handle` open on it (closed by the caller): it has other
// names (hard links) a new file would part, is a symbolic link in its
// folder, is gone (`code` the system's) or is another file now. A link is
// asked about only when the open, which follows none, fails: each look at
// a name costs a call to the system, and a change of many files makes a
// few for each.
std::string Held(const Folder& folder, const std::string& name, const FileState& state, bool inPlace,
                 FileHandle& handle, int& code) {
    code = 0;
    if (state.links > 1 && !inPlace) {
        return "the file has " + std::to_string(state.links) +
               " names (hard links), which a new file would part (--in-place writes into the file itself)";
    }
    FileState now;
    if (!OpenEntry(folder, name, &handle)) {
        handle = nullptr;
        code = LastErrorCode();
        if (EntryState(folder, name, now) && now.link) {
            code = 0;
            return "it is a symbolic link in its folder, and a change follows no link at the name it replaces";
        }
        return kGoneSinceRead;
    }
    if (!OpenedFileState(handle, now) || now.device != state.device || now.inode != state.inode) {
        CloseFile(handle);
        handle = nullptr;
        return kChangedMeanwhile;
    }
    return {};
}

}  // namespace

std::uint64_t BytesHash(const std::uint8_t* bytes, std::size_t size, std::uint64_t hash) {
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

bool IsNameOfTheTool(const std::string& name) {
    Leftover leftover;
    return name == ".rareduzuver.lock" || ReadLeftover(name, leftover);
}

std::string NameBeside(const Folder& folder, const std::string& base, const char* role) {
    const std::string tail = std::string(".rdz-") + role + "-" + RunToken();
    std::string name = "." + base + tail;
    if (NameLength(name) <= folder.longestName) return name;
    // The start of the name, cut between two characters, and the hash of
    // the whole.
    const std::string hash = "~" + NameHash(base);
    std::size_t keep = base.size();
    do {
        while (keep > 0 && (static_cast<std::uint8_t>(base[--keep]) & 0xC0) == 0x80) {
        }
        name = "." + base.substr(0, keep) + hash + tail;
    } while (keep > 0 && NameLength(name) > folder.longestName);
    return name;
}

std::string ChangedPath(const char* name) {
    std::string target;
    if (ResolveLink(name, target) && !target.empty()) return target;
    return name;
}

Transaction::~Transaction() {
    Discard();
    for (std::unique_ptr<Folder>& folder : folders_) CloseFolder(*folder);
}

std::string Transaction::Prepared(const PlannedFile& file, const char* role) const {
    return NameBeside(*folders_[file.folder], FileNameOf(file.target), role);
}

const Folder& Transaction::FolderFor(const std::string& path) const {
    return *folders_[folderOf_.at(FolderOf(path))];
}

std::string Transaction::Hold(const std::vector<std::string>& paths) {
    // Each folder by its one absolute name, in sorted order, which every
    // run takes alike.
    std::map<std::string, std::vector<std::string>> named;
    for (const std::string& path : paths) {
        std::string canonical;
        if (!CanonicalFolder(FolderOf(path), canonical)) {
            int code = LastErrorCode();
            return "Error opening file " + path + "\nrc=" + std::to_string(code) + " msg=" + SystemErrorText(code);
        }
        named[canonical].push_back(FolderOf(path));
    }
    for (const auto& [canonical, given] : named) {
        auto folder = std::make_unique<Folder>();
        if (!OpenFolder(canonical.c_str(), *folder)) {
            return Refusal(canonical, "the folder cannot be opened", LastErrorCode());
        }
        // A folder reached by another name already (a bind mount, a name in
        // other letters) is the one held.
        std::size_t index = folders_.size();
        for (std::size_t i = 0; i < folders_.size(); ++i) {
            if (folders_[i]->device == folder->device && folders_[i]->inode == folder->inode) index = i;
        }
        for (const std::string& name : given) folderOf_[name] = index;
        if (index < folders_.size()) {
            CloseFolder(*folder);
            continue;
        }
        int held = HoldFolder(*folder, keep_.waitSeconds);
        if (held <= 0) {
            int code = LastErrorCode();
            CloseFolder(*folder);
            if (held == 0) {
                return Refusal(canonical, "another run of the tool is changing files in this folder (waited " +
                                              std::to_string(keep_.waitSeconds) +
                                              " seconds; --wait SECONDS waits longer)");
            }
            return Refusal(canonical, "the folder cannot be held against other runs", code);
        }
        folders_.push_back(std::move(folder));
        CleanUp(index);
    }
    return {};
}

// No live run writes here now but for the files of an --output, which are
// another process's while it runs: what a run left is left for good.
void Transaction::CleanUp(std::size_t index) {
    const Folder& folder = *folders_[index];
    std::vector<std::string> names;
    ListEntries(folder, names);
    std::sort(names.begin(), names.end());
    std::set<std::string> marksKept;
    for (const std::string& name : names) {
        Leftover leftover;
        if (!ReadLeftover(name, leftover) || leftover.role == "commit") continue;
        const std::string path = PathInFolder(folder.path, name);
        if (leftover.role == "out" && ProcessIsRunning(leftover.process)) continue;
        // Old bytes of a run killed after its renames began may be the only
        // copy of a file's earlier state: unless another file holds them,
        // they are kept as a numbered backup.
        bool committing = std::binary_search(names.begin(), names.end(), CommitMark(leftover.token));
        if (leftover.role == "old" && committing) {
            std::string file = FileOfStem(leftover.stem, names);
            if (file.empty() || !KeptElsewhere(folder, name, file, names)) {
                std::string kept = file.empty() ? std::string() : NumberedName(file + ".bak", names);
                if (!kept.empty() && TooLong(folder, kept).empty() && RenameEntry(folder, name, kept, false)) {
                    removed_.push_back("Kept " + path + ", left behind by a run that ended early, as " +
                                       PathInFolder(folder.path, kept) + ".");
                    names.push_back(kept);
                    std::sort(names.begin(), names.end());
                } else {
                    removed_.push_back("Left " + path + " where it is: a run that ended early left it, and no other "
                                       "file holds its bytes.");
                    marksKept.insert(CommitMark(leftover.token));
                }
                continue;
            }
        }
        if (RemoveEntry(folder, name)) {
            removed_.push_back("Removed " + path + ", left behind by a run that ended early.");
        }
    }
    for (const std::string& name : names) {
        Leftover leftover;
        if (ReadLeftover(name, leftover) && leftover.role == "commit" && !marksKept.count(name)) {
            MarkEntry(folder, name, false);
        }
    }
}

bool Transaction::Write(const Folder& folder, const std::string& name, FileHandle like, const FileBytes& bytes,
                        std::string& why, int& code) {
    NewFile made;
    why = "a file beside it cannot be made";
    if (!CreateEntry(folder, name, like, made, why)) {
        code = LastErrorCode();
        return false;
    }
    why = "a file beside it cannot be written";
    if (!WriteToNewFile(made, bytes.block, bytes.blockSize)) {
        code = LastErrorCode();
        AbandonNewFile(made);
        return false;
    }
    if (!bytes.tailOf.empty()) {
        // The rest of the file, copied as it is read, and its hash carried on
        // from the bytes before it.
        std::uint64_t hash = bytes.hashBeforeTail;
        std::int64_t copied = 0;
        bool written = true;
        bool read = ReadPieces(FolderFor(bytes.tailOf), FileNameOf(bytes.tailOf), bytes.tailAt, nullptr,
                               [&](const std::uint8_t* piece, std::size_t size) {
                                   hash = BytesHash(piece, size, hash);
                                   copied += static_cast<std::int64_t>(size);
                                   return written = WriteToNewFile(made, piece, size);
                               });
        if (!read) {
            code = LastErrorCode();
            if (written) why = "its bytes past the first " + std::to_string(bytes.tailAt) + " cannot be read";
            AbandonNewFile(made);
            return false;
        }
        auto known = wholeHashes_.find(bytes.tailOf);
        if (copied != bytes.tailSize || (known != wholeHashes_.end() && known->second != hash)) {
            AbandonNewFile(made);
            why = "another program changed " + bytes.tailOf + " since this run read it; it is left as that program wrote it";
            code = 0;
            return false;
        }
        wholeHashes_[bytes.tailOf] = hash;
    }
    why = "a file beside it cannot be flushed to the disk";
    if (!CloseNewFile(made)) {
        code = LastErrorCode();
        return false;
    }
    return true;
}

std::string Transaction::Stage(const PlannedFile& planned, const FileBytes& oldBytes, const FileBytes& newBytes) {
    files_.push_back(planned);
    PlannedFile& file = files_.back();
    std::string refusal = Prepare(file, oldBytes, newBytes);
    if (!refusal.empty()) Discard();
    return refusal;
}

// The steps of Stage for the file, the last of the files staged.
std::string Transaction::Prepare(PlannedFile& file, const FileBytes& oldBytes, const FileBytes& newBytes) {
    std::string why;
    int code = 0;
    auto held = folderOf_.find(FolderOf(file.target));
    if (held == folderOf_.end()) {
        return StageRefusal(file.shown, kChangedMeanwhile);
    }
    file.folder = held->second;
    const Folder& folder = *folders_[file.folder];
    const std::string name = FileNameOf(file.target);
    const std::string backupName = file.backup.empty() ? std::string() : FileNameOf(file.backup);
    // Every name the change needs, and the backup it keeps, found fit and
    // free to be replaced before anything is written: the renames that
    // follow the first one must not fail for want of them.
    // A swap's backup was read: it is checked below as the file is.
    FileState backup;
    bool hasBackup = !backupName.empty() && (file.swap || EntryState(folder, backupName, backup));
    if (!file.swap && hasBackup && !backup.regular && !backup.link) {
        return StageRefusal(file.shown, file.backup + " is not a file, so the backup cannot take its name");
    }
    if (std::string tooLong = backupName.empty() || file.swap ? "" : TooLong(folder, backupName); !tooLong.empty()) {
        return StageRefusal(file.shown, "its backup " + file.backup + " would be " + tooLong);
    }
    if (std::string refused = FolderRefusal(folder); !refused.empty()) {
        return StageRefusal(file.shown, "its folder " + refused + ", so no file in it can be replaced");
    }
    if (std::string refused = file.created ? "" : EntryRefusal(folder, name); !refused.empty()) {
        return StageRefusal(file.shown, "the file " + refused);
    }
    if (std::string refused = hasBackup && !file.swap ? EntryRefusal(folder, backupName) : ""; !refused.empty()) {
        return StageRefusal(file.shown,
                            "the earlier backup " + file.backup + " " + refused + ", so it cannot be replaced");
    }
    file.replacedBackup = hasBackup;
    if (hasBackup && keep_.numbered) {
        std::vector<std::string> names;
        ListEntries(folder, names);
        const std::string numbered = NumberedName(backupName, names);
        file.numberedBackup = PathBeside(file.backup, numbered);
        if (std::string tooLong = TooLong(folder, numbered); !tooLong.empty()) {
            return StageRefusal(file.shown, "the earlier " + file.backup + " would be kept as " +
                                                file.numberedBackup + ", " + tooLong);
        }
    }
    file.inPlace = keep_.inPlace && !file.created;
    // The file as read, opened in the folder itself, lends its owner, mode
    // and attributes to the new files; a swap's backup, to the copy of the
    // old bytes it takes.
    FileHandle like = nullptr, backupLike = nullptr;
    if (!file.created) {
        if (std::string refused = Held(folder, name, file.state, file.inPlace, like, code); !refused.empty()) {
            return StageRefusal(file.shown, refused, code);
        }
    }
    if (file.swap) {
        std::string refused = EntryRefusal(folder, backupName);
        if (!refused.empty()) refused = "the file " + refused;
        if (refused.empty()) refused = Held(folder, backupName, file.backupState, false, backupLike, code);
        if (!refused.empty()) {
            if (like) CloseFile(like);
            return StageRefusal(file.backupShown, refused, code);
        }
    }
    const std::string oldName = NameBeside(folder, name, "old");
    const std::string newName = NameBeside(folder, name, "new");
    bool written = file.created || Write(folder, oldName, file.swap ? backupLike : like, oldBytes, why, code);
    if (written && !Write(folder, newName, file.inPlace ? nullptr : like, newBytes, why, code)) {
        if (!file.created) RemoveEntry(folder, oldName);
        written = false;
    }
    if (like) CloseFile(like);
    if (backupLike) CloseFile(backupLike);
    if (!written) return StageRefusal(file.shown, why, code);
    if (!file.created) file.oldCopy = PathBeside(file.target, oldName);
    if (!oldBytes.tailOf.empty()) file.hash = wholeHashes_[oldBytes.tailOf];
    if (file.swap && !newBytes.tailOf.empty()) file.backupHash = wholeHashes_[newBytes.tailOf];
    if (file.inPlace) {
        // Only the blocks can differ: a tail is the file's own, copied.
        const std::uint8_t* oldBlock = oldBytes.block;
        const std::uint8_t* newBlock = newBytes.block;
        std::size_t oldSize = oldBytes.blockSize, newSize = newBytes.blockSize;
        std::size_t from = 0, to = newSize;
        while (from < newSize && from < oldSize && oldBlock[from] == newBlock[from]) ++from;
        while (to > from && to <= oldSize && oldBlock[to - 1] == newBlock[to - 1]) --to;
        file.changedFrom = static_cast<std::int64_t>(from);
        file.changedTo = static_cast<std::int64_t>(to);
    }
    file.fate = FileFate::Prepared;
    return {};
}

// Removes every prepared file that is still there (nothing committed).
void Transaction::Discard() {
    for (PlannedFile& file : files_) {
        if (file.fate != FileFate::Prepared) continue;
        const Folder& folder = *folders_[file.folder];
        RemoveEntry(folder, Prepared(file, "new"));
        if (!file.created) RemoveEntry(folder, Prepared(file, "old"));
        file.fate = FileFate::Unchanged;
    }
}

namespace {

// Whether the entry `name` is the file read as `state` with the bytes whose
// hash is `expected`: every byte read again, a piece at a time.
bool AsRead(const Folder& folder, const std::string& name, const FileState& state, std::uint64_t expected,
            std::string& why) {
    FileState now;
    std::uint64_t hash = kEmptyHash;
    if (!ReadPieces(folder, name, 0, &now, [&hash](const std::uint8_t* piece, std::size_t size) {
            hash = BytesHash(piece, size, hash);
            return true;
        })) {
        why = kGoneSinceRead;
        return false;
    }
    if (now.device != state.device || now.inode != state.inode || now.size != state.size ||
        now.modified != state.modified || hash != expected) {
        why = kChangedMeanwhile;
        return false;
    }
    return true;
}

}  // namespace

bool Transaction::Verify(const PlannedFile& file, std::string& who, std::string& why) {
    const Folder& folder = *folders_[file.folder];
    who = file.shown;
    if (file.created) {
        FileState now;
        if (!EntryState(folder, FileNameOf(file.target), now)) return true;
        why = "another program made it since this run looked; it is left as that program wrote it";
        return false;
    }
    if (!AsRead(folder, FileNameOf(file.target), file.state, file.hash, why)) return false;
    who = file.backupShown;
    return !file.swap || AsRead(folder, FileNameOf(file.backup), file.backupState, file.backupHash, why);
}

// In place, only the bytes that differ are written into the file: they lie
// before changedTo, so the new file is read no further.
bool Transaction::Put(PlannedFile& file) {
    const Folder& folder = *folders_[file.folder];
    const std::string name = FileNameOf(file.target);
    if (!file.inPlace) return RenameEntry(folder, Prepared(file, "new"), name, !file.created);
    std::vector<std::uint8_t> bytes;
    FileState state;
    if (!ReadEntry(folder, Prepared(file, "new"), static_cast<std::size_t>(file.changedTo), bytes, state)) {
        return false;
    }
    auto from = static_cast<std::size_t>(file.changedFrom);
    auto to = std::min(static_cast<std::size_t>(file.changedTo), bytes.size());
    if (to <= from) return true;
    return WriteIntoEntry(folder, name, file.state, file.changedFrom, bytes.data() + from, to - from);
}

bool Transaction::Undo(PlannedFile& file) {
    const Folder& folder = *folders_[file.folder];
    const std::string name = FileNameOf(file.target);
    if (file.created) return RemoveEntry(folder, name);
    if (!file.inPlace) return RenameEntry(folder, Prepared(file, "old"), name);
    // The bytes Put wrote take their old values back, and a file the change
    // made longer is cut back to its old length.
    std::vector<std::uint8_t> bytes;
    FileState state;
    if (!ReadEntry(folder, Prepared(file, "old"), static_cast<std::size_t>(file.changedTo), bytes, state)) {
        return false;
    }
    return WriteIntoEntry(folder, name, file.state, 0, bytes.data(), bytes.size(), state.size);
}

CommitResult Transaction::Commit() {
    std::set<std::size_t> prepared;
    for (const PlannedFile& file : files_) {
        if (file.fate == FileFate::Prepared) prepared.insert(file.folder);
    }
    for (std::size_t index : prepared) {
        if (!FlushPrepared(*folders_[index])) {
            int code = LastErrorCode();
            Discard();
            return Refused(
                Refusal(folders_[index]->path, "the files prepared here cannot be flushed to the disk", code));
        }
    }
    for (PlannedFile& file : files_) {
        std::string who, why;
        if (file.fate == FileFate::Prepared && !Verify(file, who, why)) {
            Discard();
            return Refused(Refusal(who, why));
        }
    }
    // A run killed from here on may leave old bytes found nowhere else: the
    // mark tells the next run to keep them.
    for (std::size_t index : prepared) {
        if (!MarkEntry(*folders_[index], CommitMark(RunToken()), true)) {
            int code = LastErrorCode();
            Discard();
            RemoveMarks();
            return Refused(Refusal(folders_[index]->path, "a file cannot be made here", code));
        }
        marked_.push_back(index);
    }
    for (std::size_t i = 0; i < files_.size(); ++i) {
        PlannedFile& file = files_[i];
        if (file.fate != FileFate::Prepared) continue;
        if (!Put(file)) return RollBack(i, LastErrorCode());
        file.fate = FileFate::Changed;
    }
    for (std::size_t index : prepared) FlushEntries(*folders_[index]);
    KeepBackups();
    Done();
    return {};
}

// Every file already changed before the file `failed` takes back its old
// bytes.
CommitResult Transaction::RollBack(std::size_t failed, int code) {
    for (std::size_t j = failed; j-- > 0;) {
        if (files_[j].fate != FileFate::Changed) continue;
        files_[j].fate = Undo(files_[j]) ? FileFate::RolledBack : FileFate::LeftChanged;
    }
    CommitResult result;
    result.status = kStatusError;
    for (PlannedFile& other : files_) {
        if (other.fate == FileFate::RolledBack || other.fate == FileFate::Prepared) {
            const Folder& folder = *folders_[other.folder];
            // A rollback by rename took the old bytes back from their copy.
            bool oldCopy = !other.created && (other.fate == FileFate::Prepared || other.inPlace);
            if (oldCopy) RemoveEntry(folder, Prepared(other, "old"));
            RemoveEntry(folder, Prepared(other, "new"));
        }
        // Files left changed keep their old bytes beside them, and the
        // mark that tells the next run so.
        other.oldKept = other.fate == FileFate::LeftChanged;
        if (other.oldKept) result.status = kStatusPartial;
    }
    RemoveMarks();
    result.failed = files_[failed].shown;
    result.code = code;
    return result;
}

void Transaction::KeepBackups() {
    for (PlannedFile& file : files_) {
        if (file.fate != FileFate::Changed) continue;
        const Folder& folder = *folders_[file.folder];
        const std::string oldName = Prepared(file, "old");
        if (file.inPlace) RemoveEntry(folder, Prepared(file, "new"));
        if (file.created || file.backup.empty()) continue;
        // The earlier backup is never replaced unless it was numbered first.
        const std::string backupName = FileNameOf(file.backup);
        FileState earlier;
        bool moved = file.numberedBackup.empty() || !EntryState(folder, backupName, earlier) ||
                     RenameEntry(folder, backupName, FileNameOf(file.numberedBackup), false);
        if (moved && RenameEntry(folder, oldName, backupName)) {
            file.oldBytesAt = OldBytesPlace::Backup;
            continue;
        }
        // NAME.bak cannot take them: a numbered backup of their own, or
        // where they are, which the next run keeps.
        int code = LastErrorCode();
        std::vector<std::string> names;
        ListEntries(folder, names);
        const std::string kept = NumberedName(backupName, names);
        const std::string status = "\nrc=" + std::to_string(code) + " msg=" + SystemErrorText(code);
        if (TooLong(folder, kept).empty() && RenameEntry(folder, oldName, kept, false)) {
            file.oldBytesAt = OldBytesPlace::KeptAs;
            file.keptAs = PathBeside(file.backup, kept);
            file.backupTrouble = "rareduzuver: " + file.shown + ": its old bytes could not become " + file.backup +
                                 ", so they are kept as " + file.keptAs + " (" + file.backup + " is as it was)" + status;
        } else {
            file.oldKept = true;
            file.backupTrouble = "rareduzuver: " + file.shown + ": changed, but its old bytes could not become " +
                                 file.backup + "; they are in " + file.oldCopy +
                                 ", which the next run in this folder keeps as a numbered backup" + status;
        }
        file.replacedBackup = false;
        file.numberedBackup.clear();
    }
}

// Removes the old bytes no backup keeps, and the marks.
void Transaction::Done() {
    std::set<std::size_t> changed;
    for (PlannedFile& file : files_) {
        if (file.fate != FileFate::Changed) continue;
        changed.insert(file.folder);
        if (!file.created && !file.oldKept && file.oldBytesAt == OldBytesPlace::Prepared) {
            RemoveEntry(*folders_[file.folder], Prepared(file, "old"));
        }
    }
    for (std::size_t index : changed) FlushEntries(*folders_[index]);
    RemoveMarks();
}

// A folder keeps its mark while old bytes there wait for the next run.
void Transaction::RemoveMarks() {
    std::set<std::size_t> waiting;
    for (const PlannedFile& file : files_) {
        if (file.oldKept) waiting.insert(file.folder);
    }
    std::vector<std::size_t> still;
    for (std::size_t index : marked_) {
        if (waiting.count(index)) {
            still.push_back(index);
        } else {
            MarkEntry(*folders_[index], CommitMark(RunToken()), false);
        }
    }
    marked_ = still;
}

OutputTransaction::~OutputTransaction() {
    if (stream_) DiscardOutputFile(stream_, folder_, temporary_);
    CloseFolder(folder_);
}

bool OutputTransaction::Hold(const std::string& path) {
    name_ = FileNameOf(path);
    if (!OpenFolder(FolderOf(path).c_str(), folder_)) return false;
    temporary_ = NameBeside(folder_, name_, "out");
    stream_ = CreateOutputFile(folder_, temporary_);
    return stream_ != nullptr;
}

bool OutputTransaction::Commit() {
    std::FILE* stream = stream_;
    stream_ = nullptr;  // closed by the commit, whatever it comes to
    return CommitOutputFile(stream, folder_, temporary_, name_);
}
