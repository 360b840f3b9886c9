// The table report: the files loaded and checked before anything is
// printed (but the missing key.lst line, which every report of bindings
// prints first), the rows chosen, then the output in the asked format.
#include <cstdio>

#include "binding/binding_cell.h"
#include "run/load_file.h"
#include "session/session_model.h"
#include "table/table.h"
#include "table/table_report.h"

RowName NameRow(FileKind kind, int row) {
    switch (kind) {
        case FileKind::Session:
            return {SettingSection(row), SectionNames[SettingSection(row)], SettingEntry(row).label};
        case FileKind::KeyTable:
            return {row / kShiftStates, KeyNames[row / kShiftStates], ShiftNames[row % kShiftStates]};
        case FileKind::Toolbar:
            return {row / kToolbarRowsPerButton, kToolbarFields[row % kToolbarRowsPerButton], nullptr};
        case FileKind::Keypad:
            return {row / kKeypadRowsPerButton, kKeypadFields[row % kKeypadRowsPerButton], nullptr};
    }
    return {0, "", nullptr};
}

TextView ShownText(const TableCell& cell, std::string& scratch) {
    switch (cell.form) {
        case TableCell::Form::Absent:
            return {"", 0};
        case TableCell::Form::Text:
            return cell.text;
        case TableCell::Form::Separator:
            return {"<Separator>", 11};
        case TableCell::Form::Number: {
            char number[16];
            std::snprintf(number, sizeof number, "%d", static_cast<int>(cell.number));
            scratch = number;
            break;
        }
        case TableCell::Form::Binding: {
            const Binding& binding = cell.binding;
            const char* type = binding.TypeName();
            if (*type) {
                scratch = type;
            } else {
                char unnamed[16];
                std::snprintf(unnamed, sizeof unnamed, "(type %d)", binding.cell.type);
                scratch = unnamed;
            }
            const FunctionText& function = binding.function;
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

std::vector<int> ShownRows(const RunState& run, const Table& table) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(table.rowCount));
    for (int row = 0; row < table.rowCount; ++row) {
        if (!run.options.diff || !table.RowAlike(row)) rows.push_back(row);
    }
    return rows;
}

int PrintTable(RunState& run, const char* const* names, int nameCount) {
    auto table = std::make_unique<Table>();
    if (int status = LoadTable(run, names, nameCount, *table); status != kStatusOk) return status;
    std::vector<int> rows = ShownRows(run, *table);
    switch (run.options.format) {
        case OutputFormat::Csv:
            WriteTableCsv(run, *table, rows);
            break;
        case OutputFormat::Json:
            WriteTableJson(run, *table, rows);
            break;
        case OutputFormat::Html:
            WriteTableHtml(run, *table, rows);
            break;
        case OutputFormat::Text:
            PrintTableText(run, *table, rows);
            break;
    }
    if (!run.options.exitCode) return kStatusOk;
    bool differs = run.options.diff ? !rows.empty() : false;
    for (int row = 0; !run.options.diff && row < table->rowCount && !differs; ++row) differs = !table->RowAlike(row);
    return differs ? kStatusDifferent : kStatusOk;
}
