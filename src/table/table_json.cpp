// The table as one JSON document: the files, then the shown rows, each
// named as the kind's listing names it, with "alike" and one cell per
// file (the shown text, or null where a file lacks the row).
#include "output/json_writer.h"
#include "run/report_json.h"
#include "run/run_state.h"
#include "table/table.h"

// Writes a row's naming keys into the row object the caller has open: Session rows get "section"
// and "label", KeyTable rows "number", "name" and "shift", and Toolbar or Keypad rows only
// "button" and "field", since their second name part is not written.
void WriteRowNameJson(JsonWriter& json, FileKind kind, int row) {
    RowName name = NameRow(kind, row);
    switch (kind) {
        case FileKind::Session:
            json.Key("section");
            json.Text(name.first);
            json.Key("label");
            json.Text(name.second);
            break;
        case FileKind::KeyTable:
            json.Key("number");
            json.Number(name.number);
            json.Key("name");
            json.Text(name.first);
            json.Key("shift");
            json.Text(name.second);
            break;
        case FileKind::Toolbar:
        case FileKind::Keypad:
            json.Key("button");
            json.Number(name.number);
            json.Key("field");
            json.Text(name.first);
            break;
    }
}

// The "unreadable" key is left out entirely when every file was read, rather than written as an
// empty array.
void WriteUnreadableJson(JsonWriter& json, const Table& table) {
    if (table.unreadable.empty()) return;
    json.Key("unreadable");
    json.BeginArray();
    for (const Table::Unreadable& file : table.unreadable) {
        json.BeginObject();
        json.Key("file");
        json.Name(file.name);
        json.Key("error");
        json.Name(file.message.c_str());
        json.EndObject();
    }
    json.EndArray();
}

// Writes and finishes the whole document itself. `rows` limits only the "rows" array; "files"
// lists every column and "identical" is worked out over all rows.
void WriteTableJson(const RunState& run, const Table& table, const std::vector<int>& rows) {
    JsonWriter json(run.out);
    json.BeginObject();
    WriteSchema(json, run);
    json.Key("kind");
    json.Text(table.kind->jsonKind);
    json.Key("files");
    json.BeginArray();
    for (const TableColumn& column : table.columns) json.Name(column.name);
    json.EndArray();
    WriteUnreadableJson(json, table);
    const FileKind kind = table.kind->kind;
    if (KindRow(kind).needsFunctionList) WriteFunctionListJson(json, table.functions);
    json.Key("diff");
    json.Bool(run.options.diff);
    bool identical = true;
    // Rows that are not chosen count as alike, and the loop stops at the first chosen row that
    // differs. For example, if row 4 differs but is not chosen and all the others are alike,
    // "identical" stays true.
    for (int row = 0; row < table.rowCount && identical; ++row) identical = !table.Chosen(row) || table.RowAlike(row);
    json.Key("identical");
    json.Bool(identical);

    json.Key("rows");
    json.BeginArray();
    for (int row : rows) {
        json.BeginObject();
        WriteRowNameJson(json, kind, row);
        json.Key("alike");
        // "alike" is written for every listed row, whatever "diff" is set to.
        json.Bool(table.RowAlike(row));
        json.Key("cells");
        json.BeginArray();
        for (int file = 0; file < table.FileCount(); ++file) {
            const TableCell& cell = table.Cell(file, row);
            // A file lacking the row gives null, so it can be told apart from a present cell whose
            // shown text is empty.
            if (cell.form == TableCell::Form::Absent) {
                json.Null();
            } else {
                json.Text(cell.shown);
            }
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    json.Finish();
}
