// --get as text: one line per file, its name, a colon, a blank and the
// value, control bytes in both shown as visible escapes
// (output/visible_text.h).
#include <cstdio>

#include "edit/get_rows.h"
#include "output/visible_text.h"

void PrintGetText(const RunState& run, const GetRows& rows) {
    for (const GetRow& row : rows.rows) {
        std::string value;
        AppendVisibleText(value, row.value.data(), row.value.size());
        std::fprintf(run.out, "%s: %s\n", VisibleName(row.file).c_str(), value.c_str());
    }
}
