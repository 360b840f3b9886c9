// The fleet page (--table --html): one printable page of many files of one
// kind, the first file the baseline, named on the page, and every cell that
// differs from it marked. When the files fit across a printed sheet: a row
// per setting, key or button field and a column per file. Otherwise a row
// per file holding only what differs from the baseline, so that a fleet of
// any size prints without cut columns; the browser repeats the table's
// heading on each printed sheet. On screen the headings stay in view
// (sticky); the page needs no script.
#include <cstdio>
#include <cstring>

#include "output/html_writer.h"
#include "run/run_state.h"
#include "session/session_model.h"
#include "table/table.h"

namespace {

constexpr char kFleetStyle[] =
    "table{border-collapse:separate;border-spacing:0;font-size:8pt}\n"
    "th,td{border:0.2mm solid #bbb;border-width:0 0.2mm 0.2mm 0;padding:0.4mm 1mm;text-align:left;"
    "vertical-align:top;overflow-wrap:anywhere}\n"
    "thead th{position:sticky;top:0;background:#e8e8e8;z-index:2}\n"
    "tbody th{position:sticky;left:0;background:#f6f6f6;font-weight:normal;white-space:nowrap;z-index:1}\n"
    "th.section{background:#ddd;font-weight:bold;left:auto}\n"
    "td.differs{background:#ffd27a;font-weight:bold;box-shadow:inset 0.8mm 0 0 #c25400}\n"
    "ul{margin:0;padding:0;list-style:none}\n"
    "li{margin:0 0 0.3mm 0;font-weight:normal}\n"
    "li del{color:#666}\n"
    "thead{display:table-header-group}\n"
    "tr{break-inside:avoid}\n";

// What fits across a printed sheet: the width of a landscape A4 or Letter
// page inside its margins, in millimetres, and the width a character of the
// page's type takes, with the room a column's padding and rule take.
constexpr double kSheetMillimetres = 255;
constexpr double kCharacterMillimetres = 1.5;
constexpr double kColumnMillimetres = 2.5;
constexpr int kWidestColumn = 28;  // characters; wider cells wrap

void Write(HtmlWriter& html, const char* text) { html.Markup(text); }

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
    Write(html, "<table class=\"columns\">\n<thead><tr><th>");
    html.Text(kind == FileKind::Session ? "Setting" : kind == FileKind::KeyTable ? "Key" : "Button");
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
            html.Text(table.Cell(file, row).shown);
            Write(html, "</td>");
        }
        Write(html, "</tr>\n");
    }
    Write(html, "</tbody>\n</table>\n");
}

void WriteFileRows(HtmlWriter& html, const Table& table, const std::vector<int>& rows) {
    Write(html, "<table class=\"files\">\n<thead><tr><th>File</th><th>What differs from the baseline "
                "(its own value struck through)</th></tr></thead>\n<tbody>\n");
    for (int file = 0; file < table.FileCount(); ++file) {
        Write(html, "<tr><th>");
        html.Text(table.columns[static_cast<std::size_t>(file)].name);
        if (file == 0) {
            Write(html, "</th><td>the baseline</td></tr>\n");
            continue;
        }
        Write(html, "</th>");
        bool any = false;
        for (int row : rows) {
            if (table.AlikeAsBaseline(file, row)) continue;
            Write(html, any ? "<li>" : "<td class=\"differs\"><ul><li>");
            any = true;
            WriteRowName(html, table.kind->kind, row);
            Write(html, ": <b>");
            html.Text(table.Cell(file, row).shown);
            Write(html, "</b> <del>");
            html.Text(table.Cell(0, row).shown);
            Write(html, "</del></li>");
        }
        Write(html, any ? "</ul></td></tr>\n" : "<td>as the baseline</td></tr>\n");
    }
    Write(html, "</tbody>\n</table>\n");
}

}  // namespace

void WriteTableHtml(const RunState& run, const Table& table, const std::vector<int>& rows) {
    HtmlWriter html(run.out);
    char title[64];
    std::snprintf(title, sizeof title, "Fleet of %d %s files", table.FileCount(), table.kind->extension);
    char pageTitle[72];
    std::snprintf(pageTitle, sizeof pageTitle, "%s: ", title);
    html.BeginPage(pageTitle, table.columns[0].name, kFleetStyle);
    Write(html, "<h1>");
    html.Text(title);
    Write(html, "</h1>\n<p class=\"about\">Baseline: <b>");
    html.Text(table.columns[0].name);
    Write(html, "</b>, the first file. Marked: what differs from it");
    if (run.options.diff) Write(html, "; only the rows where the files differ are shown");
    Write(html, ".</p>\n");
    if (rows.empty()) {
        Write(html, "<p>Files are identical</p>\n");
    } else if (ColumnsFit(table, rows)) {
        WriteColumns(html, table, rows);
    } else {
        WriteFileRows(html, table, rows);
    }
    html.EndPage();
}
