// The steps of a change that loses nothing: hold the folders, prepare every
// file beside its target, check that none changed, rename, roll back on
// failure, keep or remove the old bytes.
#include "edit/edit_transaction.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "output/json_writer.h"
#include "run/report_json.h"

namespace {

std::string BaseName(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Beside(const std::string& target, const char* role) {
    std::string prefix = target.size() > BaseName(target).size() ? target.substr(0, target.size() - BaseName(target).size())
                                                                    : std::string();
    return prefix + "." + BaseName(target) + ".rdz-" + role + "-" + std::to_string(ProcessNumber());
}

// The file that marks a folder whose renames have begun.
std::string CommitMark(const std::string& folder) {
    return folder + (folder.back() == '/' || folder.back() == '\\' ? "" : "/") + ".rareduzuver.rdz-commit-" +
           std::to_string(ProcessNumber());
}

// The process number at the end of a name the tool writes.
std::string RunNumberOf(const std::string& name) { return name.substr(name.rfind('-') + 1); }

// Whether `name` is a file that a run of the tool writes beside a target.
bool IsLeftByARun(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return false;
    for (const char* role : {".rdz-new-", ".rdz-old-", ".rdz-commit-"}) {
        std::size_t at = name.rfind(role);
        if (at == std::string::npos || at == 0) continue;
        std::size_t digits = at + std::strlen(role);
        if (digits < name.size() &&
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(digits), name.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            return true;
        }
    }
    return false;
}

bool Exists(const std::string& path) {
    FileState state;
    return FileStateOf(path.c_str(), state);
}

// The next free NAME.bak.~N~ of `backup`.
std::string NumberedName(const std::string& backup) {
    std::vector<std::string> names;
    FolderEntries(FolderOf(backup).c_str(), names);
    std::string stem = BaseName(backup) + ".~";
    long highest = 0;
    for (const std::string& name : names) {
        if (name.size() <= stem.size() + 1 || name.compare(0, stem.size(), stem) != 0 || name.back() != '~') continue;
        std::string number = name.substr(stem.size(), name.size() - stem.size() - 1);
        if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        highest = std::max(highest, std::strtol(number.c_str(), nullptr, 10));
    }
    return backup + ".~" + std::to_string(highest + 1) + "~";
}

// Files are read and copied in pieces of this size, so that a file of any
// length is never held whole.
constexpr std::uint32_t kPiece = 65536;

// Reads the file `path` from `offset` to its end, a piece at a time, handing
// each piece to `take` (which returns false to stop); `state`, when given,
// receives the state of the file read. Returns false when the file cannot
// be read (LastErrorCode() set) or `take` stopped.
template <typename Take>
bool ReadPieces(const char* path, std::int64_t offset, FileState* state, Take take) {
    FileHandle handle;
    if (!OpenFileForRead(path, &handle)) return false;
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

// One of two files compared a piece at a time.
struct Pieces {
    FileHandle handle = nullptr;
    std::vector<std::uint8_t> piece = std::vector<std::uint8_t>(kPiece);
    std::uint32_t got = 0;
};

// Whether the files `a` and `b` hold the same bytes: 1 when they do, 0 when
// they differ or `b` cannot be read, -1 when `a` cannot be read.
int CompareFiles(const std::string& a, const std::string& b) {
    Pieces first, second;
    if (!OpenFileForRead(a.c_str(), &first.handle)) return -1;
    if (!OpenFileForRead(b.c_str(), &second.handle)) {
        CloseFile(first.handle);
        return 0;
    }
    int same = 1;
    for (;;) {
        if (!ReadWholeFile(first.handle, first.piece.data(), kPiece, &first.got)) {
            same = -1;
            break;
        }
        if (!ReadWholeFile(second.handle, second.piece.data(), first.got ? first.got : 1, &second.got) ||
            second.got != first.got || std::memcmp(first.piece.data(), second.piece.data(), first.got) != 0) {
            same = 0;
            break;
        }
        if (first.got == 0) break;
    }
    CloseFile(first.handle);
    CloseFile(second.handle);
    return same;
}

}  // namespace

std::uint64_t BytesHash(const std::uint8_t* bytes, std::size_t size, std::uint64_t hash) {
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

std::string NewBytesBeside(const std::string& target) { return Beside(target, "new"); }

std::string ChangedPath(const char* name) {
    std::string target;
    if (ResolveLink(name, target) && !target.empty()) return target;
    return name;
}

Transaction::~Transaction() {
    for (FolderLock& lock : locks_) ReleaseFolder(lock);
}

int Transaction::HoldFolders(const std::vector<std::string>& paths, const char* afterRefusal,
                             std::vector<std::string>& removed) {
    std::set<std::string> folders;
    for (const std::string& path : paths) {
        std::string canonical;
        if (!CanonicalFolder(FolderOf(path), canonical)) {
            int code = LastErrorCode();
            return RefuseRun(run_, "Error opening file %s\nrc=%d msg=%s%s", path.c_str(), code, SystemErrorText(code),
                             afterRefusal);
        }
        folders.insert(canonical);
    }
    for (const std::string& folder : folders) {
        FolderLock lock;
        int held = WaitForFolder(folder.c_str(), keep_.waitSeconds, lock);
        if (held == 0) {
            return RefuseRun(run_, "rareduzuver: %s: another run of the tool is changing files in this folder "
                                   "(waited %d seconds; --wait SECONDS waits longer)\n%s",
                             folder.c_str(), keep_.waitSeconds, afterRefusal);
        }
        if (held < 0) {
            int code = LastErrorCode();
            return RefuseRun(run_, "rareduzuver: %s: the folder cannot be held against other runs\nrc=%d msg=%s%s",
                             folder.c_str(), code, SystemErrorText(code), afterRefusal);
        }
        locks_.push_back(lock);
        // No live run writes here now: what a run left is left for good.
        std::vector<std::string> names;
        FolderEntries(folder.c_str(), names);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            if (!IsLeftByARun(name)) continue;
            std::string path = folder + (folder.back() == '/' ? "" : "/") + name;
            if (name.find(".rdz-commit-") != std::string::npos) continue;
            // Old bytes of a run killed after its renames began, that differ
            // from their file's, may be the only copy of its earlier state:
            // they are kept as a numbered backup.
            std::size_t role = name.rfind(".rdz-old-");
            bool committing = role != std::string::npos &&
                              std::find(names.begin(), names.end(), ".rareduzuver.rdz-commit-" + RunNumberOf(name)) !=
                                  names.end();
            std::string file = !committing ? std::string()
                                           : path.substr(0, path.size() - name.size()) + name.substr(1, role - 1);
            if (!file.empty() && CompareFiles(path, file) == 0) {
                std::string kept = NumberedName(file + ".bak");
                if (RenameOver(path.c_str(), kept.c_str())) {
                    removed.push_back("Kept " + path + ", left behind by a run that ended early, as " + kept + ".");
                }
                continue;
            }
            if (RemoveFileStep(path.c_str())) {
                removed.push_back("Removed " + path + ", left behind by a run that ended early.");
            }
        }
        for (const std::string& name : names) {
            if (IsLeftByARun(name) && name.find(".rdz-commit-") != std::string::npos) {
                MarkFolder((folder + (folder.back() == '/' ? "" : "/") + name).c_str(), false);
            }
        }
    }
    return kStatusOk;
}

bool Transaction::Write(const std::string& name, const char* like, const FileBytes& bytes, std::string& why,
                        int& code) {
    NewFile made;
    why = "a file beside it cannot be made";
    if (!CreateTemporaryFile(name.c_str(), like, made, why)) {
        code = LastErrorCode();
        return false;
    }
    why = "a file beside it cannot be written";
    if (!WriteToTemporaryFile(made, bytes.block, bytes.blockSize)) {
        code = LastErrorCode();
        AbandonTemporaryFile(made);
        return false;
    }
    if (!bytes.tailOf.empty()) {
        // The rest of the file, copied as it is read, and its hash carried on
        // from the bytes before it.
        std::uint64_t hash = bytes.hashBeforeTail;
        std::int64_t copied = 0;
        bool written = true;
        bool read = ReadPieces(bytes.tailOf.c_str(), bytes.tailAt, nullptr,
                               [&](const std::uint8_t* piece, std::size_t size) {
                                   hash = BytesHash(piece, size, hash);
                                   copied += static_cast<std::int64_t>(size);
                                   return written = WriteToTemporaryFile(made, piece, size);
                               });
        if (!read) {
            code = LastErrorCode();
            if (written) why = "its bytes past the first " + std::to_string(bytes.tailAt) + " cannot be read";
            AbandonTemporaryFile(made);
            return false;
        }
        auto known = wholeHashes_.find(bytes.tailOf);
        if (copied != bytes.tailSize || (known != wholeHashes_.end() && known->second != hash)) {
            AbandonTemporaryFile(made);
            why = "another program changed " + bytes.tailOf + " since this run read it; it is left as that program wrote it";
            code = 0;
            return false;
        }
        wholeHashes_[bytes.tailOf] = hash;
    }
    why = "a file beside it cannot be flushed to the disk";
    if (!CloseTemporaryFile(made)) {
        code = LastErrorCode();
        return false;
    }
    return true;
}

bool Transaction::Prepare(PlannedFile& file, const FileBytes& oldBytes, const FileBytes& newBytes, std::string& why,
                          int& code) {
    code = 0;
    if (!file.backup.empty() && IsTakenByNonFile(file.backup.c_str())) {
        why = file.backup + " is not a file, so the backup cannot take its name";
        return false;
    }
    if (std::string refused = ReplacementRefusal(file.target.c_str()); !refused.empty()) {
        why = refused;
        return false;
    }
    file.inPlace = keep_.inPlace && !file.created;
    if (file.state.links > 1 && !file.inPlace) {
        why = "the file has " + std::to_string(file.state.links) +
              " names (hard links), which a new file would part (--in-place writes into the file itself)";
        return false;
    }
    file.replacedBackup = !file.backup.empty() && Exists(file.backup);
    if (file.replacedBackup && keep_.numbered) file.numberedBackup = NumberedName(file.backup);
    file.oldTemp = file.created ? std::string() : Beside(file.target, "old");
    file.newTemp = Beside(file.target, "new");
    if (!file.created && !Write(file.oldTemp, file.target.c_str(), oldBytes, why, code)) return false;
    if (!Write(file.newTemp, file.inPlace || file.created ? nullptr : file.target.c_str(), newBytes, why, code)) {
        if (!file.created) RemoveFileStep(file.oldTemp.c_str());
        return false;
    }
    if (!oldBytes.tailOf.empty()) file.hash = wholeHashes_[oldBytes.tailOf];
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
    return true;
}

void Transaction::Discard(std::vector<PlannedFile>& files) {
    for (PlannedFile& file : files) {
        if (file.fate != FileFate::Prepared) continue;
        RemoveFileStep(file.newTemp.c_str());
        if (!file.created) RemoveFileStep(file.oldTemp.c_str());
        file.fate = FileFate::Unchanged;
    }
}

bool Transaction::Verify(const PlannedFile& file, std::string& why) {
    FileState now;
    if (file.created) {
        if (!FileStateOf(file.target.c_str(), now)) return true;
        why = "another program made it since this run looked; it is left as that program wrote it";
        return false;
    }
    // Every byte, read again a piece at a time.
    std::uint64_t hash = kEmptyHash;
    if (!ReadPieces(file.target.c_str(), 0, &now, [&hash](const std::uint8_t* piece, std::size_t size) {
            hash = BytesHash(piece, size, hash);
            return true;
        })) {
        why = "it is gone or cannot be read since this run read it";
        return false;
    }
    if (now.device != file.state.device || now.inode != file.state.inode || now.size != file.state.size ||
        now.modified != file.state.modified || hash != file.hash) {
        why = "another program changed it since this run read it; it is left as that program wrote it";
        return false;
    }
    return true;
}

// In place, only the bytes that differ are written into the file: they lie
// before changedTo, so the new file is read no further.
bool Transaction::Put(PlannedFile& file) {
    if (!file.inPlace) return RenameOver(file.newTemp.c_str(), file.target.c_str());
    std::vector<std::uint8_t> bytes;
    FileState state;
    if (!ReadFileWithState(file.newTemp.c_str(), false, bytes, state, static_cast<std::size_t>(file.changedTo))) {
        return false;
    }
    auto from = static_cast<std::size_t>(file.changedFrom);
    auto to = std::min(static_cast<std::size_t>(file.changedTo), bytes.size());
    if (to <= from) return true;
    return WriteIntoFile(file.target.c_str(), file.changedFrom, bytes.data() + from, to - from);
}

bool Transaction::Undo(PlannedFile& file) {
    if (file.created) return RemoveFileStep(file.target.c_str());
    if (!file.inPlace) return RenameOver(file.oldTemp.c_str(), file.target.c_str());
    // The bytes Put wrote take their old values back, and a file the change
    // made longer is cut back to its old length.
    std::vector<std::uint8_t> bytes;
    FileState state;
    if (!ReadFileWithState(file.oldTemp.c_str(), false, bytes, state, static_cast<std::size_t>(file.changedTo))) {
        return false;
    }
    return WriteIntoFile(file.target.c_str(), 0, bytes.data(), bytes.size(), state.size);
}

int Transaction::Commit(std::vector<PlannedFile>& files) {
    std::set<std::string> prepared;
    for (const PlannedFile& file : files) {
        if (file.fate == FileFate::Prepared) prepared.insert(FolderOf(file.target));
    }
    for (const std::string& folder : prepared) {
        if (!FlushPreparedFiles(folder.c_str())) {
            int code = LastErrorCode();
            Discard(files);
            return RefuseRun(run_, "rareduzuver: %s: the files prepared here cannot be flushed to the disk\n"
                                   "rc=%d msg=%sNo file was changed.\n",
                             folder.c_str(), code, SystemErrorText(code));
        }
    }
    for (PlannedFile& file : files) {
        std::string why;
        if (file.fate == FileFate::Prepared && !Verify(file, why)) {
            Discard(files);
            return RefuseRun(run_, "rareduzuver: %s: %s\nNo file was changed.\n", file.shown.c_str(), why.c_str());
        }
    }
    // A run killed from here on may leave old bytes found nowhere else: the
    // mark tells the next run to keep them.
    for (const std::string& folder : prepared) {
        if (!MarkFolder(CommitMark(folder).c_str(), true)) {
            int code = LastErrorCode();
            Discard(files);
            return RefuseRun(run_, "rareduzuver: %s: a file cannot be made here\nrc=%d msg=%sNo file was changed.\n",
                             folder.c_str(), code, SystemErrorText(code));
        }
        marked_.push_back(CommitMark(folder));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        PlannedFile& file = files[i];
        if (file.fate != FileFate::Prepared) continue;
        if (Put(file)) {
            file.fate = FileFate::Changed;
            continue;
        }
        int code = LastErrorCode();
        // Every file already changed takes back its old bytes.
        for (std::size_t j = i; j-- > 0;) {
            if (files[j].fate != FileFate::Changed) continue;
            files[j].fate = Undo(files[j]) ? FileFate::RolledBack : FileFate::LeftChanged;
            if (files[j].fate == FileFate::RolledBack && !files[j].inPlace) files[j].oldTemp.clear();
        }
        for (PlannedFile& other : files) {
            if (other.fate == FileFate::RolledBack || other.fate == FileFate::Prepared) {
                if (!other.oldTemp.empty()) RemoveFileStep(other.oldTemp.c_str());
                RemoveFileStep(other.newTemp.c_str());
            }
        }
        // Files left changed keep their old bytes beside them, and the mark
        // that tells the next run so.
        bool leftChanged = false;
        for (const PlannedFile& other : files) leftChanged |= other.fate == FileFate::LeftChanged;
        if (!leftChanged) RemoveMarks();
        return Report(files, file.shown, code);
    }
    std::set<std::string> folders;
    for (const PlannedFile& file : files) {
        if (file.fate == FileFate::Changed) folders.insert(FolderOf(file.target));
    }
    for (const std::string& folder : folders) FlushFolder(folder.c_str());
    return kStatusOk;
}

void Transaction::Finish(std::vector<PlannedFile>& files) {
    for (PlannedFile& file : files) {
        if (file.fate != FileFate::Changed) continue;
        if (file.inPlace) RemoveFileStep(file.newTemp.c_str());
        if (file.created) continue;
        if (file.backup.empty()) {
            RemoveFileStep(file.oldTemp.c_str());
            continue;
        }
        if (!file.numberedBackup.empty() && Exists(file.backup)) {
            RenameOver(file.backup.c_str(), file.numberedBackup.c_str());
        }
        if (!RenameOver(file.oldTemp.c_str(), file.backup.c_str())) {
            int code = LastErrorCode();
            std::fprintf(run_.out, "rareduzuver: %s: changed, but its old bytes could not become %s; they are in %s\n"
                                   "rc=%d msg=%s",
                         file.shown.c_str(), file.backup.c_str(), file.oldTemp.c_str(), code, SystemErrorText(code));
        }
    }
    std::set<std::string> folders;
    for (const PlannedFile& file : files) {
        if (file.fate == FileFate::Changed) folders.insert(FolderOf(file.target));
    }
    for (const std::string& folder : folders) FlushFolder(folder.c_str());
    RemoveMarks();
}

void Transaction::RemoveMarks() {
    for (const std::string& mark : marked_) MarkFolder(mark.c_str(), false);
    marked_.clear();
}

int Transaction::Report(const std::vector<PlannedFile>& files, const std::string& failure, int code) {
    std::string changed, unchanged;
    for (const PlannedFile& file : files) {
        std::string& list = file.fate == FileFate::LeftChanged ? changed : unchanged;
        list += list.empty() ? "" : ", ";
        list += file.shown;
        if (file.fate == FileFate::LeftChanged && !file.created) list += " (its old bytes are in " + file.oldTemp + ")";
    }
    int status = changed.empty() ? kStatusError : kStatusPartial;
    if (run_.options.format != OutputFormat::Json) {
        std::fprintf(run_.out, "rareduzuver: replacing %s failed\nrc=%d msg=%sChanged: %s\nNot changed: %s\n",
                     failure.c_str(), code, SystemErrorText(code), changed.empty() ? "none" : changed.c_str(),
                     unchanged.c_str());
        return status;
    }
    // As JSON: the error, each file's result, and the run's own status.
    std::string error = "rareduzuver: replacing " + failure + " failed\nrc=" + std::to_string(code) + " msg=" +
                        SystemErrorText(code);
    JsonWriter json(run_.out);
    json.BeginObject();
    WriteSchema(json, run_);
    json.Key("error");
    json.Text(error.c_str());
    json.Key("files");
    json.BeginArray();
    for (const PlannedFile& file : files) {
        json.BeginObject();
        json.Key("file");
        json.Text(file.shown.c_str());
        json.Key("result");
        json.Text(file.fate == FileFate::LeftChanged ? "changed" : "not changed");
        if (file.fate == FileFate::LeftChanged && !file.created) {
            json.Key("oldBytes");
            json.Text(file.oldTemp.c_str());
        }
        json.EndObject();
    }
    json.EndArray();
    json.Key("status");
    json.Number(status);
    json.EndObject();
    json.Finish();
    return status;
}
