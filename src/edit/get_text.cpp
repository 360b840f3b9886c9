// --get as text: one line per file, its name, a colon, a blank and the value.
#include <cstdio>

#include "edit/get_rows.h"

void PrintGetText(const RunState& run, const GetRows& rows) {
    for (const GetRow& row : rows.rows) {
        std::fprintf(run.out, "%s: %.*s\n", row.file, static_cast<int>(row.value.size()), row.value.data());
    }
}
