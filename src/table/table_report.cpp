// The table report: the files loaded and checked before anything is
// printed (but the missing key.lst line, which every report of bindings
// prints first), the rows chosen, then the output in the asked format.
#include <cstdio>

#include "run/load_file.h"
#include "session/session_model.h"
#include "table/fleet_patterns.h"
#include "table/table.h"
#include "table/table_report.h"

namespace {

// Whether any chosen row differs among the files.
bool AnyRowDiffers(const Table& table) {
    for (int row = 0; row < table.rowCount; ++row) {
        if (table.Chosen(row) && !table.RowAlike(row)) return true;
    }
    return false;
}

// The files side by side, a column each: text, CSV or JSON.
int PrintColumns(const RunState& run, const char* const* names, int nameCount, Table& table) {
    if (int status = LoadTable(run, names, nameCount, table); status != kStatusOk) return status;
    std::vector<int> rows = ShownRows(run, table);
    switch (run.options.format) {
        case OutputFormat::Csv:
            WriteTableCsv(run, table, rows);
            break;
        case OutputFormat::Json:
            WriteTableJson(run, table, rows);
            break;
        case OutputFormat::Html:
        case OutputFormat::Text:
            PrintTableText(run, table, rows);
            break;
    }
    if (!run.options.exitCode) return kStatusOk;
    return (run.options.diff ? !rows.empty() : AnyRowDiffers(table)) ? kStatusDifferent : kStatusOk;
}

// The fleet page: its patterns, and the files side by side when they are
// few enough to fit across a sheet.
constexpr int kFewestForPatternsAlone = 13;

int PrintFleetPage(const RunState& run, const char* const* names, int nameCount, Table& table) {
    FleetPatterns patterns;
    const bool columns = nameCount < kFewestForPatternsAlone;
    if (int status = ReadFleet(run, names, nameCount, columns, false, &patterns, table); status != kStatusOk) {
        return status;
    }
    patterns.Finish(table);
    WriteFleetPage(run, table, patterns);
    return run.options.exitCode && patterns.Patterns().size() > 1 ? kStatusDifferent : kStatusOk;
}

int PrintPatterns(const RunState& run, const char* const* names, int nameCount, Table& table) {
    FleetPatterns patterns;
    if (int status = ReadPatterns(run, names, nameCount, table, patterns); status != kStatusOk) return status;
    const bool counts = run.options.shape == TableShape::Counts;
    switch (run.options.format) {
        case OutputFormat::Csv:
            counts ? WriteCountsCsv(run, table, patterns) : WritePatternsCsv(run, table, patterns);
            break;
        case OutputFormat::Json:
            counts ? WriteCountsJson(run, table, patterns) : WritePatternsJson(run, table, patterns);
            break;
        case OutputFormat::Html:
        case OutputFormat::Text:
            counts ? PrintCountsText(run, table, patterns) : PrintPatternsText(run, table, patterns);
            break;
    }
    return run.options.exitCode && patterns.Patterns().size() > 1 ? kStatusDifferent : kStatusOk;
}

// --long and --per-file: every file checked and its column kept, with its
// SHA-256, before the first row goes out.
int PrintSheet(const RunState& run, const char* const* names, int nameCount, Table& table) {
    if (int status = ReadFleet(run, names, nameCount, true, true, nullptr, table); status != kStatusOk) {
        return status;
    }
    std::vector<int> rows = ShownRows(run, table);
    WriteTableSheet(run, table, rows);
    return run.options.exitCode && AnyRowDiffers(table) ? kStatusDifferent : kStatusOk;
}

}  // namespace

int RefuseTableShape(const RunState& run) {
    const TableShape shape = run.options.shape;
    const bool sheet = shape == TableShape::Long || shape == TableShape::PerFile;
    if (sheet && run.options.format == OutputFormat::Html) {
        return RefuseRun(run, "rareduzuver: --long and --per-file write text, CSV or JSON, not a page "
                              "(see rareduzuver --help)\n");
    }
    if (shape == TableShape::PerFile && run.options.format == OutputFormat::Text) {
        return RefuseRun(run, "rareduzuver: --per-file writes CSV (--csv) or JSON Lines (--json) "
                              "(see rareduzuver --help)\n");
    }
    return kStatusOk;
}

int PrintTable(RunState& run, const char* const* names, int nameCount) {
    const TableShape shape = run.options.shape;
    const bool sheet = shape == TableShape::Long || shape == TableShape::PerFile;
    auto table = std::make_unique<Table>();
    int status;
    if (run.options.format == OutputFormat::Html) {
        status = PrintFleetPage(run, names, nameCount, *table);
    } else if (sheet) {
        status = PrintSheet(run, names, nameCount, *table);
    } else if (shape != TableShape::Columns) {
        status = PrintPatterns(run, names, nameCount, *table);
    } else {
        status = PrintColumns(run, names, nameCount, *table);
    }
    if (status == kStatusError || table->unreadable.empty()) return status;
    // The files that could not be read: after a text report, each its open
    // message (JSON documents name them in their member "unreadable"; CSV
    // and the page have no place for them, and say it by the status).
    if (run.options.format == OutputFormat::Text) {
        for (const Table::Unreadable& file : table->unreadable) std::fputs(file.message.c_str(), run.out);
    }
    return kStatusError;
}
