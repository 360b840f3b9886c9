// --get as text. One path: one line per file, its name, a colon, a blank
// and the value. Several: a heading of "file" and the paths, a rule under
// it, then one line per file with its name and a value under each path,
// the columns two blanks apart; a file that could not be read gets its open
// message instead (after the columns). Control bytes in names and values are
// shown as visible escapes (output/visible_text.h).
#include <algorithm>
#include <cstdio>

#include "edit/get_rows.h"
#include "output/visible_text.h"

namespace {

constexpr int kGap = 2;  // blanks between two columns

// The screen columns `text` takes: a character each, a name or path being
// UTF-8 and a value single bytes of the files' encoding.
std::size_t ColumnsOf(const std::string& text, bool utf8) {
    if (!utf8) return text.size();
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size(); ++columns) {
        const std::size_t length =
            Utf8SequenceLength(reinterpret_cast<const unsigned char*>(text.data()) + at, text.size() - at);
        at += length ? length : 1;
    }
    return columns;
}

// One line of the columns, each cell padded to its column but the last
// that shows anything (a value a file lacks shows nothing).
void PrintLine(const RunState& run, const std::vector<std::string>& cells, const std::vector<std::size_t>& widths,
               const std::vector<std::size_t>& columns) {
    std::size_t shown = cells.size();
    while (shown > 1 && cells[shown - 1].empty()) --shown;
    std::string line;
    for (std::size_t i = 0; i < shown; ++i) {
        line += cells[i];
        if (i + 1 < shown) line.append(widths[i] - columns[i] + kGap, ' ');
    }
    std::fprintf(run.out, "%s\n", line.c_str());
}

}  // namespace

void PrintGetText(const RunState& run, const GetRows& rows) {
    if (OneGetValue(rows)) {
        for (const GetRow& row : rows.rows) {
            if (!row.error.empty()) {
                std::fputs(row.error.c_str(), run.out);
                continue;
            }
            std::string value;
            AppendVisibleText(value, row.values[0].data(), row.values[0].size());
            std::fprintf(run.out, "%s: %s\n", VisibleName(row.file).c_str(), value.c_str());
        }
        return;
    }
    // Every cell in its visible form, and the width of each column.
    const std::size_t count = rows.paths.size() + 1;
    std::vector<std::vector<std::string>> lines;
    std::vector<std::vector<std::size_t>> columns;
    std::vector<std::size_t> widths(count, 0);
    auto add = [&](std::vector<std::string> cells, std::vector<std::size_t> sizes) {
        for (std::size_t i = 0; i < count; ++i) widths[i] = std::max(widths[i], sizes[i]);
        lines.push_back(std::move(cells));
        columns.push_back(std::move(sizes));
    };
    std::vector<std::string> heading{"file"};
    for (const char* path : rows.paths) heading.push_back(VisibleName(path));
    std::vector<std::size_t> headingColumns;
    for (const std::string& cell : heading) headingColumns.push_back(ColumnsOf(cell, true));
    add(heading, headingColumns);
    for (const GetRow& row : rows.rows) {
        if (!row.error.empty()) continue;
        std::vector<std::string> cells{VisibleName(row.file)};
        std::vector<std::size_t> sizes{ColumnsOf(cells[0], true)};
        for (const std::string& value : row.values) {
            std::string shown;
            AppendVisibleText(shown, value.data(), value.size());
            sizes.push_back(ColumnsOf(shown, false));
            cells.push_back(std::move(shown));
        }
        add(std::move(cells), std::move(sizes));
    }
    PrintLine(run, lines[0], widths, columns[0]);
    std::vector<std::string> rule;
    for (std::size_t width : widths) rule.emplace_back(width, '-');
    PrintLine(run, rule, widths, widths);
    for (std::size_t i = 1; i < lines.size(); ++i) PrintLine(run, lines[i], widths, columns[i]);
    // The files that could not be read, after the columns.
    for (const GetRow& row : rows.rows) std::fputs(row.error.c_str(), run.out);
}
