// Loading the files of a table: every name's kind first, then each file in
// turn loaded, checked, decoded into its column and released.
#include <cstring>

#include "app/entry.h"
#include "keys/key_table_file.h"
#include "panels/panel_file.h"
#include "session/session_model.h"
#include "table/table.h"

namespace {

// A column's text block, sized exactly before anything is copied into it.
class TextBlock {
public:
    void Reserve(std::size_t length) { size_ += length; }
    void Allocate(TableColumn& column) {
        column.text = std::make_unique<char[]>(size_ ? size_ : 1);
        next_ = column.text.get();
    }
    TextView Copy(TextView text) {
        if (text.length > 0) std::memcpy(next_, text.data, static_cast<std::size_t>(text.length));
        TextView copy = {next_, text.length};
        next_ += text.length;
        return copy;
    }

private:
    std::size_t size_ = 0;
    char* next_ = nullptr;
};

void FillSessionColumn(const DecodedSession& session, TableColumn& column) {
    TextBlock block;
    for (const SettingValue& value : session.values) block.Reserve(static_cast<std::size_t>(value.text.length));
    block.Allocate(column);
    for (int setting = 0; setting < kSettingCount; ++setting) {
        TableCell& cell = column.cells[static_cast<std::size_t>(setting)];
        cell.form = TableCell::Form::Text;
        cell.text = block.Copy({session.values[setting].text.text, session.values[setting].text.length});
    }
}

// The bindings of a key table or panel, in row order, are copied as they
// are; then the macro names they show are copied into the column once
// each, and the bindings pointed at the copies.
void KeepMacroNames(TableColumn& column) {
    TextBlock block;
    bool named[256] = {};
    TextView copies[256];
    for (int row = 0; row < column.rowCount; ++row) {
        const TableCell& cell = column.cells[static_cast<std::size_t>(row)];
        if (cell.form != TableCell::Form::Binding || !cell.binding.function.macro) continue;
        if (named[cell.binding.cell.index]) continue;
        named[cell.binding.cell.index] = true;
        block.Reserve(static_cast<std::size_t>(cell.binding.function.text.length));
    }
    block.Allocate(column);
    std::memset(named, 0, sizeof named);
    for (int row = 0; row < column.rowCount; ++row) {
        TableCell& cell = column.cells[static_cast<std::size_t>(row)];
        if (cell.form != TableCell::Form::Binding || !cell.binding.function.macro) continue;
        std::uint8_t index = cell.binding.cell.index;
        if (!named[index]) {
            named[index] = true;
            copies[index] = block.Copy(cell.binding.function.text);
        }
        cell.binding.function.text = copies[index];
    }
}

void FillKeyColumn(const KeyTable& keys, TableColumn& column) {
    for (int key = 0; key < keys.keyCount; ++key) {
        for (int shift = 0; shift < kShiftStates; ++shift) {
            TableCell& cell = column.cells[static_cast<std::size_t>(key * kShiftStates + shift)];
            cell.form = TableCell::Form::Binding;
            cell.binding = keys.bindings[key][shift];
        }
    }
    KeepMacroNames(column);
}

void FillPanelColumn(const Panel& panel, TableColumn& column) {
    const bool toolbar = panel.kind->type == PanelType::Toolbar;
    const int perButton = toolbar ? kToolbarRowsPerButton : kKeypadRowsPerButton;
    for (int number = 0; number < panel.count; ++number) {
        const Button& button = panel.buttons[number];
        TableCell* cells = &column.cells[static_cast<std::size_t>(number * perButton)];
        int field = 0;
        cells[field++] = {.form = TableCell::Form::Number, .number = button.record.x};
        if (!toolbar) cells[field++] = {.form = TableCell::Form::Number, .number = button.record.y};
        cells[field++] = {.form = TableCell::Form::Number, .number = button.record.width};
        for (int shift = 0; shift < kShiftStates; ++shift, ++field) {
            if (button.separator) {
                cells[field].form = TableCell::Form::Separator;
            } else {
                cells[field].form = TableCell::Form::Binding;
                cells[field].binding = button.bindings[shift];
            }
        }
    }
    KeepMacroNames(column);
}

// Checks the version of one loaded file and decodes it into its column.
int DecodeColumn(const RunState& run, Table& table, FileImage image, TableColumn& column) {
    TableDecoders& decoders = table.decoders;
    switch (table.kind->kind) {
        case FileKind::Session: {
            if (!HasVersionText(image, kSessionVersion)) {
                return RefuseRun(run, "Error, Session file version not known for %s\n", column.name);
            }
            DecodeSession(image, *decoders.session);
            column.rowCount = kSettingCount;
            column.cells = std::make_unique<TableCell[]>(kSettingCount);
            FillSessionColumn(*decoders.session, column);
            return kStatusOk;
        }
        case FileKind::KeyTable: {
            int keyCount = KeyCountOf(image);
            if (keyCount == 0) return RefuseRun(run, "Error, Keyfile version not known for %s\n", column.name);
            DecodeKeyTable(table.functions, image, keyCount, *decoders.keys);
            column.rowCount = keyCount * kShiftStates;
            column.cells = std::make_unique<TableCell[]>(static_cast<std::size_t>(column.rowCount));
            FillKeyColumn(*decoders.keys, column);
            return kStatusOk;
        }
        case FileKind::Toolbar:
        case FileKind::Keypad: {
            const PanelKind& kind = table.kind->kind == FileKind::Toolbar ? kToolbar : kKeypad;
            if (!HasVersionText(image, kind.magic)) return RefuseRun(run, "%s for %s\n", kind.versionMessage, column.name);
            DecodePanel(table.functions, kind, image, *decoders.panel);
            column.rowCount = decoders.panel->count * (table.kind->kind == FileKind::Toolbar
                                                           ? kToolbarRowsPerButton : kKeypadRowsPerButton);
            column.cells = std::make_unique<TableCell[]>(static_cast<std::size_t>(column.rowCount));
            FillPanelColumn(*decoders.panel, column);
            return kStatusOk;
        }
    }
    return kStatusError;
}

}  // namespace

int LoadTable(const RunState& run, const char* const* names, int nameCount, Table& table) {
    if (nameCount < 2) {
        return RefuseRun(run, "rareduzuver: --table needs two or more files (see rareduzuver --help)\n");
    }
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
    // One block serves every file: after each, the bytes it filled are
    // zeroed again, so the next reads as zeros past its end.
    OwnedBlock block;
    for (int file = 0; file < nameCount; ++file) {
        std::uint32_t got = 0;
        if (LoadFailure failure = LoadFileImage(names[file], block, &got); failure != LoadFailure::None) {
            return RefuseWithSystemError(run, names[file], failure);
        }
        if (int status = AddTableFile(run, table, names[file], FileImage{block.get()}); status != kStatusOk) {
            return status;
        }
        std::memset(block.get(), 0, got);
    }
    return kStatusOk;
}

TableDecoders::TableDecoders() = default;
TableDecoders::~TableDecoders() = default;

int StartTable(const RunState& run, const FileKindName& kind, Table& table) {
    table.kind = &kind;
    if (kind.kind == FileKind::Session) {
        table.decoders.session = std::make_unique<DecodedSession>();
        return kStatusOk;
    }
    if (int status = LoadReportFunctionList(run, table.functions); status != kStatusOk) return status;
    if (kind.kind == FileKind::KeyTable) {
        table.decoders.keys = std::make_unique<KeyTable>();
    } else {
        table.decoders.panel = std::make_unique<Panel>();
    }
    return kStatusOk;
}

int AddTableFile(const RunState& run, Table& table, const char* name, FileImage image) {
    table.columns.emplace_back();
    TableColumn& column = table.columns.back();
    column.name = name;
    if (int status = DecodeColumn(run, table, image, column); status != kStatusOk) return status;
    if (column.rowCount > table.rowCount) table.rowCount = column.rowCount;
    return kStatusOk;
}

const TableCell& Table::Cell(int file, int row) const {
    static const TableCell absent;
    const TableColumn& column = columns[static_cast<std::size_t>(file)];
    return row < column.rowCount ? column.cells[static_cast<std::size_t>(row)] : absent;
}

namespace {

bool CellsAlike(const TableCell& a, const TableCell& b) {
    if (a.form != b.form) return false;
    switch (a.form) {
        case TableCell::Form::Absent:
        case TableCell::Form::Separator:
            return true;
        case TableCell::Form::Text:
            return a.text.length == b.text.length &&
                   std::memcmp(a.text.data, b.text.data, static_cast<std::size_t>(a.text.length)) == 0;
        case TableCell::Form::Number:
            return a.number == b.number;
        case TableCell::Form::Binding:
            return ShownAlike(a.binding, b.binding);
    }
    return false;
}

}  // namespace

bool Table::RowAlike(int row) const {
    const TableCell& first = Cell(0, row);
    for (int file = 1; file < FileCount(); ++file) {
        if (!CellsAlike(first, Cell(file, row))) return false;
    }
    return true;
}
