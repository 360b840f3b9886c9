// --get as CSV: the heading row "file,value", then one row per file.
#include "edit/get_rows.h"
#include "output/csv_writer.h"

void WriteGetCsv(const RunState& run, const GetRows& rows) {
    CsvWriter csv(run.out);
    csv.Field("file");
    csv.Field("value");
    csv.EndRow();
    for (const GetRow& row : rows.rows) {
        csv.Name(row.file);
        csv.Field(row.value.data(), row.value.size());
        csv.EndRow();
    }
}
