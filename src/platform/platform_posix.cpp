// POSIX backend of the platform layer. It behaves as the Windows calls do
// for this tool: an open refuses directories, and anything else that is
// not a regular file (a FIFO, a device such as /dev/zero, a socket) with
// ENOTSUP, "Operation not supported", so that no read can hang or run
// without end; a read fills as much of the buffer as the file holds, and the emulator's installation drive c: lies
// where Wine keeps it, in $WINEPREFIX/drive_c (default $HOME/.wine).
#include "platform/platform.h"
#include "platform/platform_common.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sanitizer/asan_interface.h>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#endif

namespace {

int lastError = 0;

bool Fail(int code) {
    lastError = code;
    return false;
}

// Opens `path` without waiting (a FIFO's open would wait for a writer) and
// keeps it only when it is a regular file. Returns the descriptor, or -1
// with the code in `code`.
int OpenRegularFile(const char* path, int flags, struct stat& status, int& code) {
    int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        code = errno;
        return -1;
    }
    code = 0;
    if (fstat(fd, &status) != 0) {
        code = errno;
    } else if (S_ISDIR(status.st_mode)) {
        code = EISDIR;
    } else if (!S_ISREG(status.st_mode)) {
        code = ENOTSUP;
    }
    if (code != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

const char* FaultPlanText() { return std::getenv("RAREDUZUVER_TEST_FAULT"); }

// Counts one step of a transaction. Returns true when the plan makes it
// fail (lastError is then the full disk's code); a planned stop ends the
// process here, and a planned pause stops it until it is continued.
bool FaultAtStep() {
    switch (CountFaultStep(FaultPlanText)) {
        case FaultAction::None:
            return false;
        case FaultAction::Stop:
            kill(getpid(), SIGKILL);
            return false;
        case FaultAction::Pause:
            kill(getpid(), SIGSTOP);
            return false;
        case FaultAction::Fail:
            break;
    }
    return !Fail(ENOSPC);
}

void StateOf(const struct stat& status, FileState& state) {
    state.device = static_cast<std::uint64_t>(status.st_dev);
    state.inode = static_cast<std::uint64_t>(status.st_ino);
    state.size = static_cast<std::int64_t>(status.st_size);
    state.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    state.links = static_cast<std::uint32_t>(status.st_nlink);
    state.regular = S_ISREG(status.st_mode);
}

int DescriptorOf(FileHandle handle) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle)) - 1;
}

}  // namespace

bool OpenFileForRead(const char* path, FileHandle* handle) {
    // POSIX has no share modes: unlike the Windows open, this takes no lock,
    // so a file held open by another program is still read.
    struct stat status;
    int code;
    int fd = OpenRegularFile(path, O_RDONLY, status, code);
    if (fd < 0) return Fail(code);
    *handle = reinterpret_cast<FileHandle>(static_cast<std::intptr_t>(fd) + 1);
    return true;
}

bool OpenInstalledFile(const char* windowsPath, FileHandle* handle) {
    std::string path;
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) {
        path = prefix;
    } else {
        const char* home = std::getenv("HOME");
        path = std::string(home ? home : "") + "/.wine";
    }
    // "c:\dir\file" becomes "drive_c/dir/file"; only the drive letter is
    // folded to lower case, the rest keeps its case.
    char drive = windowsPath[0];
    if (drive >= 'A' && drive <= 'Z') drive = static_cast<char>(drive - 'A' + 'a');
    path += "/drive_";
    path += drive;
    for (const char* p = windowsPath + 2; *p; ++p) path += *p == '\\' ? '/' : *p;
    return OpenFileForRead(path.c_str(), handle);
}

bool ReadWholeFile(FileHandle handle, void* buffer, std::uint32_t size, std::uint32_t* count) {
    // One read, as on Windows: a regular file gives all it holds, up to
    // `size`, at once.
    ssize_t got;
    do {
        got = read(DescriptorOf(handle), buffer, size);
    } while (got < 0 && errno == EINTR);
    if (count) *count = got > 0 ? static_cast<std::uint32_t>(got) : 0;
    return got >= 0 || Fail(errno);
}

void CloseFile(FileHandle handle) { close(DescriptorOf(handle)); }

bool FileLength(FileHandle handle, std::int64_t* length) {
    struct stat status;
    if (fstat(DescriptorOf(handle), &status) != 0) return Fail(errno);
    *length = static_cast<std::int64_t>(status.st_size);
    return true;
}

bool OpenedFileState(FileHandle handle, FileState& state) {
    struct stat status;
    if (fstat(DescriptorOf(handle), &status) != 0) return Fail(errno);
    StateOf(status, state);
    return true;
}

bool SeekFile(FileHandle handle, std::int64_t offset) {
    return lseek(DescriptorOf(handle), static_cast<off_t>(offset), SEEK_SET) == offset || Fail(errno);
}

// Blocks are anonymous pages in every build, the sanitizers' included: they
// come zero-filled from the system and cost nothing until touched. Measured
// with `make bench` (100 pairs, 3 rounds) against blocks from calloc: 27 us
// less per run, 0.93 of cat's wall time instead of 0.96 (rounds spread
// within 0.01), 144000 fewer instructions and 142 KiB less peak memory.
std::uint8_t* AllocateZeroedBlock(std::size_t size) {
    // The mapping holds the block's length in front of it and at least 16
    // bytes behind it.
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t length = (sizeof(std::size_t) + size + 16 + page - 1) / page * page;
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) {
        Fail(ENOMEM);
        return nullptr;
    }
    // The length is kept for the release.
    *static_cast<std::size_t*>(start) = length;
    std::uint8_t* block = static_cast<std::uint8_t*>(start) + sizeof(std::size_t);
    // Under AddressSanitizer the bytes around the block are poisoned, so that
    // a read just outside it is caught as it would be in the heap (in other
    // builds these do nothing).
    ASAN_POISON_MEMORY_REGION(start, sizeof(std::size_t));
    ASAN_POISON_MEMORY_REGION(block + size, length - sizeof(std::size_t) - size);
    return block;
}

void ReleaseBlock(std::uint8_t* block) {
    if (!block) return;
    std::uint8_t* start = block - sizeof(std::size_t);
    ASAN_UNPOISON_MEMORY_REGION(start, sizeof(std::size_t));
    const std::size_t length = *reinterpret_cast<std::size_t*>(start);
    ASAN_UNPOISON_MEMORY_REGION(start, length);
    munmap(start, length);
}

int LastErrorCode() { return lastError; }

const char* SystemErrorText(int code) {
    static std::string text;
    text = std::strerror(code);
    text += '\n';
    return text.c_str();
}

int NameTooLongErrorCode() { return ENAMETOOLONG; }

// Arguments and names are UTF-8 (or the system's bytes) already.
std::vector<std::string> Utf8CommandLine(int argc, char** argv) { return {argv, argv + argc}; }

void WriteBytesAsGiven(std::FILE*) {}

bool ReadEntireFile(const char* path, bool forUpdate, std::vector<std::uint8_t>& bytes) {
    FileState state;
    return ReadFileWithState(path, forUpdate, bytes, state);
}

namespace {

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        if (FaultAtStep()) return false;
        ssize_t wrote = write(fd, data + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return Fail(errno);
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Gives the open file `fd` the owner, group, mode and extended attributes
// of `like`, in that order: a change of owner clears the set-id bits and
// capabilities that the mode and the attributes then bring back.
bool CopyOwnership(int fd, const char* like, std::string& why) {
    int source = open(like, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (source < 0) {
        why = "its owner and mode cannot be read";
        return Fail(errno);
    }
    struct stat status, made;
    bool ok = fstat(source, &status) == 0 && fstat(fd, &made) == 0;
    if (!ok) why = "its owner and mode cannot be read";
    if (ok && (status.st_uid != made.st_uid || status.st_gid != made.st_gid) &&
        fchown(fd, status.st_uid, status.st_gid) != 0) {
        why = "a new file cannot keep its owner and group (user " + std::to_string(status.st_uid) + ", group " +
              std::to_string(status.st_gid) + ")";
        ok = false;
    }
    if (ok && fchmod(fd, status.st_mode & 07777) != 0) {
        why = "a new file cannot keep its mode";
        ok = false;
    }
#if defined(__linux__)
    if (ok) {
        std::vector<char> names(65536);
        ssize_t length = flistxattr(source, names.data(), names.size());
        if (length < 0 && errno != ENOTSUP) {
            why = "its extended attributes cannot be read";
            ok = false;
        }
        std::vector<char> value(65536);
        for (ssize_t at = 0; ok && at < length; at += static_cast<ssize_t>(std::strlen(names.data() + at)) + 1) {
            const char* name = names.data() + at;
            ssize_t size = fgetxattr(source, name, value.data(), value.size());
            if (size < 0 || fsetxattr(fd, name, value.data(), static_cast<std::size_t>(size), 0) != 0) {
                why = std::string("a new file cannot keep its extended attribute ") + name;
                ok = false;
            }
        }
    }
#endif
    int code = errno;
    close(source);
    return ok || Fail(code);
}

double Seconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

bool ReadFileWithState(const char* path, bool forUpdate, std::vector<std::uint8_t>& bytes, FileState& state,
                       std::size_t limit) {
    struct stat status;
    int code;
    int fd = OpenRegularFile(path, forUpdate ? O_RDWR : O_RDONLY, status, code);
    if (fd < 0) return Fail(code);
    if (forUpdate && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        // A file nobody may write is read-only, even to the superuser, who
        // could open it all the same.
        code = EACCES;
    } else {
        StateOf(status, state);
    }
    bytes.clear();
    std::uint8_t buffer[65536];
    while (code == 0 && bytes.size() < limit) {
        ssize_t got = read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) code = errno;
        if (got <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    close(fd);
    return code == 0 || Fail(code);
}

bool FileStateOf(const char* path, FileState& state) {
    struct stat status;
    if (stat(path, &status) != 0) return Fail(errno);
    StateOf(status, state);
    return true;
}

bool ResolveLink(const char* path, std::string& target) {
    struct stat status;
    if (lstat(path, &status) != 0 || !S_ISLNK(status.st_mode)) return false;
    char resolved[PATH_MAX];
    target = realpath(path, resolved) ? resolved : "";
    return true;
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool CanonicalFolder(const std::string& folder, std::string& canonical) {
    char resolved[PATH_MAX];
    if (!realpath(folder.c_str(), resolved)) return Fail(errno);
    canonical = resolved;
    return true;
}

int WaitForFolder(const char* folder, int seconds, FolderLock& lock) {
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Fail(errno);
        return -1;
    }
    double until = Seconds() + seconds;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int code = errno;
        if (code != EWOULDBLOCK && code != EINTR) {
            close(fd);
            Fail(code);
            return -1;
        }
        if (Seconds() >= until) {
            close(fd);
            return 0;
        }
        usleep(20000);
    }
    lock.handle = fd;
    return 1;
}

void ReleaseFolder(FolderLock& lock) {
    if (lock.handle >= 0) close(static_cast<int>(lock.handle));
    lock.handle = -1;
}

bool CreateTemporaryFile(const char* temporary, const char* like, NewFile& file, std::string& why) {
    if (FaultAtStep()) return false;
    int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return Fail(errno);
    file.handle = fd;
    file.name = temporary;
    if (like && !CopyOwnership(fd, like, why)) {
        AbandonTemporaryFile(file);
        return false;
    }
    return true;
}

bool WriteToTemporaryFile(NewFile& file, const std::uint8_t* data, std::size_t size) {
    return WriteAll(static_cast<int>(file.handle), data, size);
}

bool CloseTemporaryFile(NewFile& file) {
    int fd = static_cast<int>(file.handle);
#if defined(__linux__)
    // Its bytes start on their way to the disk now; FlushPreparedFiles
    // waits for all of them at once, far sooner than a flush per file.
    bool ok = !FaultAtStep() && (sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0 || Fail(errno));
#else
    bool ok = !FaultAtStep() && (fsync(fd) == 0 || Fail(errno));
#endif
    if (!ok) {
        AbandonTemporaryFile(file);
        return false;
    }
    file.handle = -1;
    if (close(fd) != 0) {
        int code = errno;
        unlink(file.name.c_str());
        return Fail(code);
    }
    return true;
}

void AbandonTemporaryFile(NewFile& file) {
    if (file.handle < 0) return;
    int code = lastError;
    close(static_cast<int>(file.handle));
    unlink(file.name.c_str());
    file.handle = -1;
    lastError = code;
}

bool MarkFolder(const char* path, bool present) {
    if (!present) return unlink(path) == 0 || Fail(errno);
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Fail(errno);
    bool ok = fsync(fd) == 0 || Fail(errno);
    close(fd);
    FlushFolder(FolderOf(path).c_str());
    return ok;
}

bool FlushPreparedFiles(const char* folder) {
#if defined(__linux__)
    int directory = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return Fail(errno);
    bool ok = syncfs(directory) == 0 || Fail(errno);
    close(directory);
    return ok;
#else
    (void)folder;
    return true;
#endif
}

bool RenameOver(const char* from, const char* to) {
    if (FaultAtStep()) return false;
    return rename(from, to) == 0 || Fail(errno);
}

bool RemoveFileStep(const char* path) {
    if (FaultAtStep()) return false;
    return unlink(path) == 0 || Fail(errno);
}

void FlushFolder(const char* folder) {
    if (int directory = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC); directory >= 0) {
        fsync(directory);
        close(directory);
    }
}

std::string ReplacementRefusal(const char* path) {
#if defined(__linux__)
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    int flags = 0;
    bool fixed = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
    close(fd);
    if (fixed) return "the file is marked immutable or append-only";
#else
    (void)path;
#endif
    return {};
}

bool WriteIntoFile(const char* path, std::int64_t offset, const std::uint8_t* data, std::size_t size,
                   std::int64_t length) {
    if (FaultAtStep()) return false;
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return Fail(errno);
    bool ok = lseek(fd, offset, SEEK_SET) == offset || Fail(errno);
    if (ok) ok = WriteAll(fd, data, size);
    if (ok && length >= 0) ok = ftruncate(fd, length) == 0 || Fail(errno);
    if (ok) ok = !FaultAtStep() && (fsync(fd) == 0 || Fail(errno));
    int code = lastError;
    close(fd);
    lastError = code;
    return ok;
}

bool FolderEntries(const char* folder, std::vector<std::string>& names) {
    DIR* directory = opendir(folder);
    if (!directory) return Fail(errno);
    while (dirent* entry = readdir(directory)) names.emplace_back(entry->d_name);
    closedir(directory);
    return true;
}

unsigned long ProcessNumber() { return static_cast<unsigned long>(getpid()); }

void KeepRunningOnClosedOutput() { std::signal(SIGPIPE, SIG_IGN); }

bool IsTakenByNonFile(const char* path) {
    struct stat status;
    return lstat(path, &status) == 0 && !S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode);
}

// Arguments arrive in UTF-8.
bool ArgumentToFileText(const char* argument, std::string& bytes) { return FileTextOfUtf8(argument, bytes); }

bool ExpandsPatterns() { return false; }

char FolderSeparator() { return '/'; }

std::size_t PathPrefixLength(const char*) { return 0; }

namespace {

char LowerLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool NameMatches(const char* pattern, const char* name) {
    return MatchesPattern(pattern, name, [](char a, char b) { return LowerLetter(a) == LowerLetter(b); });
}

bool NameBefore(const std::string& a, const std::string& b) {
    const std::size_t length = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        if (LowerLetter(a[i]) != LowerLetter(b[i])) return LowerLetter(a[i]) < LowerLetter(b[i]);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

bool IsFolder(const char* path) {
    struct stat status;
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// Each entry is looked at from the folder's own descriptor: one call for
// an entry that is no link, a second for what a link leads to. An entry
// that cannot be looked at (a folder without search permission) is kept as
// a file of unknown identity, so that its open says why.
bool ListFolder(const char* folder, std::vector<FolderEntry>& entries) {
    DIR* listing = opendir(*folder ? folder : ".");
    if (!listing) return Fail(errno);
    const int descriptor = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        FolderEntry found;
        found.name = entry->d_name;
        found.hidden = entry->d_name[0] == '.';
        struct stat status;
        const bool looked = fstatat(descriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0;
        found.link = looked && S_ISLNK(status.st_mode);
        if (looked && (!found.link || fstatat(descriptor, entry->d_name, &status, 0) == 0)) {
            found.folder = S_ISDIR(status.st_mode);
            found.device = static_cast<std::uint64_t>(status.st_dev);
            found.inode = static_cast<std::uint64_t>(status.st_ino);
        }
        entries.push_back(std::move(found));
    }
    closedir(listing);
    return true;
}

bool ReadNameList(const char* path, std::size_t limit, std::string& bytes) {
    const bool standardInput = std::strcmp(path, "-") == 0;
    const int fd = standardInput ? STDIN_FILENO : open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail(errno);
    int code = 0;
    struct stat status;
    if (fstat(fd, &status) != 0) {
        code = errno;
    } else if (S_ISDIR(status.st_mode)) {
        code = EISDIR;
    }
    char buffer[1 << 16];
    while (code == 0) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) code = errno;
        if (got <= 0) break;
        if (bytes.size() + static_cast<std::size_t>(got) > limit) code = EFBIG;
        else bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (!standardInput) close(fd);
    return code == 0 || Fail(code);
}

std::FILE* CreateOutputFile(const char* temporary) {
    int fd = open(temporary, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        Fail(errno);
        return nullptr;
    }
    std::FILE* stream = fdopen(fd, "w+");
    if (!stream) {
        Fail(errno);
        close(fd);
        unlink(temporary);
    }
    return stream;
}

bool CommitOutputFile(std::FILE* stream, const char* temporary, const char* target) {
    int code = 0;
    if (std::fflush(stream) != 0 || std::ferror(stream)) code = errno ? errno : EIO;
    if (code == 0 && fsync(fileno(stream)) != 0) code = errno;
    struct stat status;
    if (code == 0 && stat(target, &status) == 0 && S_ISREG(status.st_mode) &&
        fchmod(fileno(stream), status.st_mode & 07777) != 0) {
        code = errno;
    }
    if (std::fclose(stream) != 0 && code == 0) code = errno;
    if (code == 0 && rename(temporary, target) != 0) code = errno;
    if (code != 0) {
        unlink(temporary);
        return Fail(code);
    }
    FlushFolder(FolderOf(target).c_str());
    return true;
}

void DiscardOutputFile(std::FILE* stream, const char* temporary) {
    std::fclose(stream);
    unlink(temporary);
}

// A terminal here takes the bytes as they are.
std::FILE* OpenConsoleBuffer() { return nullptr; }
bool ShowOnConsole(std::FILE*, ConsoleText) { return true; }
void ShowProgress(const char*, bool) {}
