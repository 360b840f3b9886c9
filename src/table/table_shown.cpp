// The cells and rows of a table as its reports show them: read by the
// table as it is built (a cell's shown text is what rows compare) and by
// every output.
#include <cstdio>

#include "binding/binding_cell.h"
#include "table/table.h"

// Number and Binding cells build their text in scratch, so the returned view lasts only until
// scratch is next written; Absent, Text and Separator return views that never touch scratch, with
// Text pointing at the cell's own bytes.
TextView ShownText(const TableCell& cell, std::string& scratch) {
    switch (cell.form) {
        case TableCell::Form::Absent:
            return {"", 0};
        case TableCell::Form::Text:
            return cell.text;
        case TableCell::Form::Separator:
            return {"<Separator>", 11};
        case TableCell::Form::Number: {
            // Sixteen bytes hold any int in decimal, such as "-2147483648" with its terminator.
            char number[16];
            std::snprintf(number, sizeof number, "%d", static_cast<int>(cell.number));
            scratch = number;
            break;
        }
        case TableCell::Form::Binding: {
            const Binding& binding = cell.binding;
            const char* type = binding.TypeName();
            // A type without a name shows its number instead, e.g. type 9 as "(type 9)".
            if (*type) {
                scratch = type;
            } else {
                char unnamed[16];
                std::snprintf(unnamed, sizeof unnamed, "(type %d)", binding.cell.type);
                scratch = unnamed;
            }
            const FunctionText& function = binding.function;
            // The blank is added only before a function with shown text, so an empty one leaves no
            // trailing space.
            if (function.ShownLength() > 0) {
                scratch += ' ';
                function.AppendShown(scratch);
            }
            if (binding.cell.iFlag && binding.cell.rFlag) {
                scratch += " [I,R]";
            } else if (binding.cell.iFlag) {
                scratch += " [I]";
            } else if (binding.cell.rFlag) {
                scratch += " [R]";
            }
            break;
        }
    }
    return {scratch.data(), static_cast<int>(scratch.size())};
}

// Rows keep table order; under --diff a chosen row alike in every file is dropped.
std::vector<int> ShownRows(const RunState& run, const Table& table) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(table.rowCount));
    for (int row = 0; row < table.rowCount; ++row) {
        if (table.Chosen(row) && (!run.options.diff || !table.RowAlike(row))) rows.push_back(row);
    }
    return rows;
}
