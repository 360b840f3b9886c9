// The options that stand before the file names. A command line whose first
// word is no option is read as it always was: one file to list, or two to
// compare. "--" ends the options, so a file whose name begins with a dash
// can still be named.
#include <cstring>
#include <iterator>
#include <string>

#include "app/entry.h"
#include "run/load_file.h"

namespace {

// The modes an option goes with, as bits of a mask: a listing or
// comparison (no mode option), --check, --table, --get, --set, --to, --restore.
constexpr unsigned ModeBit(RunMode mode) { return 1u << static_cast<unsigned>(mode); }
constexpr unsigned kListing = ModeBit(RunMode::Report);
constexpr unsigned kCheck = ModeBit(RunMode::Check);
constexpr unsigned kTable = ModeBit(RunMode::Table);
constexpr unsigned kGet = ModeBit(RunMode::Get);
constexpr unsigned kSet = ModeBit(RunMode::Set);
constexpr unsigned kConvert = ModeBit(RunMode::Convert);
constexpr unsigned kRestore = ModeBit(RunMode::Restore);
constexpr unsigned kBuild = ModeBit(RunMode::Build);
constexpr unsigned kEveryMode = kListing | kCheck | kTable | kGet | kSet | kConvert | kRestore | kBuild;

// The output formats a mode writes, as bits of a mask.
constexpr unsigned FormatBit(OutputFormat format) { return 1u << static_cast<unsigned>(format); }
constexpr unsigned kText = FormatBit(OutputFormat::Text);
constexpr unsigned kJson = FormatBit(OutputFormat::Json);
constexpr unsigned kCsv = FormatBit(OutputFormat::Csv);
constexpr unsigned kHtml = FormatBit(OutputFormat::Html);

constexpr int kAnyCount = -1;

// Each mode: how a refusal names it (the order here is the order a refusal
// lists modes in), the output formats it writes, and how many file names it
// takes, at least `fewest` and at most `most`, with the refusal of any other
// count. The format options go with the modes that write their format, and
// a mode runs only on a count its row takes (a sheet, --long or --per-file,
// also on one file).
struct ModeRow {
    RunMode mode;
    const char* name;
    unsigned formats;
    int fewest;
    int most;
    const char* countRefusal;
};
constexpr ModeRow kModes[] = {
    {RunMode::Report, "one or two files", kText | kJson | kHtml, 1, 2,
     "rareduzuver: give one file to list or two to compare (see rareduzuver --help)\n"},
    {RunMode::Check, "--check", kText | kJson | kCsv, 1, kAnyCount,
     "rareduzuver: --check needs one or more files (see rareduzuver --help)\n"},
    // A sheet (--long, --per-file) may be of one file (FewestFiles).
    {RunMode::Table, "--table", kText | kJson | kCsv | kHtml, 2, kAnyCount,
     "rareduzuver: --table needs two or more files (see rareduzuver --help)\n"},
    {RunMode::Get, "--get", kText | kJson | kCsv, 1, kAnyCount,
     "rareduzuver: --get PATH needs one or more files (see rareduzuver --help)\n"},
    {RunMode::Set, "--set", kText | kJson, 1, kAnyCount,
     "rareduzuver: --set PATH VALUE needs one or more files (see rareduzuver --help)\n"},
    {RunMode::Convert, "--to", kText, 1, 1,
     "rareduzuver: --to converts one key table or session profile (see rareduzuver --help)\n"},
    {RunMode::Restore, "--restore", kText, 1, kAnyCount,
     "rareduzuver: --restore needs one or more files (see rareduzuver --help)\n"},
    {RunMode::Build, "--build", kText, 0, 0,
     "rareduzuver: --build JSON FILE takes no other file (see rareduzuver --help)\n"},
};

// Every mode that reads files has one row.
constexpr bool EveryModeHasOneRow() {
    unsigned seen = 0;
    for (const ModeRow& row : kModes) {
        if (seen & ModeBit(row.mode)) return false;
        seen |= ModeBit(row.mode);
    }
    return seen == kEveryMode;
}
static_assert(EveryModeHasOneRow());

// The modes that write `format`: the modes its option goes with.
constexpr unsigned ModesWriting(OutputFormat format) {
    unsigned modes = 0;
    for (const ModeRow& row : kModes) {
        if (row.formats & FormatBit(format)) modes |= ModeBit(row.mode);
    }
    return modes;
}

// The row of a mode that reads files (any but --help and --version).
const ModeRow& ModeOf(RunMode mode) {
    for (const ModeRow& row : kModes) {
        if (row.mode == mode) return row;
    }
    return kModes[0];
}

// The fewest file names a run takes: its mode's, but one for a sheet.
int FewestFiles(const CommandLine& line) {
    const TableShape shape = line.options.shape;
    if (line.mode == RunMode::Table && (shape == TableShape::Long || shape == TableShape::PerFile)) return 1;
    return ModeOf(line.mode).fewest;
}

// Options of one group choose one thing: the mode, or the output format.
// Two different options of one group on a command line are refused.
enum class Group : std::uint8_t { None, Mode, Format, Shape };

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

// A shape of a table: a run without another mode becomes a --table run.
void AskTable(CommandLine& line, TableShape shape) {
    line.options.shape = shape;
    if (line.mode == RunMode::Report) line.mode = RunMode::Table;
}

// What else an option row says: whether the option may be given more than
// once, and whether its help begins with the modes it goes with
// ("with --set or --restore: ...").
constexpr unsigned kRepeatable = 1;
constexpr unsigned kNamesModes = 2;

// One option: its name, the words it takes after it (named in the help
// text), what it means, the modes it goes with, its group, what it sets
// (`arguments` are its words), and its traits (above). This table decides
// every combination: an option used with a mode outside `goesWith`, with
// another option of its group, or a second time when it is not
// repeatable, is refused with one line and status 8. A new option is one
// more row; a new mode is a row of kModes, and gives its bit to the
// options that go with it.
struct OptionRow {
    const char* name;
    int argumentCount;
    const char* argumentNames;
    const char* help;
    unsigned goesWith;
    Group group;
    void (*apply)(CommandLine& line, const char* const* arguments);
    unsigned traits = 0;
};

constexpr OptionRow kOptions[] = {
    {"--json", 0, "", "the listing or comparison as one JSON document", ModesWriting(OutputFormat::Json), Group::Format,
     [](CommandLine& line, const char* const*) { line.options.format = OutputFormat::Json; }},
    {"--html", 0, "", "a printable page: key table, toolbar, keypad or fleet", ModesWriting(OutputFormat::Html),
     Group::Format,
     [](CommandLine& line, const char* const*) { line.options.format = OutputFormat::Html; }},
    {"--csv", 0, "", "CSV for spreadsheets", ModesWriting(OutputFormat::Csv), Group::Format,
     [](CommandLine& line, const char* const*) { line.options.format = OutputFormat::Csv; }, kNamesModes},
    {"--output", 1, "FILE", "write the output to FILE (replaced whole, or kept)", kEveryMode, Group::None,
     [](CommandLine& line, const char* const* arguments) { line.options.output = arguments[0]; }},
    {"--recurse", 0, "", "a folder stands for the files of its whole tree", kEveryMode & ~kConvert & ~kBuild, Group::None,
     [](CommandLine& line, const char* const*) { line.options.recurse = true; }},
    {"--follow", 0, "", "with --recurse: enter links to folders too", kEveryMode & ~kConvert & ~kBuild, Group::None,
     [](CommandLine& line, const char* const*) { line.follow = true; }},
    {"--hidden", 0, "", "folders and patterns take hidden and system files too", kEveryMode & ~kBuild, Group::None,
     [](CommandLine& line, const char* const*) { line.hidden = true; }},
    {"--kind", 1, "KIND", "folders stand for files of KIND: ses, key, bar, pad", kEveryMode & ~kBuild, Group::None,
     [](CommandLine& line, const char* const* arguments) { line.kind = arguments[0]; }},
    {"--files-from", 1, "LIST", "the files named in LIST, one a line (- reads input)", kEveryMode & ~kBuild, Group::None,
     [](CommandLine& line, const char* const* arguments) { line.filesFrom = arguments[0]; }},
    {"--function-list", 1, "FILE", "the function list to use, not the installed key.lst", kEveryMode, Group::None,
     [](CommandLine& line, const char* const* arguments) { line.functionList = arguments[0]; }},
    {"--exit-code", 0, "", "a comparison or table ends with 1 when files differ", kListing | kCheck | kTable, Group::None,
     [](CommandLine& line, const char* const*) { line.options.exitCode = true; }},
    {"--textconv", 0, "", "a listing without the line naming the file (git)", kListing, Group::None,
     [](CommandLine& line, const char* const*) { line.options.textconv = true; }},
    {"--check", 0, "", "report what in the files lies outside their format", kCheck, Group::Mode,
     [](CommandLine& line, const char* const*) { line.mode = RunMode::Check; }},
    {"--table", 0, "", "files of one kind side by side, a column per file", kTable, Group::Mode,
     [](CommandLine& line, const char* const*) { line.mode = RunMode::Table; }},
    {"--diff", 0, "", "only the rows where the files differ", kTable, Group::None,
     [](CommandLine& line, const char* const*) { line.options.diff = true; }, kNamesModes},
    // The shapes of a table; each asks for --table by itself.
    {"--patterns", 0, "", "the files grouped by how they differ (a --table)", kTable, Group::Shape,
     [](CommandLine& line, const char* const*) { AskTable(line, TableShape::Patterns); }},
    {"--counts", 0, "", "each differing value and how many files hold it", kTable, Group::Shape,
     [](CommandLine& line, const char* const*) { AskTable(line, TableShape::Counts); }},
    {"--long", 0, "", "a row per file and value, for queries (a --table)", kTable, Group::Shape,
     [](CommandLine& line, const char* const*) { AskTable(line, TableShape::Long); }},
    {"--per-file", 0, "", "a row per file, a column per value (a --table)", kTable, Group::Shape,
     [](CommandLine& line, const char* const*) { AskTable(line, TableShape::PerFile); }},
    {"--only", 1, "PATTERN", "only the settings, keys or fields PATTERN names", kTable | kGet, Group::None,
     [](CommandLine& line, const char* const* arguments) { line.options.only.push_back(arguments[0]); }, kRepeatable},
    {"--ignore", 1, "PATTERN", "leave out the settings, keys or fields it names", kTable | kGet, Group::None,
     [](CommandLine& line, const char* const* arguments) { line.options.ignore.push_back(arguments[0]); }, kRepeatable},
    {"--get", 1, "PATH", "print the value at PATH of each file (repeatable; * ?)", kGet, Group::Mode,
     [](CommandLine& line, const char* const* arguments) {
         line.mode = RunMode::Get;
         line.getPaths.push_back(arguments[0]);
     }, kRepeatable},
    {"--set", 2, "PATH VALUE", "give PATH the VALUE in each file (repeatable)", kSet, Group::Mode,
     [](CommandLine& line, const char* const* arguments) {
         line.mode = RunMode::Set;
         line.sets.push_back({arguments[0], arguments[1]});
     }, kRepeatable},
    {"--dry-run", 0, "", "show what would change and write nothing", kSet | kRestore, Group::None,
     [](CommandLine& line, const char* const*) { line.options.dryRun = true; }, kNamesModes},
    {"--no-backup", 0, "", "keep no NAME.bak of the original", kSet | kBuild, Group::None,
     [](CommandLine& line, const char* const*) { line.options.noBackup = true; }, kNamesModes},
    {"--to", 1, "TARGET", "a key table or profile for wc3270, c3270 or x3270", kConvert, Group::Mode,
     [](CommandLine& line, const char* const* arguments) {
         line.mode = RunMode::Convert;
         line.convertTarget = arguments[0];
     }},
    {"--code-page", 1, "NAME", "the PC code page of Char bindings", kConvert, Group::None,
     [](CommandLine& line, const char* const* arguments) { line.codePage = arguments[0]; }, kNamesModes},
    {"--zero-cells", 1, "WHAT", "all-zero cells: default, ignore or attn", kConvert, Group::None,
     [](CommandLine& line, const char* const* arguments) { line.zeroCells = arguments[0]; }, kNamesModes},
    {"--numbered-backups", 0, "", "an earlier NAME.bak becomes NAME.bak.~N~", kSet, Group::None,
     [](CommandLine& line, const char* const*) { line.options.numberedBackups = true; }, kNamesModes},
    {"--in-place", 0, "", "write into the file itself (keeps links)", kSet, Group::None,
     [](CommandLine& line, const char* const*) { line.options.inPlace = true; }, kNamesModes},
    {"--wait", 1, "SECONDS", "wait so long for another run (10)", kSet | kRestore | kBuild, Group::None,
     [](CommandLine& line, const char* const* arguments) {
         line.options.waitSeconds = ParseSeconds(arguments[0]);
     }, kNamesModes},
    {"--restore", 0, "", "swap each file with its NAME.bak (--dry-run shows)", kRestore, Group::Mode,
     [](CommandLine& line, const char* const*) { line.mode = RunMode::Restore; }},
    {"--build", 2, "JSON FILE", "write FILE as a listing's JSON describes it", kBuild, Group::Mode,
     [](CommandLine& line, const char* const* arguments) {
         line.mode = RunMode::Build;
         line.buildJson = arguments[0];
         line.buildTarget = arguments[1];
     }},
    {"--help", 0, "", "this text (also -h and /?)", kEveryMode, Group::None,
     [](CommandLine& line, const char* const*) { line.mode = RunMode::Help; }},
    {"--version", 0, "", "the tool's name and version", kEveryMode, Group::None,
     [](CommandLine& line, const char* const*) { line.mode = RunMode::Version; }},
};
constexpr int kOptionCount = static_cast<int>(std::size(kOptions));

// The modes of `mask` as a refusal names them: "--table or --get".
std::string ModesText(unsigned mask) {
    std::string text;
    int left = 0;
    for (const ModeRow& mode : kModes) left += (mask & ModeBit(mode.mode)) ? 1 : 0;
    for (const ModeRow& mode : kModes) {
        if (!(mask & ModeBit(mode.mode))) continue;
        if (!text.empty()) text += left == 1 ? " or " : ", ";
        text += mode.name;
        --left;
    }
    return text;
}

// The first refusal the options of a command line earn, or nothing: two
// options of one group, then each option used in a mode it does not go
// with, in the order of the table.
int RefuseCombination(std::FILE* out, const CommandLine& line, const bool (&used)[kOptionCount]) {
    const OptionRow* chosen[4] = {};
    for (int i = 0; i < kOptionCount; ++i) {
        if (!used[i] || kOptions[i].group == Group::None) continue;
        const OptionRow*& first = chosen[static_cast<int>(kOptions[i].group)];
        if (first) {
            // Two formats asked for: the refusal takes neither.
            return Refuse(out, OutputFormat::Text, "rareduzuver: %s and %s do not go together (see rareduzuver --help)\n",
                          first->name, kOptions[i].name);
        }
        first = &kOptions[i];
    }
    for (int i = 0; i < kOptionCount; ++i) {
        if (!used[i] || (kOptions[i].goesWith & ModeBit(line.mode))) continue;
        return Refuse(out, line.options.format, "rareduzuver: %s goes with %s (see rareduzuver --help)\n",
                      kOptions[i].name, ModesText(kOptions[i].goesWith).c_str());
    }
    return kStatusOk;
}

// The words of --kind: the extensions of the four kinds, in any letter case.
bool IsKindWord(const char* word) {
    for (const FileKindRow& kind : kFileKinds) {
        if (SameExtension(word, kind.extension)) return true;
    }
    return false;
}

bool IsHelpWord(const char* word) { return std::strcmp(word, "-h") == 0 || std::strcmp(word, "/?") == 0; }

// Whether `word` is one of the tool's options (or "--"): never taken as an
// option's PATH or VALUE, where it is far more likely a slip than a value.
bool IsOptionWord(const char* word) {
    if (IsHelpWord(word) || std::strcmp(word, "--") == 0) return true;
    for (const OptionRow& row : kOptions) {
        if (std::strcmp(word, row.name) == 0) return true;
    }
    return false;
}

}  // namespace

int ParseOptions(int argc, const char* const* argv, std::FILE* out, CommandLine& line) {
    bool used[kOptionCount] = {};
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
        if (used[row - kOptions] && !(row->traits & kRepeatable)) {
            return Refuse(out, line.options.format, "rareduzuver: %s is given twice (see rareduzuver --help)\n", word);
        }
        used[row - kOptions] = true;
        if (argc - at - 1 < row->argumentCount) {
            return Refuse(out, line.options.format, "rareduzuver: %s needs %s (see rareduzuver --help)\n", word,
                          row->argumentNames);
        }
        for (int i = 1; i <= row->argumentCount; ++i) {
            if (IsOptionWord(argv[at + i])) {
                return Refuse(out, line.options.format,
                              "rareduzuver: %s %s: %s is an option, not a value (see rareduzuver --help)\n", word,
                              row->argumentNames, argv[at + i]);
            }
        }
        row->apply(line, argv + at + 1);
        at += row->argumentCount;
    }
    line.names = argv + at;
    line.nameCount = argc - at;
    if (line.mode == RunMode::Version) return kStatusOk;
    if (line.options.waitSeconds < 0) {
        return Refuse(out, line.options.format, "rareduzuver: --wait takes a whole number of seconds from 0 to 86400\n");
    }
    if (line.kind && !IsKindWord(line.kind)) {
        return Refuse(out, line.options.format, "rareduzuver: --kind takes ses, key, bar or pad, not %s\n", line.kind);
    }
    if (line.follow && !line.options.recurse) {
        return Refuse(out, line.options.format, "rareduzuver: --follow goes with --recurse (see rareduzuver --help)\n");
    }
    return RefuseCombination(out, line, used);
}

int RefuseFileCount(const RunState& run, const CommandLine& line) {
    const ModeRow& mode = ModeOf(line.mode);
    if (line.nameCount >= FewestFiles(line) && (mode.most == kAnyCount || line.nameCount <= mode.most)) {
        return kStatusOk;
    }
    return RefuseRun(run, "%s", mode.countRefusal);
}

void PrintHelp(std::FILE* out) {
    PrintUsage(out);
    std::fputs("Options, before the file names (\"--\" ends them):\n\n", out);
    // An option's usage takes 26 columns; its meaning goes on below them
    // where it does not fit an 80-column console.
    constexpr std::size_t kMeaningAt = 26;
    constexpr std::size_t kWidth = 80;
    for (const OptionRow& row : kOptions) {
        char usage[64];
        std::snprintf(usage, sizeof usage, "%s%s%s", row.name, *row.argumentNames ? " " : "", row.argumentNames);
        std::string meaning = row.help;
        if (row.traits & kNamesModes) meaning = "with " + ModesText(row.goesWith) + ": " + meaning;
        const int printed = std::fprintf(out, "     %-20s ", usage);
        std::size_t column = printed > 0 ? static_cast<std::size_t>(printed) : kMeaningAt;
        for (std::size_t at = 0; at < meaning.size();) {
            std::size_t end = meaning.find(' ', at);
            if (end == std::string::npos) end = meaning.size();
            const std::size_t length = end - at;
            if (at > 0 && column + 1 + length > kWidth) {
                std::fprintf(out, "\n%*s", static_cast<int>(kMeaningAt), "");
                column = kMeaningAt;
            } else if (at > 0) {
                std::fputc(' ', out);
                ++column;
            }
            std::fwrite(meaning.data() + at, 1, length, out);
            column += length;
            at = end + 1;
        }
        std::fputc('\n', out);
    }
    std::fputs("\nExit status: 0 after a listing, a comparison or this text; 8 after an error;\n"
               "1 when --exit-code finds files that differ, or --check finds damage;\n"
               "9 when --set or --restore failed and could not undo all it changed.\n",
               out);
}
