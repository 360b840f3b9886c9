// --get as JSON: {"schema": 1, "path": PATH, "values": [{"file": NAME,
// "value": VALUE}, ...]}, the files in command-line order.
#include "edit/get_rows.h"
#include "output/json_writer.h"

void WriteGetJson(const RunState& run, const GetRows& rows) {
    JsonWriter json(run.out);
    json.BeginObject();
    json.Key("schema");
    json.Number(1);
    json.Key("path");
    json.Text(rows.path);
    json.Key("values");
    json.BeginArray();
    for (const GetRow& row : rows.rows) {
        json.BeginObject();
        json.Key("file");
        json.Name(row.file);
        json.Key("value");
        json.Text(row.value.data(), row.value.size());
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    json.Finish();
}
