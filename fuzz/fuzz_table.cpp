// The table of up to four files of one kind, from bytes in memory: bits
// 4-5 of the option byte choose the kind, bits 6-7 the number of files
// (two to four; the files split what remains evenly). Each table is
// written as CSV and as JSON, and so are its patterns, counts and sheets
// (--long, --per-file), and all must parse: every CSV row has the header's
// field count, every JSON document and every line of JSON Lines is well
// formed, and the patterns hold every file once.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "table/fleet_patterns.h"
#include "table/table.h"

namespace {

// Reads the whole of a temporary output back.
std::string Written(std::FILE* out) {
    std::string text(static_cast<std::size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    text.resize(std::fread(text.data(), 1, text.size(), out));
    return text;
}

// Counts the fields of every CSV row (RFC 4180: quoted fields with doubled
// quotes, rows ended by CR LF) and traps on a malformed document.
void CheckCsv(const std::string& csv) {
    if (csv.compare(0, 3, "\xEF\xBB\xBF") != 0) __builtin_trap();
    int header = -1, fields = 1;
    bool quoted = false;
    for (std::size_t i = 3; i < csv.size(); ++i) {
        char c = csv[i];
        if (quoted) {
            if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
                ++i;
            } else if (c == '"') {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            ++fields;
        } else if (c == '\r') {
            if (i + 1 >= csv.size() || csv[i + 1] != '\n') __builtin_trap();
            ++i;
            if (header < 0) header = fields;
            if (fields != header) __builtin_trap();
            fields = 1;
        } else if (c == '\n') {
            __builtin_trap();
        }
    }
    if (quoted || fields != 1) __builtin_trap();
}

// A JSON well-formedness check small enough to keep here: strings,
// numbers, literals, arrays and objects, nothing after the document.
struct JsonCheck {
    const std::string& s;
    std::size_t at = 0;
    void Space() { while (at < s.size() && (s[at] == ' ' || s[at] == '\n')) ++at; }
    bool Literal(const char* word) {
        std::size_t n = std::strlen(word);
        if (s.compare(at, n, word) != 0) return false;
        at += n;
        return true;
    }
    bool String() {
        if (at >= s.size() || s[at++] != '"') return false;
        while (at < s.size() && s[at] != '"') {
            unsigned char c = static_cast<unsigned char>(s[at]);
            if (c < 0x20) return false;
            if (c == '\\') ++at;
            ++at;
        }
        return at++ < s.size();
    }
    bool Value(int depth) {
        Space();
        if (at >= s.size() || depth > 32) return false;
        char c = s[at];
        if (c == '"') return String();
        if (c == '{' || c == '[') {
            ++at;
            Space();
            char close = c == '{' ? '}' : ']';
            if (at < s.size() && s[at] == close) return ++at, true;
            for (;;) {
                if (c == '{') {
                    Space();
                    if (!String()) return false;
                    Space();
                    if (at >= s.size() || s[at++] != ':') return false;
                }
                if (!Value(depth + 1)) return false;
                Space();
                if (at < s.size() && s[at] == ',') { ++at; continue; }
                return at < s.size() && s[at++] == close;
            }
        }
        if (Literal("true") || Literal("false") || Literal("null")) return true;
        std::size_t start = at;
        if (at < s.size() && s[at] == '-') ++at;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
        return at > start;
    }
};

void CheckJson(const std::string& json) {
    JsonCheck check{json};
    if (!check.Value(0)) __builtin_trap();
    check.Space();
    if (check.at != json.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char kVersions[4][21] = {"Tarnu Session V1.26 ", "Tarnu Keytable V1.26", "Tarnu Toolbar V1.26 ",
                                          "Tarnu KeyPad V1.26  "};
    FuzzRun fuzz(data, size, false, kVersions, 4);
    const FileKindRow& kind = kFileKinds[fuzz.versionChoice];
    const int fileCount = 2 + ((size > 0 ? data[0] : 0) >> 6) % 3;
    // The files: equal slices of the input's files part, which FuzzRun laid
    // into its first image.
    std::size_t listLength = size > 2 ? static_cast<std::size_t>(data[1] | data[2] << 8) : 0;
    std::size_t head = std::min<std::size_t>(size, 3);
    std::size_t filesSize = size - head - std::min(listLength, size - head);
    std::size_t slice = std::min<std::size_t>(filesSize, kImageSize) / static_cast<std::size_t>(fileCount);
    std::vector<std::vector<std::uint8_t>> files;
    for (int file = 0; file < fileCount; ++file) {
        std::vector<std::uint8_t> image(kImageSize, 0);
        std::size_t from = static_cast<std::size_t>(file) * slice;
        std::copy_n(fuzz.first.begin() + static_cast<std::ptrdiff_t>(from), slice, image.begin());
        if (size > 0 && (data[0] & 1)) std::memcpy(image.data(), kVersions[fuzz.versionChoice], 20);
        files.push_back(std::move(image));
    }
    const char* names[] = {"a,1", "b \"2\"", "c\xE9", "d"};
    for (OutputFormat format : {OutputFormat::Csv, OutputFormat::Json}) {
        for (bool diff : {false, true}) {
            RunState& run = fuzz.run;
            run.out = std::tmpfile();
            run.options.format = format;
            run.options.diff = diff;
            Table table;
            int status = StartTable(run, kind, table);
            for (int file = 0; file < fileCount && status == kStatusOk; ++file) {
                status = AddTableFile(run, table, names[file], FileImage{files[static_cast<std::size_t>(file)].data()});
            }
            if (status == kStatusOk) {
                std::vector<int> rows = ShownRows(run, table);
                if (format == OutputFormat::Csv) {
                    WriteTableCsv(run, table, rows);
                    CheckCsv(Written(run.out));
                } else {
                    WriteTableJson(run, table, rows);
                    CheckJson(Written(run.out));
                }
            } else if (format == OutputFormat::Json) {
                CheckJson(Written(run.out));
            }
            std::fclose(run.out);
        }
    }
    // The patterns and counts, no column kept; the sheets, each file with
    // its SHA-256.
    RunState& run = fuzz.run;
    run.options.diff = false;
    // Refusals are written here; each output below gets a file of its own.
    std::FILE* refusals = std::tmpfile();
    run.out = refusals;
    Table patternTable;
    FleetPatterns patterns;
    int status = StartTable(run, kind, patternTable);
    for (int file = 0; file < fileCount && status == kStatusOk; ++file) {
        status = AddTableFile(run, patternTable, names[file], FileImage{files[static_cast<std::size_t>(file)].data()},
                              &patterns, false);
    }
    if (status == kStatusOk) {
        patterns.Finish(patternTable);
        int held = 0;
        for (const Pattern& pattern : patterns.Patterns()) held += static_cast<int>(pattern.files.size());
        if (held != fileCount || patterns.Patterns().empty()) __builtin_trap();
        for (OutputFormat format : {OutputFormat::Csv, OutputFormat::Json}) {
            for (bool counts : {false, true}) {
                run.out = std::tmpfile();
                if (format == OutputFormat::Csv) {
                    counts ? WriteCountsCsv(run, patternTable, patterns) : WritePatternsCsv(run, patternTable, patterns);
                    CheckCsv(Written(run.out));
                } else {
                    counts ? WriteCountsJson(run, patternTable, patterns) : WritePatternsJson(run, patternTable, patterns);
                    CheckJson(Written(run.out));
                }
                std::fclose(run.out);
            }
        }
    }
    Table sheetTable;
    run.out = refusals;
    status = StartTable(run, kind, sheetTable);
    for (int file = 0; file < fileCount && status == kStatusOk; ++file) {
        const std::vector<std::uint8_t>& image = files[static_cast<std::size_t>(file)];
        Sha256 sha;
        sha.Add(image.data(), image.size());
        sheetTable.digests.push_back(sha.Finish());
        status = AddTableFile(run, sheetTable, names[file], FileImage{image.data()});
    }
    if (status == kStatusOk) {
        const std::vector<int> rows = ShownRows(run, sheetTable);
        for (TableShape shape : {TableShape::Long, TableShape::PerFile}) {
            for (OutputFormat format : {OutputFormat::Csv, OutputFormat::Json}) {
                run.out = std::tmpfile();
                run.options.shape = shape;
                run.options.format = format;
                WriteTableSheet(run, sheetTable, rows);
                const std::string written = Written(run.out);
                if (format == OutputFormat::Csv) {
                    CheckCsv(written);
                } else {
                    for (std::size_t start = 0, end; start < written.size(); start = end + 1) {
                        end = written.find('\n', start);
                        if (end == std::string::npos) __builtin_trap();
                        CheckJson(written.substr(start, end - start));
                    }
                }
                std::fclose(run.out);
            }
        }
    }
    std::fclose(refusals);
    return 0;
}
