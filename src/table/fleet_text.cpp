// --patterns and --counts as text. The patterns: a summary line, then each
// pattern, the largest first, with its file count, each of its differences
// from the baseline as the two-file comparison writes a difference (the
// baseline's value, " : ", the pattern's), and its files one to a line.
// The counts: for each row that differs, its values one to a line, each
// after the number of files that hold it, as `uniq -c` writes them.
// Values and names show control bytes as visible escapes.
#include <cstdio>
#include <string>

#include "output/visible_text.h"
#include "run/run_state.h"
#include "session/session_model.h"
#include "table/fleet_patterns.h"

namespace {

// What a kind's rows are called, one and many.
const char* RowWord(FileKind kind, int count) {
    switch (kind) {
        case FileKind::Session: return count == 1 ? "setting" : "settings";
        case FileKind::KeyTable: return count == 1 ? "key binding" : "key bindings";
        case FileKind::Toolbar:
        case FileKind::Keypad: return count == 1 ? "button field" : "button fields";
    }
    return "";
}

const char* FileWord(int count) { return count == 1 ? "file" : "files"; }

// A cell as the text shows it among values: an empty text as "(empty)",
// a row the file lacks as what it lacks.
std::string ShownValue(const Table& table, std::uint32_t number) {
    const TableCell& cell = table.pool[number];
    if (cell.form == TableCell::Form::Absent) {
        return table.kind->kind == FileKind::KeyTable ? "(no such key)" : "(no such button)";
    }
    if (cell.visible.length == 0) return "(empty)";
    return std::string(cell.visible.data, static_cast<std::size_t>(cell.visible.length));
}

void PrintFiles(const RunState& run, const FleetPatterns& patterns, const Pattern& pattern) {
    std::string lines;
    for (int file : pattern.files) lines.append("    ").append(VisibleName(patterns.Name(file))) += '\n';
    std::fwrite(lines.data(), 1, lines.size(), run.out);
}

// A session row's section header, above the first row of each section.
void PrintSection(const RunState& run, const Table& table, int row, int& section) {
    if (table.kind->kind != FileKind::Session || SettingSection(row) == section) return;
    section = SettingSection(row);
    std::fputs(SectionHeaders[section], run.out);
}

}  // namespace

void PrintPatternsText(const RunState& run, const Table& table, const FleetPatterns& patterns) {
    const FileKind kind = table.kind->kind;
    const int count = static_cast<int>(patterns.Patterns().size());
    std::fprintf(run.out, "\nPatterns of %d %s files against the baseline %s\n\n", patterns.FileCount(),
                 table.kind->extension, VisibleName(patterns.Name(0)).c_str());
    const int rows = static_cast<int>(patterns.Rows().size());
    std::fprintf(run.out, "%d %s, %d %s; %d %s from the baseline in %d %s.\n", patterns.FileCount(),
                 FileWord(patterns.FileCount()), count, count == 1 ? "pattern" : "patterns", patterns.DriftingFiles(),
                 patterns.DriftingFiles() == 1 ? "file differs" : "files differ", rows, RowWord(kind, rows));
    for (int number = 0; number < count; ++number) {
        const Pattern& pattern = patterns.Patterns()[static_cast<std::size_t>(number)];
        const int files = static_cast<int>(pattern.files.size());
        if (number == patterns.BaselineNumber()) {
            std::fprintf(run.out, "\nPattern %d: %d %s, the baseline's\n", number + 1, files, FileWord(files));
            PrintFiles(run, patterns, pattern);
            continue;
        }
        const int differences = static_cast<int>(pattern.differences.size());
        std::fprintf(run.out, "\nPattern %d: %d %s, %d %s %s (baseline : pattern)\n", number + 1, files,
                     FileWord(files), differences, RowWord(kind, differences), differences == 1 ? "differs" : "differ");
        for (int row : pattern.differences) {
            char name[64];
            FormatRowName(kind, row, name);
            std::fprintf(run.out, "    %-*s %s : %s\n", RowNameColumns(kind), name,
                         ShownValue(table, patterns.Baseline().Cell(row)).c_str(),
                         ShownValue(table, pattern.Cell(row)).c_str());
        }
        std::fprintf(run.out, "  %s:\n", FileWord(files));
        PrintFiles(run, patterns, pattern);
    }
}

void PrintCountsText(const RunState& run, const Table& table, const FleetPatterns& patterns) {
    const FileKind kind = table.kind->kind;
    const int rows = static_cast<int>(patterns.Rows().size());
    std::fprintf(run.out, "\nValues of %d %s files: %d %s %s from the baseline %s\n", patterns.FileCount(),
                 table.kind->extension, rows, RowWord(kind, rows), rows == 1 ? "differs" : "differ",
                 VisibleName(patterns.Name(0)).c_str());
    if (rows == 0) {
        std::fputs("\nFiles are identical\n", run.out);
        return;
    }
    // The counts stand right-aligned in the width of the largest.
    const int width = static_cast<int>(std::to_string(patterns.FileCount()).size());
    int section = -1;
    for (int at = 0; at < rows; ++at) {
        const int row = patterns.Rows()[static_cast<std::size_t>(at)];
        if (kind == FileKind::Session && SettingSection(row) != section) {
            PrintSection(run, table, row, section);
        } else {
            std::fputc('\n', run.out);
        }
        char name[64];
        FormatRowName(kind, row, name);
        std::fprintf(run.out, "%s\n", name);
        const std::uint32_t baseline = table.pool.Alike(patterns.Baseline().Cell(row));
        for (const ValueCount& value : patterns.Counts()[static_cast<std::size_t>(at)]) {
            std::fprintf(run.out, "    %*d  %s%s\n", width, value.files, ShownValue(table, value.cell).c_str(),
                         table.pool.Alike(value.cell) == baseline ? "  (the baseline's)" : "");
        }
    }
}
