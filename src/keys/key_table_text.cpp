// The text of the key table listing and comparison: every format they
// print. A row shows the key, its shift state and one cell,
// "%-8s  %d  %d  %-24s": type name, I flag, R flag and the function text,
// padded but never cut.
#include <cstdio>

#include "app/run_state.h"
#include "keys/key_table_file.h"

namespace {

// One cell; `end` follows it (a line end, or the blank between two cells).
void PrintCell(std::FILE* out, const Binding& binding, const char* end) {
    const FunctionText& function = binding.function;
    int padding = kKeyFunctionColumn - function.ShownLength();
    std::fprintf(out, "%-8s  %d  %d  %.*s%s%*s%s", binding.TypeName(), binding.cell.iFlag, binding.cell.rFlag,
                 function.text.length, function.text.data, function.macro ? ".mac" : "",
                 padding > 0 ? padding : 0, "", end);
}

void PrintRowStart(std::FILE* out, int key, int shift) {
    std::fprintf(out, "%3d  %-8s  %-8s  ", key, KeyNames[key], ShiftNames[shift]);
}

}  // namespace

void PrintKeyTableHeadingText(const RunState& run) {
    if (run.compareMode) {
        std::fprintf(run.out, "\nComparing KEY files %s : %s\n\n", run.firstName, run.secondName);
    } else if (!run.options.textconv) {
        std::fprintf(run.out, "\nFormat of KEY file %s\n\n", run.firstName);
    }
}

void PrintKeyTableListingText(const RunState& run, const KeyTable& table) {
    std::fprintf(run.out, "Num  Key Name  Shift     Type      I  R  Function\n");
    std::fprintf(run.out, "---  --------  --------  --------  -  -  -----------------------\n\n");
    for (int key = 0; key < table.keyCount; ++key) {
        for (int shift = 0; shift < kShiftStates; ++shift) {
            PrintRowStart(run.out, key, shift);
            PrintCell(run.out, table.bindings[key][shift], "\n");
        }
        std::fprintf(run.out, "\n");
    }
}

void PrintKeyTableComparisonText(const RunState& run, const KeyTable& first, const KeyTable& second,
                                 const KeyTableDifferences& differences) {
    if (differences.count == 0) {
        std::fprintf(run.out, "Files are identical\n");
        return;
    }
    std::fprintf(run.out,
                 "Num  Key Name  Shift     Type      I  R  Function                 Type      I  R  Function\n");
    std::fprintf(run.out, "---  --------  --------  --------  -  -  -----------------------  --------  -  -  "
                          "------------------------\n\n");
    for (int row = 0; row < differences.count; ++row) {
        const KeyRow& at = differences.rows[row];
        PrintRowStart(run.out, at.key, at.shift);
        PrintCell(run.out, first.bindings[at.key][at.shift], " ");
        PrintCell(run.out, second.bindings[at.key][at.shift], "\n");
    }
}
