// change_floor: the least a Windows program does to change every profile of
// a folder safely and keep backups, the floor `--set` and `--restore` are
// measured against under Wine (bench/bench.py --windows):
//
//   change_floor FOLDER set|restore
//
// For each *.ses of FOLDER it reads the file (set) or the file and its
// NAME.bak (restore), writes the new bytes and a copy of the old ones beside
// it as two new files (CREATE_NEW), each flushed to the disk
// (FlushFileBuffers) and closed; then, once every file is prepared, renames
// each new file over its file (ReplaceFileW) and each copy to NAME.bak
// (MoveFileExW, write-through). set changes one byte of each file, so that a
// second run changes it again; restore swaps each file with its backup.
// Nothing else: no folder lock, no check, no report. Prints the count of
// files changed, or the first failure with its code; status 1 on failure.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

bool ReadAll(const std::wstring& path, std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bytes.clear();
    char buffer[1 << 16];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr)) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return ok;
}

bool WriteNew(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD wrote = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
              wrote == bytes.size() && FlushFileBuffers(file);
    CloseHandle(file);
    return ok;
}

int Failed(const char* step, const std::wstring& path) {
    std::printf("%s failed for %ls: code %lu\n", step, path.c_str(), GetLastError());
    return 1;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count != 3 || (std::wcscmp(arguments[2], L"set") != 0 && std::wcscmp(arguments[2], L"restore") != 0)) {
        std::puts("usage: change_floor FOLDER set|restore");
        return 2;
    }
    const std::wstring folder = std::wstring(arguments[1]) + L"\\";
    const bool restore = std::wcscmp(arguments[2], L"restore") == 0;

    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*.ses").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return Failed("listing", folder);
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);

    std::string bytes, backup;
    for (const std::wstring& name : names) {
        if (!ReadAll(folder + name, bytes)) return Failed("reading", folder + name);
        std::string changed = bytes;
        if (restore) {
            if (!ReadAll(folder + name + L".bak", backup)) return Failed("reading", folder + name + L".bak");
            changed = backup;
        } else if (changed.size() > 25) {
            changed[25] = static_cast<char>(changed[25] ^ 1);
        }
        if (!WriteNew(folder + L"." + name + L".new", changed)) return Failed("preparing", folder + name);
        if (!WriteNew(folder + L"." + name + L".old", bytes)) return Failed("preparing", folder + name);
    }
    for (const std::wstring& name : names) {
        const std::wstring path = folder + name;
        if (!ReplaceFileW(path.c_str(), (folder + L"." + name + L".new").c_str(), nullptr,
                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            return Failed("replacing", path);
        }
        if (!MoveFileExW((folder + L"." + name + L".old").c_str(), (path + L".bak").c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return Failed("keeping the backup of", path);
        }
    }
    std::printf("%zu files changed\n", names.size());
    LocalFree(arguments);
    return 0;
}
