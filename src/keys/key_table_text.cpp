// The text of the key table listing and comparison: every format they
// print. A row is "%3d  %-8s  %-8s  " (key number, key name, shift state)
// and one cell, or two cells apart by a blank in a comparison; a cell is
// "%-8s  %d  %d  %-24s": type name, I flag, R flag and the function text,
// padded but never cut.
#include <cstdio>
#include <cstring>

#include "keys/key_table_file.h"
#include "run/report_heading.h"
#include "run/run_state.h"

namespace {

// Rows are laid out by hand into one line and written with one call: a
// listing is 476 rows of seven fields, and formatting them with fprintf
// took 1.9 M instructions against 0.35 M for the whole listing of the
// office example, and 10% more wall time (paired runs).
class Row {
public:
    // %-Ns: the text, then blanks up to `width`; a longer text is not cut.
    void Put(const char* data, std::size_t length, std::size_t width = 0) {
        std::memcpy(at_, data, length);
        at_ += length;
        if (length < width) {
            std::memset(at_, ' ', width - length);
            at_ += width - length;
        }
    }
    void Padded(const char* text, std::size_t width) { Put(text, std::strlen(text), width); }
    // %3d for a key number (0 to 118).
    void KeyNumber(int key) {
        char digits[3] = {' ', ' ', static_cast<char>('0' + key % 10)};
        if (key >= 10) digits[1] = static_cast<char>('0' + key / 10 % 10);
        if (key >= 100) digits[0] = static_cast<char>('0' + key / 100);
        Put(digits, 3);
    }
    void Start(int key, int shift) {
        at_ = buffer_;
        KeyNumber(key);
        Put("  ", 2);
        Padded(KeyNames[key], 8);
        Put("  ", 2);
        Padded(ShiftNames[shift], 8);
        Put("  ", 2);
    }
    void Cell(const Binding& binding) {
        Padded(binding.TypeName(), 8);
        const char flags[] = {' ', ' ', static_cast<char>('0' + binding.cell.iFlag), ' ', ' ',
                              static_cast<char>('0' + binding.cell.rFlag), ' ', ' '};
        Put(flags, sizeof flags);
        const FunctionText& function = binding.function;
        std::size_t length = static_cast<std::size_t>(function.ShownLength());
        Put(function.text.data, static_cast<std::size_t>(function.text.length));
        Put(function.Suffix(), std::strlen(function.Suffix()));
        if (length < kKeyFunctionColumn) Put("", 0, kKeyFunctionColumn - length);
    }
    void End(std::FILE* out) {
        *at_++ = '\n';
        std::fwrite(buffer_, 1, static_cast<std::size_t>(at_ - buffer_), out);
    }

private:
    // Two cells whose function texts each run to the end of an image.
    static constexpr std::size_t kRoom = 2 * (static_cast<std::size_t>(kImageSize) + 64);
    static char buffer_[kRoom];
    char* at_ = buffer_;
};

char Row::buffer_[Row::kRoom];

}  // namespace

void PrintKeyTableHeadingText(const RunState& run) {
    if (run.compareMode) {
        PrintComparisonHeading(run, "KEY", run.firstName, run.secondName, true);
    } else {
        PrintListingHeading(run, "KEY", true);
    }
}

void PrintKeyTableListingText(const RunState& run, const KeyTable& table) {
    std::fprintf(run.out, "Num  Key Name  Shift     Type      I  R  Function\n");
    std::fprintf(run.out, "---  --------  --------  --------  -  -  -----------------------\n\n");
    Row row;
    for (int key = 0; key < table.keyCount; ++key) {
        for (int shift = 0; shift < kShiftStates; ++shift) {
            row.Start(key, shift);
            row.Cell(table.bindings[key][shift]);
            row.End(run.out);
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
    Row row;
    for (int index = 0; index < differences.count; ++index) {
        const KeyRow& at = differences.rows[index];
        row.Start(at.key, at.shift);
        row.Cell(first.bindings[at.key][at.shift]);
        row.Put(" ", 1);
        row.Cell(second.bindings[at.key][at.shift]);
        row.End(run.out);
    }
}
