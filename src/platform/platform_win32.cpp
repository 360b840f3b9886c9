// Windows backend of the platform layer: the Win32 file, memory and error
// text calls, with the flags the tool has always used. A file is opened with
// no sharing, so a file another program holds open is refused (code 32,
// ERROR_SHARING_VIOLATION), and so is a directory (code 5), and anything
// that is not a file on a disk (a pipe, a console, a device) with code 50,
// ERROR_NOT_SUPPORTED, so that no read can hang or run without end.
// A run that begins with an option reads its command line as UTF-16 and
// names its files in UTF-8 from then on, opened with the W calls; the plain
// command lines keep the ANSI code page and the A calls.
#include "platform/platform.h"
#include "platform/platform_common.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <ntsecapi.h>
#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kMessageFlags =
    FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM;
static_assert(kMessageFlags == 0x1300);
static_assert(LANG_USER_DEFAULT == 0x400);

// The code of the last failure of this layer, taken from GetLastError()
// right after the failing call, so that the calls made on the way to the
// message (a CloseHandle, the output itself) cannot change it.
DWORD lastError = 0;

bool Fail() {
    lastError = GetLastError();
    return false;
}

// Whether names are UTF-8 (a run that begins with an option) rather than
// the ANSI code page.
bool utf8Names = false;

std::wstring WideOf(const char* text) {
    int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

// The length of a "\\?\" or "\\.\" prefix: the system takes the rest
// as it is, with no "." or ".." and no "/".
template <typename Unit>
std::size_t PrefixLength(const Unit* path) {
    if (path[0] != Unit('\\') || path[1] != Unit('\\') || (path[2] != Unit('?') && path[2] != Unit('.')) ||
        path[3] != Unit('\\')) {
        return 0;
    }
    return 4;
}

// Paths this long (MAX_PATH less the room CreateDirectory keeps for a
// short name) need the "\\?\" form to reach the W calls whole.
constexpr std::size_t kLongPath = MAX_PATH - 12;

// A UTF-8 name as the W calls take it. A path too long for them is made
// whole and absolute, as the system itself would (the current folder put
// before a relative one, "." and ".." taken out, "/" made "\\"), and given
// the prefix that lifts MAX_PATH: "\\?\C:\..." or "\\?\UNC\server\share\...".
std::wstring WideName(const char* name) {
    std::wstring wide = WideOf(name);
    if (wide.size() < kLongPath || PrefixLength(wide.c_str()) != 0) return wide;
    DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0) return wide;
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    if (length == 0 || length >= full.size()) return wide;
    full.resize(length);
    if (full.size() > 2 && full[0] == L'\\' && full[1] == L'\\') return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() > 2 && full[1] == L':') return L"\\\\?\\" + full;
    return wide;
}

std::string Utf8Of(const wchar_t* wide) {
    int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::string();
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(length - 1));
    return text;
}

// A run with options reads a file that another program holds open (the
// emulator keeps its profile open, sharing it), and lets others read, write
// and rename it meanwhile; what it opens to change is shared with no one.
// A plain command line keeps its calls: no sharing at all.
HANDLE OpenName(const char* path, DWORD access, DWORD creation, DWORD attributes) {
    if (utf8Names) {
        const DWORD share = access & GENERIC_WRITE ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        return CreateFileW(WideName(path).c_str(), access, share, nullptr, creation, attributes, nullptr);
    }
    return CreateFileA(path, access, 0, nullptr, creation, attributes, nullptr);
}

DWORD AttributesOf(const char* path) {
    return utf8Names ? GetFileAttributesW(WideName(path).c_str()) : GetFileAttributesA(path);
}

// Opens an existing file on a disk; anything else is closed and refused.
HANDLE OpenDiskFile(const char* path, DWORD access) {
    HANDLE file = OpenName(path, access, OPEN_EXISTING, 0);
    if (file == INVALID_HANDLE_VALUE) return file;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        SetLastError(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// The variable's value, read once at the first step.
const char* FaultPlanText() {
    static char plan[64];
    DWORD got = GetEnvironmentVariableA("RAREDUZUVER_TEST_FAULT", plan, sizeof plan);
    return got > 0 && got < sizeof plan ? plan : nullptr;
}

// Counts one step of a transaction (see platform.h). A pause is not offered
// here: the step goes on.
bool FaultAtStep() {
    switch (CountFaultStep(FaultPlanText)) {
        case FaultAction::None:
        case FaultAction::Pause:
            return false;
        case FaultAction::Stop:
            TerminateProcess(GetCurrentProcess(), 9);
            return false;
        case FaultAction::Fail:
            break;
    }
    SetLastError(ERROR_DISK_FULL);
    return !Fail();
}

void StateOf(const BY_HANDLE_FILE_INFORMATION& information, FileState& state) {
    state.device = information.dwVolumeSerialNumber;
    state.inode = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    state.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) |
                                           information.nFileSizeLow);
    state.modified = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(information.ftLastWriteTime.dwHighDateTime) << 32) |
        information.ftLastWriteTime.dwLowDateTime);
    state.links = information.nNumberOfLinks;
    state.folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    state.link = (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    state.regular = !state.folder && !state.link;
    state.stream = false;
}

bool WriteAll(HANDLE file, const std::uint8_t* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        if (FaultAtStep()) return false;
        DWORD chunk = size - done > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size - done);
        DWORD wrote = 0;
        if (!WriteFile(file, data + done, chunk, &wrote, nullptr)) return Fail();
        done += wrote;
    }
    return true;
}

}  // namespace

std::vector<std::string> Utf8CommandLine(int argc, char** argv) {
    utf8Names = true;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> words;
    if (!wide) {
        words.assign(argv, argv + argc);
        return words;
    }
    for (int i = 0; i < count; ++i) words.push_back(Utf8Of(wide[i]));
    LocalFree(wide);
    return words;
}

bool OpenFileForRead(const char* path, FileHandle* handle) {
    HANDLE file = OpenDiskFile(path, GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE) return Fail();
    *handle = file;
    return true;
}

// The emulator's installation path is a Windows path already.
bool OpenInstalledFile(const char* windowsPath, FileHandle* handle) { return OpenFileForRead(windowsPath, handle); }

bool ReadWholeFile(FileHandle handle, void* buffer, std::uint32_t size, std::uint32_t* count) {
    DWORD got = 0;
    if (!ReadFile(static_cast<HANDLE>(handle), buffer, size, &got, nullptr)) return Fail();
    if (count) *count = got;
    return true;
}

void CloseFile(FileHandle handle) { CloseHandle(static_cast<HANDLE>(handle)); }

bool FileLength(FileHandle handle, std::int64_t* length) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(static_cast<HANDLE>(handle), &size)) return Fail();
    *length = static_cast<std::int64_t>(size.QuadPart);
    return true;
}

bool OpenedFileState(FileHandle handle, FileState& state) {
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(static_cast<HANDLE>(handle), &information)) return Fail();
    StateOf(information, state);
    return true;
}

bool SeekFile(FileHandle handle, std::int64_t offset) {
    LARGE_INTEGER at;
    at.QuadPart = offset;
    return SetFilePointerEx(static_cast<HANDLE>(handle), at, nullptr, FILE_BEGIN) || Fail();
}

std::uint8_t* AllocateZeroedBlock(std::size_t size) {
    auto* block = static_cast<std::uint8_t*>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size));
    if (!block) {
        // Whatever the allocator left behind, the reason reported is the
        // lack of memory.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        Fail();
    }
    return block;
}

void ReleaseBlock(std::uint8_t* block) { GlobalFree(block); }

int LastErrorCode() { return static_cast<int>(lastError); }

// The system's text for `code` in the user's language. The system ends its
// texts with CR LF; the CR is dropped, so that once standard output (text
// mode) has turned the LF into CR LF the line ends like every other. The
// buffer the system allocates is kept for the rest of the run.
const char* SystemErrorText(int code) {
    static std::string fallback;
    char* text = nullptr;
    DWORD length = FormatMessageA(kMessageFlags, nullptr, static_cast<DWORD>(code), LANG_USER_DEFAULT,
                                  reinterpret_cast<LPSTR>(&text), 0, nullptr);
    if (length == 0 || !text) {
        fallback = "Unknown error " + std::to_string(code) + "\n";
        return fallback.c_str();
    }
    if (length >= 2 && text[length - 2] == '\r' && text[length - 1] == '\n') {
        text[length - 2] = '\n';
        text[length - 1] = '\0';
        return text;
    }
    if (text[length - 1] == '\n') return text;
    fallback = std::string(text, length) + "\n";
    return fallback.c_str();
}

int NameTooLongErrorCode() { return ERROR_FILENAME_EXCED_RANGE; }

void WriteBytesAsGiven(std::FILE* out) {
    std::fflush(out);
    _setmode(_fileno(out), _O_BINARY);
}

bool ReadEntireFile(const char* path, bool forUpdate, std::vector<std::uint8_t>& bytes) {
    FileState state;
    return ReadFileWithState(path, forUpdate, bytes, state);
}

bool ReadFileWithState(const char* path, bool forUpdate, std::vector<std::uint8_t>& bytes, FileState& state,
                       std::size_t limit) {
    // Asking to write as well refuses a read-only file (code 5) and, with no
    // sharing, a file another program holds open (code 32); the attribute is
    // checked as well, whatever the open allowed.
    DWORD access = GENERIC_READ | (forUpdate ? GENERIC_WRITE : 0);
    HANDLE file = OpenDiskFile(path, access);
    if (file == INVALID_HANDLE_VALUE) return Fail();
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file, &information)) {
        Fail();
        CloseHandle(file);
        return false;
    }
    StateOf(information, state);
    if (forUpdate && (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
        CloseHandle(file);
        SetLastError(ERROR_ACCESS_DENIED);
        return Fail();
    }
    bytes.clear();
    char buffer[65536];
    bool ok = true;
    while (bytes.size() < limit) {
        DWORD got = 0;
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(sizeof buffer, limit - bytes.size()));
        if (!ReadFile(file, buffer, want, &got, nullptr)) {
            ok = Fail();
            break;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    CloseHandle(file);
    return ok;
}

namespace {

// Whether the last part of a path names a device in every folder: CON, PRN,
// AUX, NUL, COM1 to COM9, LPT1 to LPT9, with any extension ("nul.txt").
bool IsDeviceName(const char* path) {
    std::string name = path;
    if (std::size_t slash = name.find_last_of("\\/:"); slash != std::string::npos) name.erase(0, slash + 1);
    name = name.substr(0, name.find('.'));
    while (!name.empty() && (name.back() == ' ')) name.pop_back();
    for (char& c : name) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL") return true;
    return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) && name[3] >= '1' && name[3] <= '9';
}

}  // namespace

bool FileStateOf(const char* path, FileState& state) {
    if (IsDeviceName(path)) {
        state = FileState{};
        state.stream = true;
        return true;
    }
    HANDLE file = CreateFileW(WideName(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Fail();
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        state = FileState{};
        state.stream = true;
        return true;
    }
    BY_HANDLE_FILE_INFORMATION information;
    bool ok = GetFileInformationByHandle(file, &information) || Fail();
    CloseHandle(file);
    if (ok) StateOf(information, state);
    return ok;
}

// Links are not followed on Windows: the name is the file.
bool ResolveLink(const char*, std::string&) { return false; }

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
    return path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return path.size() >= 2 && path[1] == ':' ? path.substr(2) : path;
    return path.substr(slash + 1);
}

bool CanonicalFolder(const std::string& folder, std::string& canonical) {
    wchar_t full[32768];
    DWORD length = GetFullPathNameW(WideName(folder.c_str()).c_str(), 32768, full, nullptr);
    if (length == 0 || length >= 32768) return Fail();
    canonical = Utf8Of(full);
    while (canonical.size() > 3 && (canonical.back() == '\\' || canonical.back() == '/')) canonical.pop_back();
    return true;
}

namespace {

// The path of an entry of the folder, for the calls that take paths.
std::wstring EntryPath(const Folder& folder, const std::string& name) {
    std::string path = folder.path;
    if (!path.empty() && path.back() != '\\' && path.back() != '/' && path.back() != ':') path += '\\';
    return WideName((path + name).c_str());
}

// Opens an entry for its attributes and identity only, sharing everything,
// a link or reparse point itself rather than what it leads to.
HANDLE OpenEntryItself(const Folder& folder, const std::string& name) {
    return CreateFileW(EntryPath(folder, name).c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// A rename that is no step of the fault plan: over an existing file
// ReplaceFileW keeps that file's ACL, attributes and streams on the new
// one; otherwise a plain move. The move is tried first, since it refuses
// a name taken: asking whether a free name is there first costs a second
// search of the whole folder under Wine (the first is the move's own).
bool MoveOver(const std::wstring& source, const std::wstring& target) {
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD code = GetLastError();
    if (code != ERROR_ALREADY_EXISTS && code != ERROR_FILE_EXISTS) return Fail();
    if (ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        return true;
    }
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) || Fail();
}

}  // namespace

// The folder is held open without sharing its deletion, so that no other
// program renames or removes it while the run lasts.
bool OpenFolder(const char* path, Folder& folder) {
    HANDLE handle = CreateFileW(WideName(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Fail();
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle, &information)) {
        Fail();
        CloseHandle(handle);
        return false;
    }
    if (!(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(handle);
        SetLastError(ERROR_DIRECTORY);
        return Fail();
    }
    FileState state;
    StateOf(information, state);
    folder.handle = reinterpret_cast<std::intptr_t>(handle);
    folder.path = path;
    folder.device = state.device;
    folder.inode = state.inode;
    folder.longestName = 255;
    return true;
}

void CloseFolder(Folder& folder) {
    if (folder.lock != -1) CloseHandle(reinterpret_cast<HANDLE>(folder.lock));
    if (folder.handle != -1) CloseHandle(reinterpret_cast<HANDLE>(folder.handle));
    folder.lock = -1;
    folder.handle = -1;
}

// The folder is held by a lock file opened with no sharing, which the
// system deletes when the handle closes, however the process ends.
int HoldFolder(Folder& folder, int seconds) {
    std::wstring name = EntryPath(folder, ".rareduzuver.lock");
    ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    for (;;) {
        HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            folder.lock = reinterpret_cast<std::intptr_t>(file);
            return 1;
        }
        DWORD code = GetLastError();
        // Access is denied to a lock file on its way out as well as to a
        // folder that takes no new file: only a lock file that is there
        // tells of another run.
        bool another = code == ERROR_SHARING_VIOLATION ||
                       (code == ERROR_ACCESS_DENIED && (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES ||
                                                        GetLastError() != ERROR_FILE_NOT_FOUND));
        if (!another) {
            SetLastError(code);
            Fail();
            return -1;
        }
        if (GetTickCount64() >= until) return 0;
        Sleep(20);
    }
}

std::size_t NameLength(const std::string& name) {
    int length = MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    return length > 0 ? static_cast<std::size_t>(length) : name.size();
}

const char* NameUnit() { return "characters"; }

bool EntryState(const Folder& folder, const std::string& name, FileState& state) {
    HANDLE file = OpenEntryItself(folder, name);
    if (file == INVALID_HANDLE_VALUE) return Fail();
    BY_HANDLE_FILE_INFORMATION information;
    bool ok = GetFileInformationByHandle(file, &information) || Fail();
    CloseHandle(file);
    if (ok) StateOf(information, state);
    return ok;
}

// Shared with readers alone: the run reads a file again (its rest, copied
// into each prepared file) while it holds it open.
bool OpenEntry(const Folder& folder, const std::string& name, FileHandle* handle) {
    HANDLE file = CreateFileW(EntryPath(folder, name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Fail();
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
        CloseHandle(file);
        SetLastError(ERROR_NOT_SUPPORTED);
        return Fail();
    }
    *handle = file;
    return true;
}

bool ListEntries(const Folder& folder, std::vector<std::string>& names) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(EntryPath(folder, "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return Fail();
    do {
        if (std::wcscmp(found.cFileName, L".") != 0 && std::wcscmp(found.cFileName, L"..") != 0) {
            names.push_back(Utf8Of(found.cFileName));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

// The new file's ACL and attributes come from the file it replaces, which
// ReplaceFileW keeps; `like` serves POSIX. It stays hidden until closed.
bool CreateEntry(const Folder& folder, const std::string& name, FileHandle, NewFile& file, std::string&) {
    if (FaultAtStep()) return false;
    HANDLE made = CreateFileW(EntryPath(folder, name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (made == INVALID_HANDLE_VALUE) return Fail();
    file.handle = reinterpret_cast<std::intptr_t>(made);
    file.folder = &folder;
    file.name = name;
    return true;
}

bool WriteToNewFile(NewFile& file, const std::uint8_t* data, std::size_t size) {
    return WriteAll(reinterpret_cast<HANDLE>(file.handle), data, size);
}

bool CloseNewFile(NewFile& file) {
    HANDLE handle = reinterpret_cast<HANDLE>(file.handle);
    if (FaultAtStep() || !(FlushFileBuffers(handle) || Fail())) {
        AbandonNewFile(file);
        return false;
    }
    CloseHandle(handle);
    file.handle = -1;
    std::wstring name = EntryPath(*file.folder, file.name);
    if (SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL)) return true;
    Fail();
    DWORD code = lastError;
    DeleteFileW(name.c_str());
    lastError = code;
    return false;
}

void AbandonNewFile(NewFile& file) {
    if (file.handle == -1) return;
    DWORD code = lastError;
    CloseHandle(reinterpret_cast<HANDLE>(file.handle));
    DeleteFileW(EntryPath(*file.folder, file.name).c_str());
    file.handle = -1;
    lastError = code;
}

// Each prepared file was flushed as it was written.
bool FlushPrepared(const Folder&) { return true; }

bool MarkEntry(const Folder& folder, const std::string& name, bool present) {
    std::wstring path = EntryPath(folder, name);
    if (!present) return DeleteFileW(path.c_str()) || Fail();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Fail();
    bool ok = FlushFileBuffers(file) || Fail();
    CloseHandle(file);
    return ok;
}

bool RenameEntry(const Folder& folder, const std::string& from, const std::string& to, bool replace) {
    if (FaultAtStep()) return false;
    std::wstring source = EntryPath(folder, from), target = EntryPath(folder, to);
    if (replace) return MoveOver(source, target);
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) || Fail();
}

bool RemoveEntry(const Folder& folder, const std::string& name) {
    if (FaultAtStep()) return false;
    return DeleteFileW(EntryPath(folder, name).c_str()) || Fail();
}

// A rename with MOVEFILE_WRITE_THROUGH is on the disk when it returns.
void FlushEntries(const Folder&) {}

// A read-only file is not replaced by a rename, nor is one that another
// program holds open without sharing its deletion: opening it for deletion
// tells, and changes nothing.
std::string EntryRefusal(const Folder& folder, const std::string& name) {
    std::wstring path = EntryPath(folder, name);
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return {};
    if (attributes & FILE_ATTRIBUTE_READONLY) return "is read-only";
    HANDLE file = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return {};
    }
    return GetLastError() == ERROR_SHARING_VIOLATION ? "is held open by another program" : "";
}

std::string FolderRefusal(const Folder&) { return {}; }

bool WriteIntoEntry(const Folder& folder, const std::string& name, const FileState& expected, std::int64_t offset,
                    const std::uint8_t* data, std::size_t size, std::int64_t length) {
    if (FaultAtStep()) return false;
    HANDLE file = CreateFileW(EntryPath(folder, name).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Fail();
    BY_HANDLE_FILE_INFORMATION information;
    bool ok = GetFileInformationByHandle(file, &information) || Fail();
    FileState now;
    if (ok) StateOf(information, now);
    // Only into the file that was checked, never one put in its place.
    if (ok && (now.device != expected.device || now.inode != expected.inode)) {
        SetLastError(ERROR_FILE_INVALID);
        ok = Fail();
    }
    LARGE_INTEGER at;
    at.QuadPart = offset;
    if (ok) ok = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) || Fail();
    if (ok) ok = WriteAll(file, data, size);
    if (ok && length >= 0) {
        at.QuadPart = length;
        ok = (SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file)) || Fail();
    }
    if (ok) ok = !FaultAtStep() && (FlushFileBuffers(file) || Fail());
    CloseHandle(file);
    return ok;
}

unsigned long ProcessNumber() { return GetCurrentProcessId(); }

bool ProcessIsRunning(unsigned long id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

std::string RandomCharacters(std::size_t count) {
    static constexpr char kCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    unsigned char bytes[64];
    while (text.size() < count) {
        if (!SystemFunction036(bytes, sizeof bytes)) {
            // No random source at all: the clock and the process, which at
            // least no earlier run shares.
            std::uint64_t mix = GetTickCount64() ^ (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32);
            for (unsigned char& byte : bytes) byte = static_cast<unsigned char>((mix = mix * 6364136223846793005ull + 1) >> 56);
        }
        // 252 is the largest multiple of 36 a byte holds: every character
        // is as likely as every other.
        for (unsigned char byte : bytes) {
            if (byte < 252 && text.size() < count) text += kCharacters[byte % 36];
        }
    }
    return text;
}

// A Windows process is not ended by a closed output.
void KeepRunningOnClosedOutput() {}

// Arguments of a plain command line arrive in the ANSI code page, the
// files' own single-byte encoding on the machines that write them: their
// bytes are taken as given. Those of a run that begins with an option are
// UTF-8.
bool ArgumentToFileText(const char* argument, std::string& bytes) {
    if (utf8Names) return FileTextOfUtf8(argument, bytes);
    bytes = argument;
    return true;
}

bool ExpandsPatterns() { return true; }

char FolderSeparator() { return '\\'; }

std::size_t PathPrefixLength(const char* path) { return PrefixLength(path); }

namespace {

// Two UTF-16 units alike as the system's file names are: by its upper-case
// table, whatever the user's language.
bool SameUnit(wchar_t a, wchar_t b) {
    return a == b || CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
}

}  // namespace

bool NameMatches(const char* pattern, const char* name) {
    const std::wstring widePattern = WideOf(pattern), wideName = WideOf(name);
    return MatchesPattern(widePattern.c_str(), wideName.c_str(), SameUnit);
}

// As dir /on orders a listing: lstrcmpi, which is CompareString in the
// user's language with case ignored; names alike so by their units.
bool NameBefore(const std::string& a, const std::string& b) {
    const std::wstring first = WideOf(a.c_str()), second = WideOf(b.c_str());
    int order = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, first.c_str(), -1, second.c_str(), -1);
    if (order == CSTR_LESS_THAN || order == CSTR_GREATER_THAN) return order == CSTR_LESS_THAN;
    return first < second;
}

bool IsFolder(const char* path) {
    DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Listed with the wide calls, so that every name comes back whole; each is
// handed on as the names of a run with options are, in UTF-8 (a plain
// command line never lists a folder). The folder's own listing gives each
// entry's file ID, so that no file is opened to learn it; only a reparse
// point (a link or junction) is opened, for what it leads to.
bool ListFolder(const char* folder, std::vector<FolderEntry>& entries) {
    HANDLE listing = CreateFileW(WideName(*folder ? folder : ".").c_str(), FILE_LIST_DIRECTORY,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (listing == INVALID_HANDLE_VALUE) return Fail();
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(listing, &information)) {
        Fail();
        CloseHandle(listing);
        return false;
    }
    const std::uint64_t volume = information.dwVolumeSerialNumber;
    std::string path = folder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/' && path.back() != ':') path += '\\';
    const std::size_t folderLength = path.size();
    alignas(LONGLONG) static unsigned char buffer[1 << 16];
    FILE_INFO_BY_HANDLE_CLASS next = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(listing, next, buffer, sizeof buffer)) {
        next = FileIdBothDirectoryInfo;
        for (std::size_t at = 0;;) {
            const auto* found = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer + at);
            const std::wstring name(found->FileName, found->FileNameLength / sizeof(wchar_t));
            const DWORD attributes = found->FileAttributes;
            if (name != L"." && name != L"..") {
                FolderEntry entry;
                entry.name = Utf8Of(name.c_str());
                entry.hidden = (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
                entry.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                entry.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
                entry.device = volume;
                entry.inode = static_cast<std::uint64_t>(found->FileId.QuadPart);
                if (entry.link) {
                    path.resize(folderLength);
                    path += entry.name;
                    FileState state;
                    entry.device = entry.inode = 0;
                    if (FileStateOf(path.c_str(), state)) {
                        entry.device = state.device;
                        entry.inode = state.inode;
                    }
                }
                entries.push_back(std::move(entry));
            }
            if (found->NextEntryOffset == 0) break;
            at += found->NextEntryOffset;
        }
    }
    bool ok = GetLastError() == ERROR_NO_MORE_FILES || Fail();
    CloseHandle(listing);
    return ok;
}

bool ReadNameList(const char* path, std::size_t limit, std::string& bytes) {
    const bool standardInput = std::strcmp(path, "-") == 0;
    HANDLE list = standardInput ? GetStdHandle(STD_INPUT_HANDLE)
                                : CreateFileW(WideName(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (list == INVALID_HANDLE_VALUE || list == nullptr) {
        if (list == nullptr) SetLastError(ERROR_INVALID_HANDLE);
        return Fail();
    }
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(list, buffer, sizeof buffer, &got, nullptr)) {
            // A pipe whose writer has ended is the list's end.
            if (GetLastError() != ERROR_BROKEN_PIPE) ok = Fail();
            break;
        }
        if (got == 0) break;
        if (bytes.size() + got > limit) {
            SetLastError(ERROR_FILE_TOO_LARGE);
            ok = Fail();
            break;
        }
        bytes.append(buffer, got);
    }
    if (!standardInput) CloseHandle(list);
    return ok;
}

std::FILE* OpenOutputStream(const char* path) {
    // Neither made nor cut: a device or a pipe takes the bytes as they come,
    // and anything else that has taken the name meanwhile is left alone.
    HANDLE file = CreateFileW(WideName(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Fail();
        return nullptr;
    }
    DWORD type = GetFileType(file);
    int descriptor = type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE
                         ? _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_TEXT)
                         : -1;
    std::FILE* stream = descriptor < 0 ? nullptr : _fdopen(descriptor, "w");
    if (!stream) {
        SetLastError(descriptor < 0 && type != FILE_TYPE_CHAR && type != FILE_TYPE_PIPE ? ERROR_NOT_SUPPORTED
                                                                                         : ERROR_NOT_ENOUGH_MEMORY);
        Fail();
        if (descriptor < 0) CloseHandle(file); else _close(descriptor);
    }
    return stream;
}

bool CloseOutputStream(std::FILE* stream) {
    bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
    if (std::fclose(stream) != 0) ok = false;
    if (!ok) {
        SetLastError(ERROR_WRITE_FAULT);
        Fail();
    }
    return ok;
}

// Opened with no sharing: no other program, and no other run's cleanup,
// can remove the file while this run writes it.
std::FILE* CreateOutputFile(const Folder& folder, const std::string& temporary) {
    std::wstring path = EntryPath(folder, temporary);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Fail();
        return nullptr;
    }
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_TEXT);
    std::FILE* stream = descriptor < 0 ? nullptr : _fdopen(descriptor, "w+");
    if (!stream) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        Fail();
        if (descriptor < 0) CloseHandle(file); else _close(descriptor);
        DeleteFileW(path.c_str());
    }
    return stream;
}

bool CommitOutputFile(std::FILE* stream, const Folder& folder, const std::string& temporary, const std::string& name) {
    bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
    if (!ok) SetLastError(ERROR_WRITE_FAULT);
    if (ok) ok = FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)))) != 0;
    if (!ok) Fail();
    if (std::fclose(stream) != 0 && ok) {
        SetLastError(ERROR_WRITE_FAULT);
        ok = Fail();
    }
    std::wstring path = EntryPath(folder, temporary);
    if (ok) ok = MoveOver(path, EntryPath(folder, name));
    if (!ok) {
        DWORD code = lastError;
        DeleteFileW(path.c_str());
        lastError = code;
    }
    return ok;
}

void DiscardOutputFile(std::FILE* stream, const Folder& folder, const std::string& temporary) {
    std::fclose(stream);
    DeleteFileW(EntryPath(folder, temporary).c_str());
}

namespace {

// Standard output, when it is a console.
HANDLE ConsoleOutput() {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (output == INVALID_HANDLE_VALUE || output == nullptr || GetFileType(output) != FILE_TYPE_CHAR ||
        !GetConsoleMode(output, &mode)) {
        return nullptr;
    }
    return output;
}

bool WriteToConsole(HANDLE console, const std::wstring& text) {
    // In pieces: older consoles refuse one large write.
    constexpr std::size_t kPiece = 8192;
    for (std::size_t done = 0; done < text.size();) {
        DWORD piece = static_cast<DWORD>(std::min(kPiece, text.size() - done));
        DWORD wrote = 0;
        if (!WriteConsoleW(console, text.data() + done, piece, &wrote, nullptr) || wrote == 0) return false;
        done += wrote;
    }
    return true;
}

// UTF-8 where the bytes are UTF-8 (no overlong form, no surrogate, nothing
// past U+10FFFF), each other byte as the character of its number.
std::wstring Utf8OrLatin1(const std::string& bytes) {
    std::wstring text;
    text.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    for (std::size_t at = 0; at < size;) {
        const unsigned char lead = data[at];
        std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4 : 1;
        std::uint32_t code = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool whole = length > 1 && at + length <= size;
        for (std::size_t i = 1; whole && i < length; ++i) {
            whole = (data[at + i] & 0xC0) == 0x80;
            code = (code << 6) | (data[at + i] & 0x3F);
        }
        whole = whole && !(length == 3 && (code < 0x800 || (code >= 0xD800 && code < 0xE000))) &&
                !(length == 4 && (code < 0x10000 || code > 0x10FFFF));
        if (!whole) {
            text += static_cast<wchar_t>(lead);
            ++at;
            continue;
        }
        if (code >= 0x10000) {
            text += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
            text += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            text += static_cast<wchar_t>(code);
        }
        at += length;
    }
    return text;
}

// Whether the last thing shown on the console is a progress line.
bool progressShown = false;

}  // namespace

namespace {

// A new file of the user's temporary folder that the system deletes on
// close, as a stream in the mode `mode` (_O_TEXT or _O_BINARY).
std::FILE* OpenTemporaryStream(int mode) {
    wchar_t folder[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return nullptr;
    // Numbered too: a run may make two within one tick of the clock.
    static unsigned made = 0;
    std::wstring name = std::wstring(folder, length) + L"rareduzuver-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(++made) + L".tmp";
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), mode);
    if (descriptor < 0) {
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = _fdopen(descriptor, mode == _O_BINARY ? "w+b" : "w+");
    if (!stream) _close(descriptor);
    return stream;
}

}  // namespace

// Written in text mode as the console would be (lines end in CR LF).
std::FILE* OpenConsoleBuffer() {
    if (!ConsoleOutput()) return nullptr;
    return OpenTemporaryStream(_O_TEXT);
}

std::FILE* OpenScratchFile() {
    std::FILE* stream = OpenTemporaryStream(_O_BINARY);
    if (!stream) Fail();
    return stream;
}

bool ShowOnConsole(std::FILE* gathered, ConsoleText kind) {
    bool ok = std::fflush(gathered) == 0 && !std::ferror(gathered);
    std::string bytes;
    if (ok) {
        _setmode(_fileno(gathered), _O_BINARY);
        std::rewind(gathered);
        char buffer[1 << 16];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, gathered)) > 0;) bytes.append(buffer, got);
        ok = !std::ferror(gathered);
    }
    std::fclose(gathered);
    ShowProgress("");
    HANDLE console = ConsoleOutput();
    if (!ok || !console) return false;
    std::wstring text;
    if (kind == ConsoleText::AnsiCodePage && !bytes.empty()) {
        int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
        if (length > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
    } else {
        text = Utf8OrLatin1(bytes);
    }
    return WriteToConsole(console, text);
}

void ShowProgress(const char* line, bool keep) {
    HANDLE console = ConsoleOutput();
    if (!console || (!*line && !progressShown)) return;
    // The line over the last one, blanks over what a longer one left.
    constexpr std::size_t kWidth = 79;
    std::wstring text = L"\r" + WideOf(line);
    if (text.size() <= kWidth) text.append(kWidth + 1 - text.size(), L' ');
    text += keep ? L"\r\n" : L"\r";
    WriteToConsole(console, text);
    progressShown = *line != '\0' && !keep;
}
