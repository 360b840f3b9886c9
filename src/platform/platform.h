// Operating-system services the tool needs: open an existing file for
// reading with no sharing, read it in one call, close it, obtain and
// release a zero-filled block, and the last failure's code and text; for
// --set, read a whole file for update, replace a file in one step, and the
// bytes of a text argument.
// Exactly one backend is linked: platform_win32.cpp or platform_posix.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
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

// Reads up to `size` bytes from the start of the file into `buffer`.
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

// A block that releases itself when its owner is done with it.
struct BlockRelease {
    void operator()(std::uint8_t* block) const { ReleaseBlock(block); }
};
using OwnedBlock = std::unique_ptr<std::uint8_t, BlockRelease>;

// Reads a whole file, of any size, into `bytes`. With `forUpdate` the file
// is opened for reading and writing with no sharing, so that a file another
// program holds open, or one that is read-only, is refused here, before
// anything is written. Returns false with LastErrorCode() set on failure.
bool ReadEntireFile(const char* path, bool forUpdate, std::vector<std::uint8_t>& bytes);

// Replaces the file `path` with `size` bytes in one step: they are written
// to a new file in the same folder, flushed to the disk, and that file is
// renamed over `path` (created when it does not exist). A crash leaves the
// old file or the new one, never half of either. The new file takes the
// permissions of `permissionsOf` (POSIX). Returns false with
// LastErrorCode() set on failure; the new file is then removed.
bool ReplaceFileAtomically(const char* path, const std::uint8_t* data, std::size_t size, const char* permissionsOf);

// The command line of a run that begins with an option, in UTF-8. On
// Windows it is read again as UTF-16 (in the ANSI code page a name outside
// it arrives as "?"), and from then on this layer takes every name as UTF-8
// and opens it with the system's UTF-16 calls; elsewhere the arguments are
// UTF-8 already. A plain command line never comes here.
std::vector<std::string> Utf8CommandLine(int argc, char** argv);

// Turns a command-line argument into the bytes of a text in the files'
// single-byte encoding (ISO-8859-1). Returns false when a character has
// no such byte.
bool ArgumentToFileText(const char* argument, std::string& bytes);

// The file arguments of the many-file modes. A folder stands for the files
// in it, and on a system whose shell hands patterns to the program as they
// are (Windows: cmd.exe and PowerShell pass "*.ses" on), the tool expands
// "*" and "?" itself; elsewhere the shell has already done so.
bool ExpandsPatterns();
// The separator the system writes between a folder and a name.
char FolderSeparator();
// Whether `path` names an existing folder.
bool IsFolder(const char* path);
// One entry of a folder: its (long) name, and whether it is a folder.
struct FolderEntry {
    std::string name;
    bool folder;
};
// The entries directly in `folder` ("" is the current folder), but "." and
// "..", and those the system hides from a plain listing (Windows: hidden and
// system files, as dir leaves them out; elsewhere names beginning with ".").
// In no particular order. Returns false with LastErrorCode() set when the
// folder cannot be read.
bool ListFolder(const char* folder, std::vector<FolderEntry>& entries);
