// --patterns and --counts as CSV (RFC 4180, as every CSV of the tool).
// The patterns: a row per file, the largest pattern's files first, with the
// pattern's number, how many rows it differs from the baseline in (0: the
// baseline's own), the file's name and its value in each row where any
// pattern differs (headed by the row's path, as --get names it), so that a
// spreadsheet's filter on `pattern` shows which files share a drift. The
// counts: a row per row and value: the row's name, the value, how many
// files hold it, and whether it is the baseline's.
#include "output/csv_writer.h"
#include "run/run_state.h"
#include "table/fleet_patterns.h"

void WritePatternsCsv(const RunState& run, const Table& table, const FleetPatterns& patterns) {
    CsvWriter csv(run.out);
    const FileKind kind = table.kind->kind;
    csv.Field("pattern");
    csv.Field("differences");
    csv.Field("file");
    for (int row : patterns.Rows()) csv.Field(PathOfRow(kind, row).text);
    csv.EndRow();
    int number = 0;
    for (const Pattern& pattern : patterns.Patterns()) {
        ++number;
        for (int file : pattern.files) {
            csv.Number(number);
            csv.Number(static_cast<std::int64_t>(pattern.differences.size()));
            csv.Name(patterns.Name(file));
            for (int row : patterns.Rows()) csv.Field(table.pool[pattern.Cell(row)].shown);
            csv.EndRow();
        }
    }
}

void WriteCountsCsv(const RunState& run, const Table& table, const FleetPatterns& patterns) {
    CsvWriter csv(run.out);
    const FileKind kind = table.kind->kind;
    WriteRowHeaderCsv(csv, kind);
    csv.Field("value");
    csv.Field("files");
    csv.Field("baseline");
    csv.EndRow();
    for (std::size_t at = 0; at < patterns.Rows().size(); ++at) {
        const int row = patterns.Rows()[at];
        const std::uint32_t baseline = table.pool.Alike(patterns.Baseline().Cell(row));
        for (const ValueCount& value : patterns.Counts()[at]) {
            WriteRowNameCsv(csv, kind, row);
            csv.Field(table.pool[value.cell].shown);
            csv.Number(value.files);
            csv.Field(table.pool.Alike(value.cell) == baseline ? "yes" : "no");
            csv.EndRow();
        }
    }
}
