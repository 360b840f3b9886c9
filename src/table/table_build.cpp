// Loading the files of a table: every name's kind first, then each file in
// turn loaded, checked, decoded into its column and released.
#include <cstring>

#include "output/visible_text.h"
#include "kinds/file_kinds.h"
#include "run/load_file.h"
#include "table/table.h"

namespace {

// Checks the version of one loaded file and decodes it, a value per row,
// into the table's `decoded`.
int DecodeColumn(const RunState& run, Table& table, FileImage image, TableColumn& column) {
    const int known = KnownVersion(table.kind->kind, image);
    if (!known) return RefuseRun(run, "%s for %s\n", VersionRefusal(table.kind->kind), column.name);
    table.decoder->Decode(table.functions, image, known, table.decoded);
    column.rowCount = static_cast<int>(table.decoded.size());
    return kStatusOk;
}

}  // namespace

int LoadTable(const RunState& run, const char* const* names, int nameCount, Table& table) {
    return ReadFleet(run, names, nameCount, true, false, nullptr, table);
}

int ReadFleet(const RunState& run, const char* const* names, int nameCount, bool keepColumns, bool digests,
              FleetFiles* files, Table& table) {
    table.kind = FileKindOf(names[0]);
    if (!table.kind) return RefuseRun(run, "This function can only format SES, KEY, BAR, and PAD files\n");
    for (int file = 1; file < nameCount; ++file) {
        if (FileKindOf(names[file]) != table.kind) {
            return RefuseRun(run, "rareduzuver: --table takes files of one kind: %s and %s differ\n", names[0],
                             names[file]);
        }
    }

    if (int status = StartTable(run, *table.kind, table); status != kStatusOk) return status;
    table.columns.reserve(static_cast<std::size_t>(nameCount));
    if (digests) table.digests.reserve(static_cast<std::size_t>(nameCount));
    // One block serves every file: after each, the bytes it filled are
    // zeroed again, so the next reads as zeros past its end.
    OwnedBlock block;
    Sha256 sha;
    // A file that cannot be opened or read is named by the text and JSON of
    // the columns, patterns and counts, and the others go on; CSV, the
    // sheets and the page have no place to name it, and refuse the run.
    const bool goOn = !digests && (run.options.format == OutputFormat::Text || run.options.format == OutputFormat::Json);
    for (int file = 0; file < nameCount; ++file) {
        std::uint32_t got = 0;
        LoadFailure failure = LoadFileImage(names[file], block, &got, nullptr, digests ? &sha : nullptr);
        if (failure == LoadFailure::Memory || (failure != LoadFailure::None && !goOn)) {
            return RefuseWithSystemError(run, names[file], failure);
        }
        if (failure != LoadFailure::None) {
            // Named in the output; the other files go on.
            const int code = LoadFailureCode(failure);
            table.unreadable.push_back({names[file], std::string("Error opening file ") + names[file] + "\nrc=" +
                                                         std::to_string(code) + " msg=" + SystemErrorText(code)});
            if (block) std::memset(block.get(), 0, got);
            continue;
        }
        if (digests) table.digests.push_back(sha.Finish());
        if (int status = AddTableFile(run, table, names[file], FileImage{block.get()}, files, keepColumns);
            status != kStatusOk) {
            return status;
        }
        std::memset(block.get(), 0, got);
    }
    if (table.columns.empty() && !table.unreadable.empty()) {
        std::string messages;
        for (const Table::Unreadable& file : table.unreadable) messages += file.message;
        return RefuseRun(run, "%s", messages.c_str());
    }
    return kStatusOk;
}

int StartTable(const RunState& run, const FileKindRow& kind, Table& table) {
    table.kind = &kind;
    const RunOptions& options = run.options;
    if (!options.only.empty() || !options.ignore.empty()) {
        table.choice = std::make_unique<RowChoice>(kind.kind, options.only, options.ignore);
        const char* option = nullptr;
        if (const char* pattern = table.choice->Unmatched(&option)) {
            return RefuseRun(run, "rareduzuver: %s %s matches nothing in %s files\n", option, pattern, kind.extension);
        }
    }
    if (kind.needsFunctionList) {
        if (int status = LoadReportFunctionList(run, table.functions); status != kStatusOk) return status;
    }
    table.decoder = kind.rowDecoder();
    return kStatusOk;
}

int AddTableFile(const RunState& run, Table& table, const char* name, FileImage image, FleetFiles* files,
                 bool keepColumn) {
    table.columns.emplace_back();
    TableColumn& column = table.columns.back();
    column.name = name;
    if (int status = DecodeColumn(run, table, image, column); status != kStatusOk) return status;
    if (column.rowCount > table.rowCount) table.rowCount = column.rowCount;
    // Each cell is looked for first where the file before has its cell of
    // the row: a fleet mostly agrees.
    const auto rows = static_cast<std::size_t>(column.rowCount);
    std::uint32_t* cells;
    if (keepColumn) {
        column.cells = std::make_unique_for_overwrite<std::uint32_t[]>(rows);
        cells = column.cells.get();
    } else {
        if (table.lastCells.size() < rows) table.lastCells.resize(rows);
        cells = table.lastCells.data();
    }
    const std::size_t count = table.columns.size();
    const std::uint32_t* before = nullptr;
    int beforeRows = 0;
    if (keepColumn && count > 1) {
        before = table.columns[count - 2].cells.get();
        beforeRows = table.columns[count - 2].rowCount;
    } else if (!keepColumn && count > 1) {
        before = cells;  // the file before's cells, overwritten row by row
        beforeRows = table.lastRowCount;
    }
    for (std::size_t row = 0; row < rows; ++row) {
        std::uint32_t near = before && static_cast<int>(row) < beforeRows ? before[row] : 0;
        cells[row] = table.pool.Add(table.decoded[row], near);
    }
    if (files) files->Take(table, static_cast<int>(count - 1), name, cells, column.rowCount);
    if (!keepColumn) {
        table.lastRowCount = column.rowCount;
        column.rowCount = 0;  // nothing kept: every cell reads as absent
    }
    return kStatusOk;
}

bool Table::Chosen(int row) const {
    if (!choice) return true;
    while (chosen.size() <= static_cast<std::size_t>(row)) {
        chosen.push_back(choice->Chosen(static_cast<int>(chosen.size())) ? 1 : 0);
    }
    return chosen[static_cast<std::size_t>(row)] != 0;
}

CellPool::CellPool() {
    cells_.emplace_back();
    alike_.push_back(AlikeNumber(cells_[0], 0));
    keys_.emplace_back();
    MakeKey(cells_[0]);
    keys_[0] = std::string_view(Keep(key_.data(), key_.size()).data, key_.size());
    numbers_.emplace(keys_[0], 0);
}

TextView CellPool::Keep(const char* data, std::size_t length) {
    constexpr std::size_t kBlock = 1 << 16;
    if (length > left_) {
        std::size_t size = length > kBlock ? length : kBlock;
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        next_ = blocks_.back().get();
        left_ = size;
    }
    if (length > 0) std::memcpy(next_, data, length);
    TextView kept = {next_, static_cast<int>(length)};
    next_ += length;
    left_ -= length;
    return kept;
}

// What makes two cells identical, as bytes: the form, the number, the
// binding's fields and the text or function text.
void CellPool::MakeKey(const RowValue& cell) {
    key_.clear();
    key_ += static_cast<char>(cell.form);
    const TextView* text = nullptr;
    switch (cell.form) {
        case TableCell::Form::Absent:
        case TableCell::Form::Separator:
            break;
        case TableCell::Form::Number:
            key_.append(reinterpret_cast<const char*>(&cell.number), sizeof cell.number);
            break;
        case TableCell::Form::Text:
            text = &cell.text;
            break;
        case TableCell::Form::Binding: {
            const Binding& binding = cell.binding;
            const char fields[] = {static_cast<char>(binding.cell.type), static_cast<char>(binding.cell.index),
                                   static_cast<char>(binding.cell.iFlag != 0), static_cast<char>(binding.cell.rFlag != 0),
                                   static_cast<char>(binding.function.macro)};
            key_.append(fields, sizeof fields);
            text = &binding.function.text;
            break;
        }
    }
    if (text && text->length > 0) key_.append(text->data, static_cast<std::size_t>(text->length));
}

namespace {

bool SameBytes(TextView a, TextView b) {
    if (a.length != b.length) return false;
    // A few bytes: compared in place, without a library call.
    for (int at = 0; at < a.length; ++at) {
        if (a.data[at] != b.data[at]) return false;
    }
    return true;
}

// Whether two cells have the same key (CellPool::MakeKey), field by field.
bool Identical(const RowValue& a, const RowValue& b) {
    if (a.form != b.form) return false;
    switch (a.form) {
        case TableCell::Form::Absent:
        case TableCell::Form::Separator:
            return true;
        case TableCell::Form::Number:
            return a.number == b.number;
        case TableCell::Form::Text:
            return SameBytes(a.text, b.text);
        case TableCell::Form::Binding: {
            const Binding& x = a.binding;
            const Binding& y = b.binding;
            return x.cell.type == y.cell.type && x.cell.index == y.cell.index &&
                   (x.cell.iFlag != 0) == (y.cell.iFlag != 0) && (x.cell.rFlag != 0) == (y.cell.rFlag != 0) &&
                   x.function.macro == y.function.macro && SameBytes(x.function.text, y.function.text);
        }
    }
    return false;
}

}  // namespace

std::uint32_t CellPool::Add(const RowValue& cell, std::uint32_t near) {
    if (Identical(cell, cells_[near])) return near;
    MakeKey(cell);
    const std::string_view key(key_);
    if (auto found = numbers_.find(key); found != numbers_.end()) return found->second;
    TableCell kept{cell};
    if (kept.form == TableCell::Form::Text) kept.text = Keep(cell.text.data, static_cast<std::size_t>(cell.text.length));
    if (kept.form == TableCell::Form::Binding) {
        const TextView& function = cell.binding.function.text;
        kept.binding.function.text = Keep(function.data, static_cast<std::size_t>(function.length));
    }
    const TextView shown = ShownText(kept, scratch_);
    kept.shown = shown.data == kept.text.data ? shown : Keep(shown.data, static_cast<std::size_t>(shown.length));
    const TextView visible = VisibleView(kept.shown, scratch_);
    kept.visible = visible.data == kept.shown.data ? visible : Keep(visible.data, static_cast<std::size_t>(visible.length));
    const auto number = static_cast<std::uint32_t>(cells_.size());
    alike_.push_back(AlikeNumber(kept, number));
    cells_.push_back(kept);
    keys_.emplace_back(Keep(key_.data(), key_.size()).data, key_.size());
    numbers_.emplace(keys_.back(), number);
    return number;
}

// What a reader sees of a cell, as the two-file comparisons judge it: a
// setting's text and a number as they are; a binding's flags, type name
// and function text, which within the comparison's column counts its
// trailing blanks as padding (a Char NUL and a Char blank look alike).
// Cells of the same key are alike; the first cell with a key gives it its
// number.
std::uint32_t CellPool::AlikeNumber(const TableCell& cell, std::uint32_t number) {
    std::string key(1, static_cast<char>(cell.form));
    switch (cell.form) {
        case TableCell::Form::Absent:
        case TableCell::Form::Separator:
            break;
        case TableCell::Form::Number:
            key.append(reinterpret_cast<const char*>(&cell.number), sizeof cell.number);
            break;
        case TableCell::Form::Text:
            key.append(cell.text.data, static_cast<std::size_t>(cell.text.length));
            break;
        case TableCell::Form::Binding: {
            const Binding& binding = cell.binding;
            key += static_cast<char>(binding.cell.iFlag != 0);
            key += static_cast<char>(binding.cell.rFlag != 0);
            key += binding.TypeName();
            key += '\0';
            std::string shown;
            binding.function.AppendShown(shown);
            if (shown.size() <= static_cast<std::size_t>(kKeyFunctionColumn)) {
                while (!shown.empty() && shown.back() == ' ') shown.pop_back();
                key += 's';
            } else {
                key += 'l';
            }
            key += shown;
            break;
        }
    }
    return alikeNumbers_.try_emplace(std::move(key), number).first->second;
}

bool Table::AlikeAsBaseline(int file, int row) const {
    const TableColumn& baseline = columns[0];
    const TableColumn& column = columns[static_cast<std::size_t>(file)];
    const std::uint32_t first = row < baseline.rowCount ? baseline.cells[static_cast<std::size_t>(row)] : 0;
    const std::uint32_t other = row < column.rowCount ? column.cells[static_cast<std::size_t>(row)] : 0;
    return first == other || pool.Alike(first) == pool.Alike(other);
}

bool Table::RowAlike(int row) const {
    // Column by column, each compared with the baseline's in one pass, as
    // the columns lie in memory.
    if (rowsAlike.size() != static_cast<std::size_t>(rowCount)) {
        rowsAlike.assign(static_cast<std::size_t>(rowCount), 1);
        for (int file = 1; file < FileCount(); ++file) {
            for (int other = 0; other < rowCount; ++other) {
                if (rowsAlike[static_cast<std::size_t>(other)] && !AlikeAsBaseline(file, other)) {
                    rowsAlike[static_cast<std::size_t>(other)] = 0;
                }
            }
        }
    }
    return rowsAlike[static_cast<std::size_t>(row)] != 0;
}
