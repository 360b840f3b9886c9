// Operating-system services the tool needs: open an existing file for
// reading with no sharing, read it in one call, close it, obtain and
// release a zero-filled block, and the last failure's code and text; for
// --set, read a file for update, write new files piece by piece beside it
// and rename them over it, and the bytes of a text argument.
// Exactly one backend is linked: platform_win32.cpp or platform_posix.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using FileHandle = void*;

// Opens an existing file for reading, allowing no other opener meanwhile.
// Anything but a regular file (a directory, a FIFO or pipe, a device) is
// refused at once, so that no read can hang or run without end.
// Returns false on failure; LastErrorCode() then tells why.
bool OpenFileForRead(const char* path, FileHandle* handle);

// Opens a file of the emulator's installation by its Windows path
// ("c:\..."), for reading with no sharing like OpenFileForRead.
bool OpenInstalledFile(const char* windowsPath, FileHandle* handle);

// Reads up to `size` bytes into `buffer`: from the start of a file just
// opened, and on from where the last read ended (or SeekFile put it).
// Returns false when the read call itself fails (not for a short file);
// `got`, when given, receives the count of bytes read.
bool ReadWholeFile(FileHandle handle, void* buffer, std::uint32_t size, std::uint32_t* got = nullptr);

void CloseFile(FileHandle handle);

// The length in bytes of an open file, however long. Returns false on
// failure; LastErrorCode() then tells why.
bool FileLength(FileHandle handle, std::int64_t* length);

// A zero-filled block of `size` bytes, or nullptr with LastErrorCode()
// set to the out-of-memory code.
std::uint8_t* AllocateZeroedBlock(std::size_t size);
void ReleaseBlock(std::uint8_t* block);

// The code of the last failed call of this layer.
int LastErrorCode();
// The system's message for `code`, ending in a line end. The text stays
// valid for the rest of the run.
const char* SystemErrorText(int code);
// The system's code for a file name that is too long.
int NameTooLongErrorCode();

// From now on what is written to `out` goes out byte for byte, with no
// line-end translation (a Windows console program's "\n" is otherwise
// written as CR LF): for outputs that write their own CR LF, such as CSV.
void WriteBytesAsGiven(std::FILE* out);

// --- Standard output on a console --------------------------------------
//
// A console shows text in its own code page (437 or 850 in a new cmd.exe
// window), which is neither the ANSI code page a plain command line writes
// nor the UTF-8 of the runs with options. When standard output is a console
// (on Windows; never elsewhere) OpenConsoleBuffer gives a stream that
// gathers the run's output, and ShowOnConsole writes what it gathered to the
// console as characters (WriteConsoleW), whatever its code page, then
// closes the stream: the bytes read as the ANSI code page, or as UTF-8 where
// they are UTF-8 and each other byte as the character of its number
// (ISO-8859-1, the files' texts as every output of the runs with options
// reads them). An output into a file or a pipe never comes here, and keeps
// its bytes as they are.
enum class ConsoleText : std::uint8_t { AnsiCodePage, Utf8OrLatin1 };
std::FILE* OpenConsoleBuffer();
// Returns false when the console took not all of it.
bool ShowOnConsole(std::FILE* gathered, ConsoleText text);
// A stream for text that a run gathers before it knows where it goes,
// read back with the standard calls and removed on close: an unnamed file
// of the system's temporary folder, written and read as bytes. Returns
// nullptr with LastErrorCode() set.
std::FILE* OpenScratchFile();
// Shows `line` (ASCII) on the console at once, over the last line shown
// so, for the progress of a long run; nothing when standard output is no
// console. An empty line clears it; a line to `keep` stays, ending in a
// line end.
void ShowProgress(const char* line, bool keep = false);

// A block that releases itself when its owner is done with it.
struct BlockRelease {
    void operator()(std::uint8_t* block) const { ReleaseBlock(block); }
};
using OwnedBlock = std::unique_ptr<std::uint8_t, BlockRelease>;

// Reads a whole file, of any size, into `bytes` (for files the tool reads
// whole, such as a JSON document; a parameter file is read no further than
// the formats reach). With `forUpdate` the file
// is opened for reading and writing with no sharing, so that a file another
// program holds open, or one that is read-only, is refused here, before
// anything is written. Returns false with LastErrorCode() set on failure.
bool ReadEntireFile(const char* path, bool forUpdate, std::vector<std::uint8_t>& bytes);

// The command line of a run that begins with an option, in UTF-8. On
// Windows it is read again as UTF-16 (in the ANSI code page a name outside
// it arrives as "?"), and from then on this layer takes every name as UTF-8
// and opens it with the system's UTF-16 calls; elsewhere the arguments are
// UTF-8 already. A plain command line never comes here.
std::vector<std::string> Utf8CommandLine(int argc, char** argv);

// --- Changing files safely (--set, --restore, --build) ------------------
//
// A change is made as a transaction: every new file and every copy of an
// old one is written beside its target under a name the tool recognises,
// flushed and closed; then the new files are renamed over their targets.
// These calls are its steps. Each step that writes (a temporary file made,
// each piece written into it, flushed, renamed or removed) counts towards
// the fault plan of RAREDUZUVER_TEST_FAULT, a testing aid: "fail:N" makes
// the Nth step fail as a full disk would, "fail:N+" that step and every
// later one, and "stop:N" ends the process at once, as kill -9 would, at
// the Nth step; "pause:N" stops the process (SIGSTOP) before the Nth step,
// until it is continued (POSIX only). The plan is read in
// platform_common.cpp, shared by both backends.

// What identifies a file and its state: the same file, unchanged, has the
// same identity, size and modification time.
struct FileState {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;  // the file ID on Windows
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds (100-nanosecond units on Windows)
    std::uint32_t links = 1;
    bool regular = false;
    bool folder = false;
    bool link = false;    // a symbolic link (a reparse point on Windows), not followed
    bool stream = false;  // a character device or a pipe: written as a stream
};

// Reads a whole file like ReadEntireFile, and `state` the state of the file
// read (of the open file itself, not of the name; its size is the whole
// file's); at most `limit` bytes of it when a reader needs no more.
bool ReadFileWithState(const char* path, bool forUpdate, std::vector<std::uint8_t>& bytes, FileState& state,
                       std::size_t limit = SIZE_MAX);
// The state of a file opened with OpenFileForRead or OpenEntry, and the
// place its next read starts from.
bool OpenedFileState(FileHandle handle, FileState& state);
bool SeekFile(FileHandle handle, std::int64_t offset);
// The state of the file a name leads to (links followed). Returns false
// with LastErrorCode() set when there is no such file.
bool FileStateOf(const char* path, FileState& state);
// Whether the name is a symbolic link; `target` then receives the path of
// the file it leads to, through every link, as a path the tool can open.
bool ResolveLink(const char* path, std::string& target);
// The folder part of a path ("." for a bare name), and the same folder as
// one absolute name, for sorting and naming folders.
std::string FolderOf(const std::string& path);
// The last part of a path, split where the system splits it ("/", and on
// Windows also "\\" and a drive's ":"); the path with that part replaced by
// `name`; and the entry `name` of `folder`, joined by "/" (which every
// system takes) unless the folder ends with a separator (or on Windows is a
// drive, "C:").
std::string FileNameOf(const std::string& path);
std::string PathBeside(const std::string& path, const std::string& name);
std::string PathInFolder(const std::string& folder, const std::string& name);
bool CanonicalFolder(const std::string& folder, std::string& canonical);
// A path as typed, split and joined as the system does: the length of its
// folder part, up to and with its last separator ("/", and "\\" or a
// drive's colon on Windows), 0 for a bare name; and `name` in `folder` (as
// typed, "" for the current one), a separator put between where none ends
// it.
std::size_t FolderPartLength(const std::string& path);
std::string JoinedPath(const std::string& folder, const std::string& name);

// A folder opened once: every call below names an entry directly in it,
// follows no symbolic link at that name, and reaches the folder through its
// handle, so that a folder renamed or swapped for a link meanwhile is not
// followed (POSIX works relative to the folder's descriptor; Windows holds
// the folder open without sharing its deletion, so that it can be neither
// renamed nor removed while the run lasts). Each call returns false with
// LastErrorCode() set on failure.
struct Folder {
    std::intptr_t handle = -1;
    std::intptr_t lock = -1;  // the lock file that holds it (Windows)
    std::string path;         // as opened
    std::uint64_t device = 0;  // its identity: two paths to one folder have the same
    std::uint64_t inode = 0;
    std::size_t longestName = 255;  // in the units of NameLength
};
bool OpenFolder(const char* path, Folder& folder);
// Closes the folder, releasing the hold on it.
void CloseFolder(Folder& folder);
// Holds the folder for this run: no other run of the tool changes files in
// it meanwhile, until CloseFolder or the end of the process, however it
// ends. Returns 1 when held, 0 after `seconds` of another run holding it,
// -1 on failure (LastErrorCode() set; a folder that takes no new files
// among them on Windows, where the hold is a file in it).
int HoldFolder(Folder& folder, int seconds);
// The length of a name as the file system counts it against
// Folder::longestName (bytes, or UTF-16 units on Windows), and that unit.
std::size_t NameLength(const std::string& name);
const char* NameUnit();
// The state of the entry `name` itself (a link is not followed).
bool EntryState(const Folder& folder, const std::string& name, FileState& state);
// Opens the entry for reading, like OpenFileForRead but shared with other
// readers: only a regular file, and never through a symbolic link.
bool OpenEntry(const Folder& folder, const std::string& name, FileHandle* handle);
// The names of the folder's entries, all of them.
bool ListEntries(const Folder& folder, std::vector<std::string>& names);

// A new file written piece by piece beside the file it will replace, so
// that a file of any length is written without being held whole. A failed
// make or close removes what it made; after a failed write the caller
// abandons the file.
struct NewFile {
    std::intptr_t handle = -1;
    const Folder* folder = nullptr;
    std::string name;
};
// Makes the entry `name` new: a name taken already, by a link too, makes
// it fail. It gets the owner, group, mode and extended attributes of the
// open file `like` (when given); `why` names what of them could not be kept.
bool CreateEntry(const Folder& folder, const std::string& name, FileHandle like, NewFile& file, std::string& why);
// Writes the next `size` bytes of the file.
bool WriteToNewFile(NewFile& file, const std::uint8_t* data, std::size_t size);
// Flushes the file to the disk and closes it.
bool CloseNewFile(NewFile& file);
// Closes and removes a file not to be kept, LastErrorCode() unchanged.
void AbandonNewFile(NewFile& file);
// Waits until every file CloseNewFile closed in the folder is on the disk
// (Linux flushes the file system once, not each file).
bool FlushPrepared(const Folder& folder);
// Makes new (flushed to the disk) or removes an empty file that marks the
// folder; not a step of the fault plan.
bool MarkEntry(const Folder& folder, const std::string& name, bool present);
// Renames the entry `from` to `to` in one step: over an existing `to` when
// `replace` (on Windows keeping its attributes and ACL), else only to a
// name still free.
bool RenameEntry(const Folder& folder, const std::string& from, const std::string& to, bool replace = true);
bool RemoveEntry(const Folder& folder, const std::string& name);
// Flushes the folder's entries (the renames in it) to the disk.
void FlushEntries(const Folder& folder);
// Why this run cannot replace, rename or remove the entry: what the system
// would refuse it for (marked immutable or append-only, a mount point,
// another user's in a sticky folder, held open by another program,
// read-only), as a phrase that follows "it": "is a mount point". Empty when
// nothing is known to stand in the way.
std::string EntryRefusal(const Folder& folder, const std::string& name);
// Why no entry of the folder can be renamed or removed (the folder itself
// marked immutable or append-only), or empty.
std::string FolderRefusal(const Folder& folder);
// Writes `size` bytes at `offset` into the existing entry, which must still
// be the file `expected` names (device and inode), cuts it to `length`
// bytes when that is not negative, and flushes it.
bool WriteIntoEntry(const Folder& folder, const std::string& name, const FileState& expected, std::int64_t offset,
                    const std::uint8_t* data, std::size_t size, std::int64_t length = -1);
// The id of this process, and whether a process of that id runs now.
unsigned long ProcessNumber();
bool ProcessIsRunning(unsigned long id);
// `count` characters from a-z and 0-9 that no one can foresee, from the
// system's random source, for the names of temporary files.
std::string RandomCharacters(std::size_t count);
// Keeps a closed output from ending the process (SIGPIPE): a write to it
// then fails, and the run goes on to finish its transaction.
void KeepRunningOnClosedOutput();

// Turns a command-line argument into the bytes of a text in the files'
// single-byte encoding (ISO-8859-1). Returns false when a character has
// no such byte.
bool ArgumentToFileText(const char* argument, std::string& bytes);
// Each character of a UTF-8 text up to U+00FF as the byte of the same
// number, the way the listings and JSON documents show file bytes. Returns
// false for anything else (a wider character, or bytes that are not UTF-8).
bool FileTextOfUtf8(std::string_view text, std::string& bytes);

// The file arguments of the many-file modes. A folder stands for the files
// in it, and on a system whose shell hands patterns to the program as they
// are (Windows: cmd.exe and PowerShell pass "*.ses" on), the tool expands
// "*" and "?" itself; elsewhere the shell has already done so.
bool ExpandsPatterns();
// The separator the system writes between a folder and a name.
char FolderSeparator();
// Whether `path` names an existing folder.
bool IsFolder(const char* path);
// The length of a prefix that hands a path to the system as it is
// (Windows: "\\?\", "\\?\UNC\" and "\\.\"), whose "?" is no
// pattern; 0 for none, and always 0 elsewhere.
std::size_t PathPrefixLength(const char* path);
// Whether a file `name` matches `pattern`: "*" stands for any run of
// characters, "?" for one, and letters match in either case as the
// system's own file names do (Windows: by its upper-case table, as
// CompareStringOrdinal with case ignored, so that "É*" matches "école";
// elsewhere ASCII letters).
bool NameMatches(const char* pattern, const char* name);
// Whether folder entry `a` is listed before `b`: as dir /on lists them on
// Windows (lstrcmpi, the user's alphabetical order, case ignored);
// elsewhere ASCII letters in either case, then the bytes.
bool NameBefore(const std::string& a, const std::string& b);
// One entry of a folder: its (long) name; whether it is a folder (a link
// to a folder is one); whether it is a symbolic link (on Windows any
// reparse point: a link or a junction); and the identity of what it leads
// to, as FileStateOf gives it (device and inode; the volume serial and
// file ID on Windows), zero for a link that leads nowhere.
struct FolderEntry {
    std::string name;
    bool folder = false;
    bool link = false;
    bool hidden = false;  // hidden from a plain listing (see ListFolder)
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};
// The entries directly in `folder` ("" is the current folder), but "." and
// "..". Those the system hides from a plain listing (Windows: hidden and
// system files, as dir leaves them out; elsewhere names beginning with ".")
// are marked `hidden`. In no particular order. Returns false with LastErrorCode() set when the
// folder cannot be read.
bool ListFolder(const char* folder, std::vector<FolderEntry>& entries);

// Reads the whole of a list of names (--files-from): a file, or all a pipe
// or FIFO brings until its writer ends it; "-" is the standard input. The
// one deliberate exception to "only regular files are read": the files the
// list names are opened as every other. More than `limit` bytes are
// refused as a file too large. Returns false with LastErrorCode() set.
bool ReadNameList(const char* path, std::size_t limit, std::string& bytes);

// --- An output written into a file (--output FILE) -------------------------
//
// A device or a pipe (a character device such as /dev/null, NUL or CON; a
// pipe such as /dev/stdout in a pipeline) is written as a stream, as it is:
// OpenOutputStream. A file is written into a new entry beside it, opened
// for writing and reading in text mode (lines end as on the screen), that
// no other name shares; CommitOutputFile then flushes it to the disk and
// renames it over the file in one step (the file keeps its mode, and on
// Windows its attributes and ACL). Returns nullptr or false with
// LastErrorCode() set; a failed commit removes the new entry.
std::FILE* OpenOutputStream(const char* path);
// Writes out what a stream holds and closes it.
bool CloseOutputStream(std::FILE* stream);
std::FILE* CreateOutputFile(const Folder& folder, const std::string& temporary);
bool CommitOutputFile(std::FILE* stream, const Folder& folder, const std::string& temporary, const std::string& name);
// Closes and removes an output file that is not to be kept.
void DiscardOutputFile(std::FILE* stream, const Folder& folder, const std::string& temporary);
