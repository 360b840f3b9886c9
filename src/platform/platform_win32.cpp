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

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include <cwchar>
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

// A UTF-8 name as the W calls take it.
std::wstring WideName(const char* name) {
    int length = MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length - 1));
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

HANDLE OpenName(const char* path, DWORD access, DWORD creation, DWORD attributes) {
    if (utf8Names) return CreateFileW(WideName(path).c_str(), access, 0, nullptr, creation, attributes, nullptr);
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
    // Asking to write as well refuses a read-only file (code 5) and, with no
    // sharing, a file another program holds open (code 32).
    DWORD access = GENERIC_READ | (forUpdate ? GENERIC_WRITE : 0);
    HANDLE file = OpenDiskFile(path, access);
    if (file == INVALID_HANDLE_VALUE) return Fail();
    // The attribute is checked as well, whatever the open allowed: a file
    // marked read-only is never replaced.
    DWORD attributes = AttributesOf(path);
    if (forUpdate && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        CloseHandle(file);
        SetLastError(ERROR_ACCESS_DENIED);
        return Fail();
    }
    bytes.clear();
    char buffer[65536];
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            ok = Fail();
            break;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    CloseHandle(file);
    return ok;
}

// The new file's attributes are the system's defaults; `permissionsOf`
// serves POSIX only.
bool ReplaceFileAtomically(const char* path, const std::uint8_t* data, std::size_t size, const char*) {
    std::string folder(path);
    std::size_t slash = folder.find_last_of("\\/:");
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash + 1);
    std::string temporary;
    if (utf8Names) {
        wchar_t wide[MAX_PATH + 1];
        if (GetTempFileNameW(WideName(folder.c_str()).c_str(), L"rdz", 0, wide) == 0) return Fail();
        temporary = Utf8Of(wide);
    } else {
        char narrow[MAX_PATH + 1];
        if (GetTempFileNameA(folder.c_str(), "rdz", 0, narrow) == 0) return Fail();
        temporary = narrow;
    }
    HANDLE file = OpenName(temporary.c_str(), GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
    bool ok = file != INVALID_HANDLE_VALUE || Fail();
    for (std::size_t done = 0; ok && done < size;) {
        DWORD chunk = size - done > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size - done);
        DWORD wrote = 0;
        ok = WriteFile(file, data + done, chunk, &wrote, nullptr) || Fail();
        done += wrote;
    }
    if (ok) ok = FlushFileBuffers(file) || Fail();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    // The rename replaces the old file in one step and returns only once it
    // is on the disk.
    constexpr DWORD kMove = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (ok && utf8Names) ok = MoveFileExW(WideName(temporary.c_str()).c_str(), WideName(path).c_str(), kMove) || Fail();
    if (ok && !utf8Names) ok = MoveFileExA(temporary.c_str(), path, kMove) || Fail();
    if (!ok && utf8Names) DeleteFileW(WideName(temporary.c_str()).c_str());
    if (!ok && !utf8Names) DeleteFileA(temporary.c_str());
    return ok;
}

// Arguments of a plain command line arrive in the ANSI code page, the
// files' own single-byte encoding on the machines that write them: their
// bytes are taken as given. Those of a run that begins with an option are
// UTF-8: each character up to U+00FF is the byte of the same number.
bool ArgumentToFileText(const char* argument, std::string& bytes) {
    if (!utf8Names) {
        bytes = argument;
        return true;
    }
    bytes.clear();
    for (const auto* p = reinterpret_cast<const unsigned char*>(argument); *p;) {
        if (*p < 0x80) {
            bytes += static_cast<char>(*p++);
        } else if ((*p == 0xC2 || *p == 0xC3) && (p[1] & 0xC0) == 0x80) {
            bytes += static_cast<char>(((*p & 0x03) << 6) | (p[1] & 0x3F));
            p += 2;
        } else {
            return false;
        }
    }
    return true;
}

bool ExpandsPatterns() { return true; }

char FolderSeparator() { return '\\'; }

bool IsFolder(const char* path) {
    DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Listed with the wide calls, so that every name comes back whole; each is
// handed on as the names of a run with options are, in UTF-8 (a plain
// command line never lists a folder).
bool ListFolder(const char* folder, std::vector<FolderEntry>& entries) {
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/' && pattern.back() != ':') pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(WideName(pattern.c_str()).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        // An empty folder is no failure.
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;
        return Fail();
    }
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
        if (std::wcscmp(found.cFileName, L".") == 0 || std::wcscmp(found.cFileName, L"..") == 0) continue;
        entries.push_back({Utf8Of(found.cFileName), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(search, &found));
    bool ok = GetLastError() == ERROR_NO_MORE_FILES || Fail();
    FindClose(search);
    return ok;
}
