// --get as CSV: the heading row "file" and the paths ("file,value" for one
// path), then one row per file.
#include "edit/get_rows.h"
#include "output/csv_writer.h"

void WriteGetCsv(const RunState& run, const GetRows& rows) {
    CsvWriter csv(run.out);
    csv.Field("file");
    if (rows.paths.size() == 1) {
        csv.Field("value");
    } else {
        for (const char* path : rows.paths) csv.Name(path);
    }
    csv.EndRow();
    for (const GetRow& row : rows.rows) {
        csv.Name(row.file);
        for (const std::string& value : row.values) csv.Field(value.data(), value.size());
        csv.EndRow();
    }
}
