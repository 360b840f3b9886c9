// rareduzuver: lists a terminal emulator parameter file (.ses, .key, .bar,
// .pad) in readable form, or compares two files of one kind.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/entry.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    // A report is a few kilobytes: written in one go, not a block at a time.
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    // A run that begins with an option takes its words in UTF-8, so that any
    // name can be opened and reaches JSON and CSV as it is; a plain command
    // line keeps the system's arguments.
    int status;
    try {
        std::vector<std::string> words;
        std::vector<const char*> arguments(argv, argv + argc);
        if (BeginsWithOption(argc, argv)) {
            words = Utf8CommandLine(argc, argv);
            arguments.clear();
            for (const std::string& word : words) arguments.push_back(word.c_str());
        }
        status = RunTool(static_cast<int>(arguments.size()), arguments.data(), stdout);
    } catch (const std::bad_alloc&) {
        // The command line's own copy; RunTool refuses the rest itself.
        std::fputs(kOutOfMemory, stdout);
        status = kStatusError;
    }
    std::fflush(stdout);
    return status;
}
