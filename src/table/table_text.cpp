// The table as text. When the names and every file's column fit in 80
// columns, one line per row with the files side by side under their names;
// otherwise one block per row: the row's name, then one line per file with
// its name and cell. Session rows stand under their sections' headers, as
// in the listing. Cells and names show control bytes as visible escapes
// (output/visible_text.h).
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "output/visible_text.h"
#include "run/run_state.h"
#include "session/session_model.h"
#include "table/table.h"

namespace {

constexpr int kScreenColumns = 80;
constexpr int kGap = 2;  // blanks between two columns

struct KindText {
    const char* heading;  // above the row names in the side-by-side layout
    const char* rule;     // under the heading, as wide as the row names
    int nameColumns;      // the width of a row's name
};

KindText TextOf(FileKind kind) {
    switch (kind) {
        case FileKind::Session:
            return {"Setting", "------------------------------", kLabelColumns};
        case FileKind::KeyTable:
            return {"Num  Key Name  Shift", "---  --------  --------", 23};
        case FileKind::Toolbar:
        case FileKind::Keypad:
            return {"Num Field", "--  ------", 10};
    }
    return {"", "", 0};
}

// The files' names in their visible form.
struct Scratch {
    std::vector<std::string> names;
};

// A session row's section header, above the first row of each section.
// Returns whether it printed one.
bool PrintSection(const RunState& run, const Table& table, int row, int& section) {
    if (table.kind->kind != FileKind::Session || SettingSection(row) == section) return false;
    section = SettingSection(row);
    std::fputs(SectionHeaders[section], run.out);
    return true;
}

void PrintRule(std::FILE* out, int width, const char* after) {
    for (int i = 0; i < width; ++i) std::fputc('-', out);
    std::fputs(after, out);
}

void PrintSideBySide(const RunState& run, const Table& table, const std::vector<int>& rows,
                     const std::vector<int>& widths, Scratch& scratch) {
    const KindText text = TextOf(table.kind->kind);
    const int last = table.FileCount() - 1;
    std::fprintf(run.out, "\n%-*s", text.nameColumns, text.heading);
    for (int file = 0; file <= last; ++file) {
        std::fprintf(run.out, "%*s%-*s", kGap, "", file == last ? 0 : widths[static_cast<std::size_t>(file)],
                     scratch.names[static_cast<std::size_t>(file)].c_str());
    }
    std::fputc('\n', run.out);
    std::fputs(text.rule, run.out);
    for (int file = 0; file <= last; ++file) {
        std::fprintf(run.out, "%*s", kGap, "");
        PrintRule(run.out, widths[static_cast<std::size_t>(file)], file == last ? "\n" : "");
    }
    if (table.kind->kind != FileKind::Session) std::fputc('\n', run.out);
    int section = -1;
    for (int row : rows) {
        PrintSection(run, table, row, section);
        char name[64];
        FormatRowName(table.kind->kind, row, name);
        std::fprintf(run.out, "%-*s", text.nameColumns, name);
        for (int file = 0; file <= last; ++file) {
            TextView cell = table.Cell(file, row).visible;
            int padding = file == last ? 0 : widths[static_cast<std::size_t>(file)] - cell.length;
            std::fprintf(run.out, "%*s%.*s%*s", kGap, "", cell.length, cell.data, padding, "");
        }
        std::fputc('\n', run.out);
    }
}

void PrintBlocks(const RunState& run, const Table& table, const std::vector<int>& rows, Scratch& scratch) {
    std::size_t nameWidth = 0;
    for (const std::string& name : scratch.names) nameWidth = std::max(nameWidth, name.size());
    // Each file's line starts with its name padded to the longest, made
    // once per file: a thousand files make hundreds of thousands of lines.
    std::string prefixes;
    std::vector<std::size_t> ends, nameEnds;
    for (const std::string& name : scratch.names) {
        prefixes.append("    ").append(name);
        nameEnds.push_back(prefixes.size());
        prefixes.append(nameWidth - name.size() + kGap, ' ');
        ends.push_back(prefixes.size());
    }
    constexpr std::size_t kChunk = 1 << 16;
    std::string lines;
    int section = -1;
    for (int row : rows) {
        std::fwrite(lines.data(), 1, lines.size(), run.out);
        lines.clear();
        if (!PrintSection(run, table, row, section)) std::fputc('\n', run.out);
        char name[64];
        FormatRowName(table.kind->kind, row, name);
        std::fprintf(run.out, "%s\n", name);
        std::size_t start = 0;
        for (int file = 0; file < table.FileCount(); ++file) {
            TextView cell = table.Cell(file, row).visible;
            std::size_t end = ends[static_cast<std::size_t>(file)];
            // An absent cell leaves no blanks behind the name.
            std::size_t stop = cell.length ? end : nameEnds[static_cast<std::size_t>(file)];
            // Lines are gathered and go out a chunk at a time.
            lines.append(prefixes, start, stop - start).append(cell.data, static_cast<std::size_t>(cell.length)) += '\n';
            start = end;
            if (lines.size() > kChunk) {
                std::fwrite(lines.data(), 1, lines.size(), run.out);
                lines.clear();
            }
        }
    }
    std::fwrite(lines.data(), 1, lines.size(), run.out);
}

}  // namespace

void FormatRowName(FileKind kind, int row, char (&text)[64]) {
    RowName name = NameRow(kind, row);
    if (kind == FileKind::Session) {
        std::snprintf(text, sizeof text, "%s:", name.second);
    } else if (kind == FileKind::KeyTable) {
        std::snprintf(text, sizeof text, "%3d  %-8s  %s", name.number, name.first, name.second);
    } else {
        std::snprintf(text, sizeof text, "%02d  %s", name.number, name.first);
    }
}

int RowNameColumns(FileKind kind) { return TextOf(kind).nameColumns; }

void PrintTableText(const RunState& run, const Table& table, const std::vector<int>& rows) {
    std::fprintf(run.out, "\nTable of %d %s files\n", table.FileCount(), table.kind->extension);
    if (run.options.diff && rows.empty()) {
        std::fputs("\nFiles are identical\n", run.out);
        return;
    }
    // Each file's column is as wide as its name or its widest shown cell.
    Scratch scratch;
    for (const TableColumn& column : table.columns) scratch.names.push_back(VisibleName(column.name));
    std::vector<int> widths(static_cast<std::size_t>(table.FileCount()));
    int total = TextOf(table.kind->kind).nameColumns;
    for (int file = 0; file < table.FileCount(); ++file) {
        int width = static_cast<int>(std::strlen(scratch.names[static_cast<std::size_t>(file)].c_str()));
        for (int row : rows) {
            int length = table.Cell(file, row).visible.length;
            if (length > width) width = length;
        }
        widths[static_cast<std::size_t>(file)] = width;
        total += kGap + width;
        if (total > kScreenColumns) break;  // blocks: no widths needed
    }
    if (total <= kScreenColumns) {
        PrintSideBySide(run, table, rows, widths, scratch);
    } else {
        PrintBlocks(run, table, rows, scratch);
    }
}
