// The table of many files of one kind (--table): one row per setting (a
// session profile), per key and shift state (a key table), or per button
// field (a toolbar or keypad: its position and width, then its four shift
// states); one cell per file, holding what that file's listing shows.
//
// Each file is loaded, decoded and its block released before the next one
// is read. A table keeps every distinct cell once, with its texts and the
// line it shows, rendered once (CellPool); a file's column is one number
// per row naming its cell there. A fleet of files that mostly agree costs
// four bytes a cell, and memory grows by what the table must show, not by
// each file's decoded copy.
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "binding/binding.h"
#include "binding/row_value.h"
#include "funclist/function_list.h"
#include "image/file_image.h"
#include "image/sha256.h"
#include "rows/row_names.h"
#include "kinds/file_kinds.h"

struct RunState;

// One file's cell of one row. A setting is its shown text; a button's
// position or width its number; a binding the binding itself. Kept in the
// table's CellPool, its texts are the pool's own copies, so that the
// file's image can go; `shown` is the cell as one line (ShownText), and
// `visible` that line as the text outputs show it (control bytes as
// visible escapes), both made once per distinct cell.
struct TableCell : RowValue {
    TextView shown = {"", 0};
    TextView visible = {"", 0};
};

// The distinct cells of a table, each once. Number 0 is the absent cell.
class CellPool {
public:
    CellPool();
    // The number of the cell identical to `cell` (its form, number, text
    // and binding, byte for byte), after keeping a copy of it and its line
    // when it is new. `near` is a number worth trying first (the cell of
    // the same row in the file before), or 0.
    std::uint32_t Add(const RowValue& cell, std::uint32_t near);
    const TableCell& operator[](std::uint32_t number) const { return cells_[number]; }
    std::size_t Count() const { return cells_.size(); }
    // The first cell that a reader sees as this one (by the rules of the
    // two-file comparisons, as Table::RowAlike judges cells): two cells are
    // alike exactly when their Alike numbers are equal. The absent cell's is 0.
    std::uint32_t Alike(std::uint32_t number) const { return alike_[number]; }

private:
    TextView Keep(const char* data, std::size_t length);
    void MakeKey(const RowValue& cell);
    std::uint32_t AlikeNumber(const TableCell& cell, std::uint32_t number);

    std::vector<TableCell> cells_;
    std::vector<std::uint32_t> alike_;
    std::unordered_map<std::string, std::uint32_t> alikeNumbers_;
    std::vector<std::string_view> keys_;  // each cell's key, in the kept bytes
    std::unordered_map<std::string_view, std::uint32_t> numbers_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
    std::string key_;      // the key being looked up
    std::string scratch_;  // a line being rendered
};

struct TableColumn {
    const char* name = nullptr;  // as given on the command line
    int rowCount = 0;            // the rows this file has; later rows are absent
    std::unique_ptr<std::uint32_t[]> cells;  // each row's cell in the table's pool
};

struct Table {
    const FileKindRow* kind = nullptr;
    std::unique_ptr<RowDecoder> decoder;  // the kind's, reused from file to file
    int rowCount = 0;  // the most rows any file has
    FunctionList functions;  // key tables, toolbars and keypads
    std::vector<TableColumn> columns;
    CellPool pool;
    std::vector<RowValue> decoded;  // the file being added, row by row
    mutable std::vector<std::uint8_t> rowsAlike;  // RowAlike's answers, once asked
    // The rows --only and --ignore leave (every row when neither is given).
    std::unique_ptr<RowChoice> choice;
    mutable std::vector<std::uint8_t> chosen;  // Chosen's answers, once asked
    // With --long and --per-file: each file's SHA-256, in the order of `columns`.
    std::vector<Sha256::Digest> digests;
    // The cells of the file read last, where no column is kept.
    std::vector<std::uint32_t> lastCells;
    int lastRowCount = 0;
    // The files that could not be opened or read (held by another program
    // with no sharing, access denied): their names and open messages
    // ("Error opening file NAME\nrc=32 msg=...\n"). They are no column; the
    // output names them, and the run ends with status 8.
    struct Unreadable {
        const char* name;
        std::string message;
    };
    std::vector<Unreadable> unreadable;

    int FileCount() const { return static_cast<int>(columns.size()); }
    bool Chosen(int row) const;
    const TableCell& Cell(int file, int row) const {
        const TableColumn& column = columns[static_cast<std::size_t>(file)];
        return pool[row < column.rowCount ? column.cells[static_cast<std::size_t>(row)] : 0];
    }
    // True when every file shows the row alike: settings as SameValue
    // judges them, bindings as ShownAlike (the two-file comparisons' rules),
    // positions by their numbers; a row some files lack is alike only when
    // all of them lack it.
    // Judged for every row at the first call, a file at a time.
    bool RowAlike(int row) const;
    // True when the file shows the row as the first file, the baseline, does.
    bool AlikeAsBaseline(int file, int row) const;
};

// The cell as one line of text, in `scratch` (the pool renders each
// distinct cell once and keeps it as the cell's `shown`):
// a setting's text, a number, "<Separator>", nothing for an absent cell,
// and a binding as its type name, its function text (a macro's with
// ".mac") and its flags where set: "Oper PrintScreen", "Macro logon.mac
// [I,R]", "Char [R]". A type without a name shows as "(type 7)".
TextView ShownText(const TableCell& cell, std::string& scratch);

// Loads, checks and decodes every named file, in order; refuses the run
// (and prints nothing else) at the first file that cannot be opened or is
// not of a known version. Returns kStatusOk or the run's status.
int LoadTable(const RunState& run, const char* const* names, int nameCount, Table& table);

// What a fleet does with each file read into its table: the file's cells,
// numbered in the table's pool, one per row (`rowCount` rows).
class FleetFiles {
public:
    virtual ~FleetFiles() = default;
    virtual void Take(const Table& table, int file, const char* name, const std::uint32_t* cells, int rowCount) = 0;
};
// LoadTable, each file also handed to `files`; with `keepColumns` false no
// file's column is kept (`columns` holds their names alone), and with
// `digests` each file's SHA-256 is kept in `digests`. The run names one
// file at least.
int ReadFleet(const RunState& run, const char* const* names, int nameCount, bool keepColumns,
              bool digests, FleetFiles* files, Table& table);

// The steps of LoadTable for files already in memory: the table of one
// kind (loading the function list its bindings need), then each file's
// version check and its column. Each returns kStatusOk or the run's status.
int StartTable(const RunState& run, const FileKindRow& kind, Table& table);
int AddTableFile(const RunState& run, Table& table, const char* name, FileImage image,
                 FleetFiles* files = nullptr, bool keepColumn = true);

// The row's name as the kind's listing writes it: "Label:", " 37  Tab       Ctrl",
// "02  width"; and the columns the text outputs give it.
void FormatRowName(FileKind kind, int row, char (&text)[64]);
int RowNameColumns(FileKind kind);

// The columns that name a row in CSV (section,setting; number,key,shift;
// button,field), and a row's name in them; the members that name it in
// JSON (section and label; number, name and shift; button and field).
class CsvWriter;
class JsonWriter;
void WriteRowHeaderCsv(CsvWriter& csv, FileKind kind);
void WriteRowNameCsv(CsvWriter& csv, FileKind kind, int row);
void WriteRowNameJson(JsonWriter& json, FileKind kind, int row);
// The member "unreadable" of a document, when files could not be read:
// [{"file": NAME, "error": MESSAGE}, ...].
void WriteUnreadableJson(JsonWriter& json, const Table& table);

// The rows a report shows: every row, or with --diff those not alike.
std::vector<int> ShownRows(const RunState& run, const Table& table);

// The outputs: text (table_text.cpp), CSV (table_csv.cpp), JSON
// (table_json.cpp) and the fleet page (table_html.cpp).
void PrintTableText(const RunState& run, const Table& table, const std::vector<int>& rows);
void WriteTableCsv(const RunState& run, const Table& table, const std::vector<int>& rows);
void WriteTableJson(const RunState& run, const Table& table, const std::vector<int>& rows);
// --long and --per-file (table_long.cpp): CSV, JSON Lines, or --long as text.
void WriteTableSheet(const RunState& run, const Table& table, const std::vector<int>& rows);
