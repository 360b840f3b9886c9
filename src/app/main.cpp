// rareduzuver: lists a terminal emulator parameter file (.ses, .key, .bar,
// .pad) in readable form, or compares two files of one kind.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/entry.h"
#include "output/progress.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    // A report is a few kilobytes: written in one go, not a block at a time.
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    // On a console the output is shown as characters, whatever the console's
    // code page; into a file or a pipe its bytes go out as they are.
    std::FILE* console = OpenConsoleBuffer();
    std::FILE* out = console ? console : stdout;
    int status;
    try {
        // A run that begins with an option takes its words in UTF-8, so that
        // any name can be opened and reaches JSON and CSV as it is; a plain
        // command line keeps the system's arguments.
        std::vector<std::string> words;
        std::vector<const char*> arguments(argv, argv + argc);
        if (BeginsWithOption(argc, argv)) {
            words = Utf8CommandLine(argc, argv);
            arguments.clear();
            for (const std::string& word : words) arguments.push_back(word.c_str());
        }
        status = RunTool(static_cast<int>(arguments.size()), arguments.data(), out);
    } catch (const std::bad_alloc&) {
        // The command line's own copy; RunTool refuses the rest itself.
        std::fputs(kOutOfMemory, out);
        status = kStatusError;
    }
    if (console) {
        const bool withOptions = BeginsWithOption(argc, argv);
        if (!ShowOnConsole(console, withOptions ? ConsoleText::Utf8OrLatin1 : ConsoleText::AnsiCodePage)) {
            status = kStatusError;
        }
        ShowRunSummary();
    }
    std::fflush(stdout);
    return status;
}
