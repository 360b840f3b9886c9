// --get as JSON. One path: {"schema": 1, "path": PATH, "values": [{"file":
// NAME, "value": VALUE}, ...]}. Several: {"schema": 1, "paths": [PATH,
// ...], "values": [{"file": NAME, "values": [VALUE, ...]}, ...]}, each
// file's values in the order of the paths; a file that could not be read has
// {"file": NAME, "error": MESSAGE} instead. The files in command-line order.
#include "edit/get_rows.h"
#include "output/json_writer.h"
#include "run/report_json.h"

void WriteGetJson(const RunState& run, const GetRows& rows) {
    const bool one = OneGetValue(rows);
    JsonWriter json(run.out);
    json.BeginObject();
    WriteSchema(json, run);
    if (one) {
        json.Key("path");
        json.Text(rows.paths[0]);
    } else {
        json.Key("paths");
        json.BeginArray();
        for (const char* path : rows.paths) json.Text(path);
        json.EndArray();
    }
    json.Key("values");
    json.BeginArray();
    for (const GetRow& row : rows.rows) {
        json.BeginObject();
        json.Key("file");
        json.Name(row.file);
        if (!row.error.empty()) {
            json.Key("error");
            json.Name(row.error.c_str());
        } else if (one) {
            json.Key("value");
            json.Text(row.values[0].data(), row.values[0].size());
        } else {
            json.Key("values");
            json.BeginArray();
            for (std::size_t path = 0; path < row.values.size(); ++path) {
                if (row.Missing(path)) {
                    json.Null();
                } else {
                    json.Text(row.values[path].data(), row.values[path].size());
                }
            }
            json.EndArray();
        }
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    json.Finish();
}
