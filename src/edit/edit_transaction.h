// A change of many files that loses nothing: every file's new bytes and a
// copy of its old ones are written beside it and flushed before the first
// rename; the folders are held against other runs of the tool; a file
// another program changed since it was read is never replaced; a failure
// anywhere leaves every file, and every earlier backup, as it was. Only a
// file's first bytes (those the formats reach) are ever in memory: the rest
// of a longer file is copied into both prepared files a piece at a time,
// and the hash that tells a changed file covers every byte.
//
// Each folder is opened once and worked in through that handle (platform.h),
// so that a folder swapped for a link meanwhile is not followed, and every
// file the run makes is made new, so that a link planted at its name is
// never written through. The files the tool writes beside a target are
//   .NAME.rdz-new-RUN  (the new bytes)   .NAME.rdz-old-RUN  (the old bytes)
// with, while the renames last, a mark .rareduzuver.rdz-commit-RUN in each
// folder; RUN is the process number and eight random characters, so that
// no one can foresee the names. A name too long for the folder keeps the
// start of NAME and a hash of the whole ("NAME~1a2b3c4d"). These files exist
// only while a run holds their folder; a run that finds such files in a
// folder it holds removes them as left by a run that ended early, but for
// old bytes that a run left after its renames began and that no other file
// holds (the file, its NAME.bak or a NAME.bak.~N~): those become
// NAME.bak.~N~. The new file of an --output (.NAME.rdz-out-RUN) is removed
// only once no process of its number runs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "run/run_state.h"

// How a transaction keeps the old bytes.
struct KeepOptions {
    int waitSeconds = 10;   // how long to wait for a folder another run holds
    bool backup = true;     // the old bytes become NAME.bak
    bool numbered = false;  // an earlier NAME.bak becomes NAME.bak.~N~ first
    bool inPlace = false;   // the new bytes are written into the file itself
};

// What became of one file.
enum class FileFate : std::uint8_t { Unchanged, Prepared, Changed, RolledBack, LeftChanged };

// The bytes a transaction writes as one file: a block held in memory, then,
// for a file longer than the block, the rest of a file on the disk, copied
// piece by piece and never held whole.
struct FileBytes {
    const std::uint8_t* block = nullptr;
    std::size_t blockSize = 0;
    // The file whose bytes from `tailAt` on follow the block (empty: none),
    // their count when it was read, and the BytesHash of its bytes before
    // them as read.
    std::string tailOf;
    std::int64_t tailAt = 0;
    std::int64_t tailSize = 0;
    std::uint64_t hashBeforeTail = 0;
};

// Where a changed file's old bytes are once its commit is done.
enum class OldBytesPlace : std::uint8_t { Prepared, Backup, KeptAs };

// One file a transaction changes, as the run describes it to Stage, and
// what became of it once Commit is done.
struct PlannedFile {
    std::string shown;    // the name as given
    std::string target;   // the file that changes (a link's target)
    std::string backup;   // where its old bytes stay; empty: nowhere
    FileState state;      // the file as read
    // BytesHash of the file's bytes as read: given for those read into
    // memory, made whole by Stage as it copies the rest.
    std::uint64_t hash = 0;
    bool created = false;  // no file has the name yet: there are no old bytes
    // A swap (--restore): the file takes the bytes of its backup, which
    // must be as read (`backupState`, and `backupHash` as `hash` is), and
    // the backup takes the file's old bytes, its own owner and mode kept.
    // Refusals about the backup name it as `backupShown`.
    bool swap = false;
    std::string backupShown;
    FileState backupState;
    std::uint64_t backupHash = 0;
    // Set by Stage and Commit.
    std::int64_t changedFrom = 0;  // in place: the bytes written
    std::int64_t changedTo = 0;
    bool inPlace = false;
    bool replacedBackup = false;  // an earlier NAME.bak was replaced
    std::string numberedBackup;   // where the earlier NAME.bak went
    std::string oldCopy;          // the path of the prepared copy of its old bytes
    // Once Commit is done: where the old bytes are (the backup, or the
    // numbered backup keptAs that took them when the backup could not, or
    // still the prepared copy), and then what became of them, a message of
    // its own.
    OldBytesPlace oldBytesAt = OldBytesPlace::Prepared;
    std::string keptAs;
    std::string backupTrouble;
    FileFate fate = FileFate::Unchanged;
    // The transaction's own: the folder's place in its list, and whether
    // the old bytes stay in the prepared copy for the next run to keep.
    std::size_t folder = 0;
    bool oldKept = false;
};

// What a commit came to. A refusal (the folders could not be flushed, a
// file changed since it was read, a mark could not be made) replaced no
// file; a failed rename was rolled back, and Files() tells each file's
// fate: status kStatusPartial when a rollback failed too.
struct CommitResult {
    int status = 0;
    std::string refusal;  // its whole message, its last line "No file was changed." included
    std::string failed;   // the file whose rename failed, as shown, and the system's code
    int code = 0;
};

// The hash a transaction compares a file's bytes by (FNV-1a, 64 bits), and
// the same hash carried on over the bytes that follow.
inline constexpr std::uint64_t kEmptyHash = 14695981039346656037ull;
std::uint64_t BytesHash(const std::uint8_t* bytes, std::size_t size, std::uint64_t hash = kEmptyHash);

// The file a name changes: the target of a symbolic link, or the name.
std::string ChangedPath(const char* name);

// The name of a file a run writes beside the entry `base` of `folder`
// (.NAME.rdz-ROLE-RUN), shortened to fit the folder's file system.
std::string NameBeside(const Folder& folder, const std::string& base, const char* role);

// Whether `name` is one the tool gives the files it keeps beside others
// (prepared bytes, marks, the new file of an --output, the lock of a
// folder on Windows).
bool IsNameOfTheTool(const std::string& name);

// A change of many files, in the shape of a lock file: Hold the folders,
// Stage each file, Commit them all. It prints nothing: each step returns
// its refusal (the message, to which the run adds its own last line) or
// its result, and the run reports them. A transaction ended without a
// commit removes what it staged.
class Transaction {
public:
    explicit Transaction(const KeepOptions& keep) : keep_(keep) {}
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Holds the folders of `paths`, in sorted order, each once however many
    // ways it is named (a folder is known by its identity), and clears what
    // runs that ended early left in them (Removed()). Returns empty, or the
    // refusal.
    [[nodiscard]] std::string Hold(const std::vector<std::string>& paths);
    // What was cleared, a sentence per file: removed, or old bytes found
    // nowhere else kept as NAME.bak.~N~.
    const std::vector<std::string>& Removed() const { return removed_; }

    // Writes the file's new bytes and a copy of its old ones beside it (a
    // file `created` has none), each flushed and closed, and makes its hash
    // cover the whole file. A tail copied twice (the same file's rest in a
    // new file and in an old copy) must read the same each time. Returns
    // empty, or the refusal ("rareduzuver: NAME: why", with the system's
    // code and text when it has one).
    [[nodiscard]] std::string Stage(const PlannedFile& file, const FileBytes& oldBytes, const FileBytes& newBytes);

    // Checks that no staged file changed since it was read, puts every new
    // file in its place (rolling all of them back when one fails), keeps
    // the old bytes of each as its backup (an earlier backup numbered first
    // when asked; old bytes that cannot become it are kept as
    // NAME.bak.~N~, or where they are with the mark that tells the next run
    // to keep them, and `backupTrouble` says so), and removes the rest.
    [[nodiscard]] CommitResult Commit();

    // The files staged, in their order, and what became of them.
    const std::vector<PlannedFile>& Files() const { return files_; }

private:
    // The name of the file's prepared new bytes ("new") or copy of its old
    // bytes ("old") in its folder.
    std::string Prepared(const PlannedFile& file, const char* role) const;
    // The folder a path lies in, held by Hold.
    const Folder& FolderFor(const std::string& path) const;
    void CleanUp(std::size_t folder);
    bool Verify(const PlannedFile& file, std::string& who, std::string& why);
    bool Write(const Folder& folder, const std::string& name, FileHandle like, const FileBytes& bytes,
               std::string& why, int& code);
    std::string Prepare(PlannedFile& file, const FileBytes& oldBytes, const FileBytes& newBytes);
    bool Put(PlannedFile& file);
    bool Undo(PlannedFile& file);
    void Discard();
    CommitResult RollBack(std::size_t failed, int code);
    void KeepBackups();
    void Done();
    void RemoveMarks();

    KeepOptions keep_;
    std::vector<PlannedFile> files_;
    std::vector<std::string> removed_;
    std::vector<std::unique_ptr<Folder>> folders_;  // held, in the order taken
    std::map<std::string, std::size_t> folderOf_;   // the folder part of each path given
    std::vector<std::size_t> marked_;               // the folders marked as renames begun
    // The hash of each file whose rest was copied, over all its bytes.
    std::map<std::string, std::uint64_t> wholeHashes_;
};

// The output of a run written into a file (--output FILE) as a transaction
// of that one file: Hold opens the folder of `path` (a link's target) and
// makes the new file beside it, .FILE.rdz-out-RUN, a stream the run writes
// into; Commit flushes it and renames it over the file in one step; one
// ended without a commit is removed. The folder is not held against other
// runs (the run may be changing files there itself), and no step here is
// one of the fault plan's, which count the steps of the run's own change.
class OutputTransaction {
public:
    OutputTransaction() = default;
    ~OutputTransaction();
    OutputTransaction(const OutputTransaction&) = delete;
    OutputTransaction& operator=(const OutputTransaction&) = delete;

    // Returns false with LastErrorCode() set when the folder cannot be
    // opened or the new file made.
    [[nodiscard]] bool Hold(const std::string& path);
    std::FILE* Stream() const { return stream_; }
    // Returns false with LastErrorCode() set, the new file removed.
    [[nodiscard]] bool Commit();

private:
    Folder folder_;
    std::string name_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
};

// The exit status after a failed rollback: some files changed, some not.
inline constexpr int kStatusPartial = 9;
