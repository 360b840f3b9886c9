// hold_file [--shared] <name>: opens a file and keeps it open until its
// standard input ends, so that a test can show what the tool makes of a file
// another program holds. Without --shared it opens the file as a plain
// command line of the tool does (for reading, with no sharing); with
// --shared as the emulator holds a profile while its session runs: for
// reading and writing, sharing reading and writing, not deletion. Prints
// "held" once the file is open, or "not held rc=<code>" when it cannot be.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

int main(int argc, char** argv) {
    const bool shared = argc == 3 && std::strcmp(argv[1], "--shared") == 0;
    if (argc != (shared ? 3 : 2)) {
        std::puts("usage: hold_file [--shared] <name>");
        return 2;
    }
    const char* name = argv[shared ? 2 : 1];
    FileHandle handle = nullptr;
    if (shared) {
        handle = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            std::printf("not held rc=%lu\n", GetLastError());
            return 1;
        }
    } else if (!OpenFileForRead(name, &handle)) {
        std::printf("not held rc=%d\n", LastErrorCode());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    CloseFile(handle);
    return 0;
}
