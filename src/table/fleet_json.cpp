// --patterns and --counts as one JSON document each (schema 1):
//   {"schema", "kind", "baseline", "fileCount", "patternCount",
//    "driftingFiles", ["functionList"], "patterns": [{"pattern", "baseline",
//    "fileCount", "differences": [{ROW NAME, "baselineValue", "value"}],
//    "files"}]}
//   {"schema", "kind", "baseline", "fileCount", ["functionList"], "rows":
//    [{ROW NAME, "values": [{"value", "files", "baseline"}]}]}
// A row is named as the table's JSON names it; a value is the table's cell
// text, null where a file lacks the row.
#include "output/json_writer.h"
#include "run/report_json.h"
#include "run/run_state.h"
#include "table/fleet_patterns.h"

namespace {

// A row a file lacks reaches here as cell 0, the pool's absent cell, and is written as null; every
// other cell is written as its one-line shown text.
void WriteValue(JsonWriter& json, const Table& table, std::uint32_t number) {
    const TableCell& cell = table.pool[number];
    if (cell.form == TableCell::Form::Absent) {
        json.Null();
    } else {
        json.Text(cell.shown);
    }
}

// Opens the top-level object and writes the members both documents share. The caller adds its own
// members, then must close the object and call Finish. The baseline is named from file 0, the
// first file taken.
void BeginDocument(JsonWriter& json, const RunState& run, const Table& table, const FleetPatterns& patterns) {
    json.BeginObject();
    WriteSchema(json, run);
    json.Key("kind");
    json.Text(table.kind->jsonKind);
    json.Key("baseline");
    json.Name(patterns.Name(0));
    json.Key("fileCount");
    json.Number(patterns.FileCount());
    WriteUnreadableJson(json, table);
    if (table.kind->needsFunctionList) WriteFunctionListJson(json, table.functions);
}

}  // namespace

void WritePatternsJson(const RunState& run, const Table& table, const FleetPatterns& patterns) {
    JsonWriter json(run.out);
    BeginDocument(json, run, table, patterns);
    json.Key("patternCount");
    json.Number(static_cast<std::int64_t>(patterns.Patterns().size()));
    json.Key("driftingFiles");
    // This is the file count less the baseline pattern's files: with 10 files and 7 in the
    // baseline's pattern, it writes 3.
    json.Number(patterns.DriftingFiles());
    json.Key("patterns");
    json.BeginArray();
    // The 0-based position in Patterns() is written as a 1-based pattern number. It is also
    // compared with BaselineNumber(), which is an index into the same order.
    int number = 0;
    for (const Pattern& pattern : patterns.Patterns()) {
        json.BeginObject();
        json.Key("pattern");
        json.Number(number + 1);
        json.Key("baseline");
        json.Bool(number == patterns.BaselineNumber());
        json.Key("fileCount");
        json.Number(static_cast<std::int64_t>(pattern.files.size()));
        json.Key("differences");
        json.BeginArray();
        // This list holds only chosen rows whose Alike number differs from the baseline's, so the
        // baseline pattern's list is empty.
        for (int row : pattern.differences) {
            json.BeginObject();
            WriteRowNameJson(json, table.kind->kind, row);
            json.Key("baselineValue");
            // Cell returns 0 past a pattern's kept cells, so a row the baseline lacks is written
            // as null.
            WriteValue(json, table, patterns.Baseline().Cell(row));
            json.Key("value");
            WriteValue(json, table, pattern.Cell(row));
            json.EndObject();
        }
        json.EndArray();
        json.Key("files");
        json.BeginArray();
        for (int file : pattern.files) json.Name(patterns.Name(file));
        json.EndArray();
        json.EndObject();
        ++number;
    }
    json.EndArray();
    json.EndObject();
    json.Finish();
}

void WriteCountsJson(const RunState& run, const Table& table, const FleetPatterns& patterns) {
    JsonWriter json(run.out);
    BeginDocument(json, run, table, patterns);
    json.Key("rows");
    json.BeginArray();
    // Rows() and Counts() run in parallel: Counts()[at] holds the values of Rows()[at].
    for (std::size_t at = 0; at < patterns.Rows().size(); ++at) {
        const int row = patterns.Rows()[at];
        // Values are matched by Alike number and not by cell number, because distinct cells can
        // look alike.
        const std::uint32_t baseline = table.pool.Alike(patterns.Baseline().Cell(row));
        json.BeginObject();
        WriteRowNameJson(json, table.kind->kind, row);
        json.Key("values");
        json.BeginArray();
        for (const ValueCount& value : patterns.Counts()[at]) {
            json.BeginObject();
            json.Key("value");
            WriteValue(json, table, value.cell);
            json.Key("files");
            json.Number(value.files);
            json.Key("baseline");
            // Counts merge values by Alike number, and the baseline's pattern contributes to them,
            // so exactly one value of each row is marked true.
            json.Bool(table.pool.Alike(value.cell) == baseline);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    json.Finish();
}
