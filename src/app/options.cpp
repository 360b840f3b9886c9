// The options that stand before the file names. A command line whose first
// word is no option is read as it always was: one file to list, or two to
// compare. "--" ends the options, so a file whose name begins with a dash
// can still be named.
#include <cstring>

#include "app/entry.h"

namespace {

// The seconds of --wait: a whole number from 0 to 86400, else -1.
int ParseSeconds(const char* word) {
    long value = 0;
    if (!*word) return -1;
    for (const char* p = word; *p; ++p) {
        if (*p < '0' || *p > '9' || value > 86400) return -1;
        value = value * 10 + (*p - '0');
    }
    return value > 86400 ? -1 : static_cast<int>(value);
}

// One option: its name, the words it takes after it (named in the help
// text), what it means, and what it sets; `arguments` are its words.
struct OptionRow {
    const char* name;
    int argumentCount;
    const char* argumentNames;
    const char* help;
    void (*apply)(CommandLine& line, const char* const* arguments);
};

constexpr OptionRow kOptions[] = {
    {"--json", 0, "", "the listing or comparison as one JSON document",
     [](CommandLine& line, const char* const*) { line.options.format = OutputFormat::Json; }},
    {"--html", 0, "", "a key table, toolbar or keypad as a printable page",
     [](CommandLine& line, const char* const*) { line.options.format = OutputFormat::Html; }},
    {"--exit-code", 0, "", "a comparison or table ends with 1 when files differ",
     [](CommandLine& line, const char* const*) { line.options.exitCode = true; }},
    {"--textconv", 0, "", "a listing without the line naming the file (git)",
     [](CommandLine& line, const char* const*) { line.options.textconv = true; }},
    {"--check", 0, "", "report what in the files lies outside their format",
     [](CommandLine& line, const char* const*) { line.mode = RunMode::Check; }},
    {"--table", 0, "", "files of one kind side by side, a column per file",
     [](CommandLine& line, const char* const*) { line.mode = RunMode::Table; }},
    {"--diff", 0, "", "with --table: only the rows where the files differ",
     [](CommandLine& line, const char* const*) { line.options.diff = true; }},
    {"--csv", 0, "", "with --table or --get: CSV for spreadsheets",
     [](CommandLine& line, const char* const*) { line.options.format = OutputFormat::Csv; }},
    {"--get", 1, "PATH", "print the value at PATH of each file",
     [](CommandLine& line, const char* const* arguments) {
         line.mode = RunMode::Get;
         line.getPath = arguments[0];
     }},
    {"--set", 2, "PATH VALUE", "give PATH the VALUE in each file (repeatable)",
     [](CommandLine& line, const char* const* arguments) {
         line.mode = RunMode::Set;
         line.sets.push_back({arguments[0], arguments[1]});
     }},
    {"--dry-run", 0, "", "with --set: show what would change and write nothing",
     [](CommandLine& line, const char* const*) { line.options.dryRun = true; }},
    {"--no-backup", 0, "", "with --set: keep no NAME.bak of the original",
     [](CommandLine& line, const char* const*) { line.options.noBackup = true; }},
    {"--numbered-backups", 0, "", "with --set: an earlier NAME.bak becomes NAME.bak.~N~",
     [](CommandLine& line, const char* const*) { line.options.numberedBackups = true; }},
    {"--in-place", 0, "", "with --set: write into the file itself (keeps links)",
     [](CommandLine& line, const char* const*) { line.options.inPlace = true; }},
    {"--wait", 1, "SECONDS", "with --set: wait so long for another run (10)",
     [](CommandLine& line, const char* const* arguments) {
         line.options.waitSeconds = ParseSeconds(arguments[0]);
     }},
    {"--restore", 0, "", "swap each file with its NAME.bak (--dry-run shows)",
     [](CommandLine& line, const char* const*) { line.mode = RunMode::Restore; }},
    {"--help", 0, "", "this text (also -h and /?)",
     [](CommandLine& line, const char* const*) { line.mode = RunMode::Help; }},
    {"--version", 0, "", "the tool's name and version",
     [](CommandLine& line, const char* const*) { line.mode = RunMode::Version; }},
};

bool IsHelpWord(const char* word) { return std::strcmp(word, "-h") == 0 || std::strcmp(word, "/?") == 0; }

}  // namespace

int ParseOptions(int argc, const char* const* argv, std::FILE* out, CommandLine& line) {
    int at = 1;
    for (; at < argc; ++at) {
        const char* word = argv[at];
        if (std::strcmp(word, "--") == 0) {
            ++at;
            break;
        }
        // Help is given whatever else the line holds.
        if (IsHelpWord(word) || std::strcmp(word, "--help") == 0) {
            line.mode = RunMode::Help;
            return kStatusOk;
        }
        if (std::strncmp(word, "--", 2) != 0) break;
        const OptionRow* row = nullptr;
        for (const OptionRow& candidate : kOptions) {
            if (std::strcmp(word, candidate.name) == 0) row = &candidate;
        }
        if (!row) {
            return Refuse(out, line.options.format, "rareduzuver: unknown option %s (see rareduzuver --help)\n", word);
        }
        if (argc - at - 1 < row->argumentCount) {
            return Refuse(out, line.options.format, "rareduzuver: %s needs %s (see rareduzuver --help)\n", word,
                          row->argumentNames);
        }
        row->apply(line, argv + at + 1);
        at += row->argumentCount;
    }
    line.names = argv + at;
    line.nameCount = argc - at;
    return kStatusOk;
}

void PrintHelp(std::FILE* out) {
    PrintUsage(out);
    std::fputs("Options, before the file names (\"--\" ends them):\n\n", out);
    for (const OptionRow& row : kOptions) {
        char usage[64];
        std::snprintf(usage, sizeof usage, "%s%s%s", row.name, *row.argumentNames ? " " : "", row.argumentNames);
        std::fprintf(out, "     %-19s %s\n", usage, row.help);
    }
    std::fputs("\nExit status: 0 after a listing, a comparison or this text; 8 after an error;\n"
               "1 when --exit-code finds files that differ, or --check finds damage;\n"
               "9 when --set or --restore failed and could not undo all it changed.\n",
               out);
}
