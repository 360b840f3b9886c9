// The table as CSV: a header row of the columns that name a row and the
// file names, then one row per shown table row, one field per file (empty
// where a file lacks the row).
#include "output/csv_writer.h"
#include "run/run_state.h"
#include "table/table.h"

void WriteRowHeaderCsv(CsvWriter& csv, FileKind kind) {
    switch (kind) {
        case FileKind::Session:
            csv.Field("section");
            csv.Field("setting");
            break;
        case FileKind::KeyTable:
            csv.Field("number");
            csv.Field("key");
            csv.Field("shift");
            break;
        case FileKind::Toolbar:
        case FileKind::Keypad:
            csv.Field("button");
            csv.Field("field");
            break;
    }
}

void WriteRowNameCsv(CsvWriter& csv, FileKind kind, int row) {
    RowName name = NameRow(kind, row);
    if (kind != FileKind::Session) csv.Number(name.number);
    csv.Field(name.first);
    if (name.second) csv.Field(name.second);
}

void WriteTableCsv(const RunState& run, const Table& table, const std::vector<int>& rows) {
    CsvWriter csv(run.out);
    const FileKind kind = table.kind->kind;
    WriteRowHeaderCsv(csv, kind);
    for (const TableColumn& column : table.columns) csv.Name(column.name);
    csv.EndRow();

    for (int row : rows) {
        WriteRowNameCsv(csv, kind, row);
        for (int file = 0; file < table.FileCount(); ++file) csv.Field(table.Cell(file, row).shown);
        csv.EndRow();
    }
}
