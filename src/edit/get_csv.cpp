// --get as CSV: the heading row "file" and the paths ("file,value" for one
// path), then one row per file; a file that could not be read has its open
// message, on one line, in its first value's cell.
#include "edit/get_rows.h"
#include "output/csv_writer.h"

#include <string>

void WriteGetCsv(const RunState& run, const GetRows& rows) {
    CsvWriter csv(run.out);
    csv.Field("file");
    if (OneGetValue(rows)) {
        csv.Field("value");
    } else {
        for (const char* path : rows.paths) csv.Name(path);
    }
    csv.EndRow();
    for (const GetRow& row : rows.rows) {
        csv.Name(row.file);
        if (!row.error.empty()) {
            // The open message on one line in the first value's cell.
            std::string message = row.error;
            while (!message.empty() && message.back() == '\n') message.pop_back();
            for (char& c : message) c = c == '\n' ? ' ' : c;
            csv.Name(message.c_str());
            for (std::size_t rest = 1; rest < row.values.size(); ++rest) csv.Field("", 0);
        } else {
            for (const std::string& value : row.values) csv.Field(value.data(), value.size());
        }
        csv.EndRow();
    }
}
