// The fleet page (--table --html): one printable page of many files of one
// kind, built around their drift patterns, without script. First what made
// it (the tool's version, the folder, the time: SOURCE_DATE_EPOCH where it
// is set, so that a run can be repeated to the byte) and the summary: how
// many files, patterns and rows that differ. Then each row that differs
// with its values and how many files hold each, as small bars. Then a
// block per pattern, the largest first: its differences from the baseline
// (the baseline's value struck through, the pattern's marked) and its
// files, the first few named and all of them in a list that opens on
// screen and stays closed in print. So the printed sheets grow with the
// patterns, not with the files. When the files are few enough to fit
// across a sheet, the table of them side by side follows, every cell that
// differs from the first file's marked. No table is wider than the sheet:
// long values wrap.
//
// Bindings are marked by the two-file comparison's rules, and a cell of two
// zero bytes, which the emulator reads as its first Action function, shows
// as "unbound", a key or button a file lacks as "no such key" or "no such
// button", each in grey, not as a binding someone made.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "binding/binding_html.h"
#include "output/html_writer.h"
#include "platform/platform.h"
#include "run/run_state.h"
#include "session/session_model.h"
#include "table/fleet_patterns.h"

namespace {

constexpr char kFleetStyle[] =
    "h2{font-size:10pt;margin:4mm 0 1.5mm 0}\n"
    "h3{font-size:9pt;margin:0 0 1mm 0}\n"
    "table{border-collapse:separate;border-spacing:0;font-size:8pt}\n"
    "th,td{border:0.2mm solid #bbb;border-width:0 0.2mm 0.2mm 0;padding:0.4mm 1mm;text-align:left;"
    "vertical-align:top;overflow-wrap:anywhere}\n"
    "thead th{background:#e8e8e8}\n"
    "tbody th{background:#f6f6f6;font-weight:normal}\n"
    "table.columns thead th{position:sticky;top:0;z-index:2}\n"
    "table.columns tbody th{position:sticky;left:0;white-space:nowrap;z-index:1}\n"
    "th.section{background:#ddd;font-weight:bold;left:auto}\n"
    "td.differs{background:#ffd27a;font-weight:bold;box-shadow:inset 0.8mm 0 0 #c25400}\n"
    "table.summary th{font-weight:bold}\n"
    "table.summary td{text-align:right;min-width:14mm}\n"
    "table.counts,table.differences{width:100%;table-layout:fixed}\n"
    "table.counts td.n{text-align:right}\n"
    "td.bar span{display:block;height:2.6mm;margin-top:0.4mm;background:#6f8fbf}\n"
    "td.bar span.base{background:#9a9a9a}\n"
    "tr.more td{color:#555;font-style:italic}\n"
    "section.pattern{break-inside:avoid;border:0.3mm solid #999;border-radius:1mm;padding:1.5mm 2mm;"
    "margin:0 0 2mm 0}\n"
    "section.pattern.baseline{background:#f4f4f4}\n"
    "p.files{font-size:8pt;margin:1mm 0 0 0;overflow-wrap:anywhere}\n"
    "details{font-size:8pt;margin:0.5mm 0 0 0}\n"
    "details ul{columns:4;column-gap:4mm;margin:0.5mm 0 0 0;padding:0;list-style:none}\n"
    "details li{overflow-wrap:anywhere}\n"
    "del{color:#666}\n"
    ".quiet{color:#888;font-style:italic;font-weight:normal}\n"
    "thead{display:table-header-group}\n"
    "tr{break-inside:avoid}\n";

// What fits across a printed sheet: the width of a landscape A4 or Letter
// page inside its margins, in millimetres, and the width a character of the
// page's type takes, with the room a column's padding and rule take.
constexpr double kSheetMillimetres = 255;
constexpr double kCharacterMillimetres = 1.5;
constexpr double kColumnMillimetres = 2.5;
constexpr int kWidestColumn = 28;  // characters; wider cells wrap

// A pattern names its first files, and the counts of a row their most
// frequent values; the rest are counted.
constexpr int kFilesNamed = 6;
constexpr int kValuesShown = 10;

void Write(HtmlWriter& html, const char* text) { html.Markup(text); }

void WriteNumber(HtmlWriter& html, long long number) { std::fprintf(html.Out(), "%lld", number); }

// The row's name as the kind's listing words it.
void WriteRowName(HtmlWriter& html, FileKind kind, int row) {
    const RowName name = NameRow(kind, row);
    char number[16];
    switch (kind) {
        case FileKind::Session:
            html.Text(name.second);
            break;
        case FileKind::KeyTable:
            std::snprintf(number, sizeof number, "%d ", name.number);
            html.Text(number);
            html.Text(name.first);
            html.Text(" ");
            html.Text(name.second);
            break;
        case FileKind::Toolbar:
        case FileKind::Keypad:
            std::snprintf(number, sizeof number, "%02d ", name.number);
            html.Text(number);
            html.Text(name.first);
            break;
    }
}

void WriteQuiet(HtmlWriter& html, const char* text, const char* title = nullptr) {
    Write(html, title ? "<span class=\"quiet\" title=\"" : "<span class=\"quiet\">");
    if (title) {
        html.Text(title);
        Write(html, "\">");
    }
    html.Text(text);
    Write(html, "</span>");
}

// A cell as the page shows it: its text, but a binding nobody set and a row
// the file lacks say what they are; with `emptyShown` an empty text says so.
void WriteCell(HtmlWriter& html, const Table& table, std::uint32_t number, bool emptyShown) {
    const TableCell& cell = table.pool[number];
    if (cell.form == TableCell::Form::Absent) {
        WriteQuiet(html, table.kind->kind == FileKind::KeyTable ? "no such key" : "no such button");
        return;
    }
    if (cell.form == TableCell::Form::Binding) {
        BindingLabel label;
        LabelBinding(cell.binding, label);
        if (label.unbound) {
            std::string title("two zero bytes: nothing bound (the emulator reads them as ");
            title.append(cell.shown.data, static_cast<std::size_t>(cell.shown.length)).append(")");
            WriteQuiet(html, "unbound", title.c_str());
            return;
        }
    }
    if (cell.shown.length == 0 && emptyShown) {
        WriteQuiet(html, "empty");
        return;
    }
    html.Text(cell.shown);
}

const char* RowHeading(FileKind kind) {
    return kind == FileKind::Session ? "Setting" : kind == FileKind::KeyTable ? "Key" : "Button";
}

const char* RowWords(FileKind kind) {
    return kind == FileKind::Session ? "Settings" : kind == FileKind::KeyTable ? "Key bindings" : "Button fields";
}

int Narrower(int a, int b) { return a < b ? a : b; }

// Whether a column per file fits across the sheet.
bool ColumnsFit(const Table& table, const std::vector<int>& rows) {
    int nameWidth = 0;
    for (int row : rows) {
        const RowName name = NameRow(table.kind->kind, row);
        int width = static_cast<int>(std::strlen(name.first)) + (name.second ? static_cast<int>(std::strlen(name.second)) : 0) + 4;
        if (table.kind->kind == FileKind::Session) width = static_cast<int>(std::strlen(name.second));
        if (width > nameWidth) nameWidth = width;
    }
    double used = Narrower(nameWidth, kWidestColumn) * kCharacterMillimetres + kColumnMillimetres;
    for (int file = 0; file < table.FileCount(); ++file) {
        int width = static_cast<int>(std::strlen(table.columns[static_cast<std::size_t>(file)].name));
        for (int row : rows) {
            if (table.Cell(file, row).shown.length > width) width = table.Cell(file, row).shown.length;
        }
        used += Narrower(width, kWidestColumn) * kCharacterMillimetres + kColumnMillimetres;
        if (used > kSheetMillimetres) return false;
    }
    return true;
}

void WriteColumns(HtmlWriter& html, const Table& table, const std::vector<int>& rows) {
    const FileKind kind = table.kind->kind;
    Write(html, "<h2>The files side by side</h2>\n<table class=\"columns\">\n<thead><tr><th>");
    html.Text(RowHeading(kind));
    Write(html, "</th>");
    for (int file = 0; file < table.FileCount(); ++file) {
        Write(html, file == 0 ? "<th class=\"baseline\">" : "<th>");
        html.Text(table.columns[static_cast<std::size_t>(file)].name);
        Write(html, "</th>");
    }
    Write(html, "</tr></thead>\n<tbody>\n");
    int section = -1;
    for (int row : rows) {
        if (kind == FileKind::Session && SettingSection(row) != section) {
            section = SettingSection(row);
            std::fprintf(html.Out(), "<tr><th class=\"section\" colspan=\"%d\">", table.FileCount() + 1);
            html.Text(SectionNames[section]);
            Write(html, "</th></tr>\n");
        }
        Write(html, "<tr><th>");
        WriteRowName(html, kind, row);
        Write(html, "</th>");
        for (int file = 0; file < table.FileCount(); ++file) {
            Write(html, file > 0 && !table.AlikeAsBaseline(file, row) ? "<td class=\"differs\">" : "<td>");
            const TableColumn& column = table.columns[static_cast<std::size_t>(file)];
            WriteCell(html, table, row < column.rowCount ? column.cells[static_cast<std::size_t>(row)] : 0, false);
            Write(html, "</td>");
        }
        Write(html, "</tr>\n");
    }
    Write(html, "</tbody>\n</table>\n");
}

// The time the page stands for: SOURCE_DATE_EPOCH where it is set (a whole
// number of seconds), else now; as "2024-05-01 12:00 UTC", worked out here
// so that every system writes the same.
std::string PageTime() {
    long long seconds = static_cast<long long>(std::time(nullptr));
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        char* end = nullptr;
        long long given = std::strtoll(epoch, &end, 10);
        if (*end == '\0' && given >= 0) seconds = given;
    }
    long long days = seconds / 86400;
    const long long minutes = seconds % 86400 / 60;
    // Days since 1970-01-01 to a date of the Gregorian calendar.
    days += 719468;
    const long long era = days / 146097;
    const long long day = days - era * 146097;
    const long long year = (day - day / 1460 + day / 36524 - day / 146096) / 365;
    const long long ofYear = day - (365 * year + year / 4 - year / 100);
    const long long shifted = (5 * ofYear + 2) / 153;
    const long long date = ofYear - (153 * shifted + 2) / 5 + 1;
    const long long month = shifted < 10 ? shifted + 3 : shifted - 9;
    char text[96];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld UTC", year + era * 400 + (month <= 2),
                  month, date, minutes / 60, minutes % 60);
    return text;
}

void WriteAbout(HtmlWriter& html, const RunState& run, const Table& table, const FleetPatterns& patterns) {
    Write(html, "<p class=\"about\">Baseline: <b>");
    html.Text(patterns.Name(0));
    Write(html, "</b>, the first file. Made by rareduzuver " RAREDUZUVER_VERSION " in <b>");
    const std::string here(1, '.');
    std::string folder;
    html.Text(CanonicalFolder(here, folder) ? folder.c_str() : here.c_str());
    Write(html, "</b>, ");
    html.Text(PageTime().c_str());
    Write(html, ".");
    if (table.choice) {
        Write(html, " Compared: only what");
        for (const char* pattern : run.options.only) {
            Write(html, " <b>--only ");
            html.Text(pattern);
            Write(html, "</b>");
        }
        for (const char* pattern : run.options.ignore) {
            Write(html, " <b>--ignore ");
            html.Text(pattern);
            Write(html, "</b>");
        }
        Write(html, " leave.");
    }
    Write(html, "</p>\n");
}

void WriteSummary(HtmlWriter& html, const Table& table, const FleetPatterns& patterns) {
    auto line = [&html](const char* what, long long number) {
        Write(html, "<tr><th>");
        html.Text(what);
        Write(html, "</th><td>");
        WriteNumber(html, number);
        Write(html, "</td></tr>\n");
    };
    Write(html, "<table class=\"summary\">\n<tbody>\n");
    line("Files", patterns.FileCount());
    line("Patterns", static_cast<long long>(patterns.Patterns().size()));
    line("Files as the baseline", static_cast<long long>(patterns.Baseline().files.size()));
    line("Files that differ from it", patterns.DriftingFiles());
    std::string rows = RowWords(table.kind->kind);
    rows += " that differ";
    line(rows.c_str(), static_cast<long long>(patterns.Rows().size()));
    Write(html, "</tbody>\n</table>\n");
}

void WriteCounts(HtmlWriter& html, const Table& table, const FleetPatterns& patterns) {
    const FileKind kind = table.kind->kind;
    Write(html, "<h2>Values that differ, with how many files hold each</h2>\n<table class=\"counts\">\n"
                "<colgroup><col style=\"width:28%\"/><col style=\"width:40%\"/><col style=\"width:8%\"/>"
                "<col style=\"width:24%\"/></colgroup>\n<thead><tr><th>");
    html.Text(RowHeading(kind));
    Write(html, "</th><th>Value</th><th>Files</th><th></th></tr></thead>\n<tbody>\n");
    for (std::size_t at = 0; at < patterns.Rows().size(); ++at) {
        const int row = patterns.Rows()[at];
        const std::vector<ValueCount>& values = patterns.Counts()[at];
        const int shown = Narrower(static_cast<int>(values.size()), kValuesShown);
        const bool more = static_cast<int>(values.size()) > shown;
        const std::uint32_t baseline = table.pool.Alike(patterns.Baseline().Cell(row));
        for (int value = 0; value < shown; ++value) {
            const ValueCount& count = values[static_cast<std::size_t>(value)];
            const bool base = table.pool.Alike(count.cell) == baseline;
            Write(html, "<tr>");
            if (value == 0) {
                std::fprintf(html.Out(), "<th rowspan=\"%d\">", shown + (more ? 1 : 0));
                WriteRowName(html, kind, row);
                Write(html, "</th>");
            }
            Write(html, base ? "<td title=\"the baseline's value\"><b>" : "<td>");
            WriteCell(html, table, count.cell, true);
            Write(html, base ? "</b></td><td class=\"n\">" : "</td><td class=\"n\">");
            WriteNumber(html, count.files);
            std::fprintf(html.Out(), "</td><td class=\"bar\"><span%s style=\"width:%.1f%%\"></span></td></tr>\n",
                         base ? " class=\"base\"" : "", 100.0 * count.files / patterns.FileCount());
        }
        if (more) {
            int files = 0;
            for (std::size_t value = static_cast<std::size_t>(shown); value < values.size(); ++value) {
                files += values[value].files;
            }
            std::fprintf(html.Out(), "<tr class=\"more\"><td>%d other values</td><td class=\"n\">%d</td><td></td></tr>\n",
                         static_cast<int>(values.size()) - shown, files);
        }
    }
    Write(html, "</tbody>\n</table>\n");
}

void WritePatternFiles(HtmlWriter& html, const FleetPatterns& patterns, const Pattern& pattern) {
    const int count = static_cast<int>(pattern.files.size());
    const int named = Narrower(count, kFilesNamed);
    Write(html, "<p class=\"files\">");
    for (int at = 0; at < named; ++at) {
        if (at > 0) Write(html, ", ");
        html.Text(patterns.Name(pattern.files[static_cast<std::size_t>(at)]));
    }
    if (count > named) std::fprintf(html.Out(), " and %d more", count - named);
    Write(html, "</p>\n");
    if (count <= named) return;
    std::fprintf(html.Out(), "<details><summary>All %d files</summary><ul>", count);
    for (int file : pattern.files) {
        Write(html, "<li>");
        html.Text(patterns.Name(file));
        Write(html, "</li>");
    }
    Write(html, "</ul></details>\n");
}

void WritePatterns(HtmlWriter& html, const Table& table, const FleetPatterns& patterns) {
    const FileKind kind = table.kind->kind;
    Write(html, "<h2>Patterns: files alike in every compared row, the largest first</h2>\n");
    int number = 0;
    for (const Pattern& pattern : patterns.Patterns()) {
        ++number;
        const bool base = number - 1 == patterns.BaselineNumber();
        const long long files = static_cast<long long>(pattern.files.size());
        Write(html, base ? "<section class=\"pattern baseline\">\n<h3>" : "<section class=\"pattern\">\n<h3>");
        std::fprintf(html.Out(), "Pattern %d: %lld %s", number, files, files == 1 ? "file" : "files");
        if (base) {
            Write(html, ", the baseline&#39;s</h3>\n");
        } else {
            const long long rows = static_cast<long long>(pattern.differences.size());
            std::fprintf(html.Out(), ", %lld %s from the baseline</h3>\n", rows,
                         rows == 1 ? (kind == FileKind::Session ? "setting differs" : kind == FileKind::KeyTable ? "binding differs" : "field differs")
                                   : (kind == FileKind::Session ? "settings differ" : kind == FileKind::KeyTable ? "bindings differ" : "fields differ"));
            Write(html, "<table class=\"differences\">\n<colgroup><col style=\"width:28%\"/><col style=\"width:36%\"/>"
                        "<col style=\"width:36%\"/></colgroup>\n<thead><tr><th>");
            html.Text(RowHeading(kind));
            Write(html, "</th><th>Baseline</th><th>This pattern</th></tr></thead>\n<tbody>\n");
            for (int row : pattern.differences) {
                Write(html, "<tr><th>");
                WriteRowName(html, kind, row);
                Write(html, "</th><td><del>");
                WriteCell(html, table, patterns.Baseline().Cell(row), true);
                Write(html, "</del></td><td class=\"differs\">");
                WriteCell(html, table, pattern.Cell(row), true);
                Write(html, "</td></tr>\n");
            }
            Write(html, "</tbody>\n</table>\n");
        }
        WritePatternFiles(html, patterns, pattern);
        Write(html, "</section>\n");
    }
}

}  // namespace

void WriteFleetPage(const RunState& run, const Table& table, const FleetPatterns& patterns) {
    HtmlWriter html(run.out);
    char title[64];
    std::snprintf(title, sizeof title, "Fleet of %d %s files", patterns.FileCount(), table.kind->extension);
    char pageTitle[72];
    std::snprintf(pageTitle, sizeof pageTitle, "%s: ", title);
    html.BeginPage(pageTitle, patterns.Name(0), kFleetStyle);
    Write(html, "<h1>");
    html.Text(title);
    Write(html, "</h1>\n");
    WriteAbout(html, run, table, patterns);
    WriteSummary(html, table, patterns);
    if (patterns.Rows().empty()) {
        Write(html, "<p>Files are identical</p>\n");
    } else {
        WriteCounts(html, table, patterns);
        WritePatterns(html, table, patterns);
    }
    // The files side by side, when their columns were kept and fit.
    if (!table.columns.empty() && table.columns[0].cells) {
        const std::vector<int> rows = ShownRows(run, table);
        if (!rows.empty() && ColumnsFit(table, rows)) WriteColumns(html, table, rows);
    }
    html.EndPage();
}
