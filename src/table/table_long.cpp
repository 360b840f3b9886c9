// The sheets of a fleet, for databases and spreadsheets, and to be applied
// back: --long, a row per file and value, and --per-file, a row per file
// and a column per value. Each value is written as --get shows it and
// --set takes it (a binding as "TYPE I R FUNCTION"), each file named as the
// run named it and carrying the SHA-256 of its bytes as "sha256:HEX", text
// to a spreadsheet. CSV as every CSV of the tool; JSON as JSON Lines, one
// object per line. Rows a file lacks, and the bindings of a separator, have
// no value: --long leaves them out, --per-file leaves their cells empty
// (null).
//
// A sheet of 20,000 files has millions of rows: each distinct value and
// each row's name is encoded once, and the rows are put together in a
// buffer that goes out in large pieces.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "binding/binding_value.h"
#include "output/csv_writer.h"
#include "output/json_writer.h"
#include "output/visible_text.h"
#include "run/run_state.h"
#include "table/table.h"

namespace {

bool HasValue(const TableCell& cell) {
    return cell.form != TableCell::Form::Absent && cell.form != TableCell::Form::Separator;
}

// The cell as --get shows it.
void ValueOf(const TableCell& cell, std::string& value) {
    switch (cell.form) {
        case TableCell::Form::Text:
            value.assign(cell.text.data, static_cast<std::size_t>(cell.text.length));
            return;
        case TableCell::Form::Number:
            value = std::to_string(cell.number);
            return;
        case TableCell::Form::Binding:
            ShowBindingValue(cell.binding, value);
            return;
        case TableCell::Form::Absent:
        case TableCell::Form::Separator:
            value.clear();
            return;
    }
}

// The output in pieces of about 64 KiB.
class Buffer {
public:
    explicit Buffer(std::FILE* out) : out_(out) { text_.reserve(kPiece + 4096); }
    ~Buffer() { Flush(); }
    std::string& Text() { return text_; }
    void EndLine(const char* end) {
        text_ += end;
        if (text_.size() >= kPiece) Flush();
    }
    void Flush() {
        std::fwrite(text_.data(), 1, text_.size(), out_);
        text_.clear();
    }

private:
    static constexpr std::size_t kPiece = 1 << 16;
    std::FILE* out_;
    std::string text_;
};

enum class Encoding { Text, Csv, Json };

// Each distinct cell's value, encoded when first asked for.
class Values {
public:
    Values(const Table& table, Encoding encoding) : table_(table), encoding_(encoding), made_(table.pool.Count()) {}
    const std::string& Of(std::uint32_t number) {
        std::string& made = made_[number];
        if (made.empty()) {
            ValueOf(table_.pool[number], value_);
            switch (encoding_) {
                case Encoding::Text: AppendVisibleText(made, value_.data(), value_.size()); break;
                case Encoding::Csv: CsvWriter::AppendField(made, value_.data(), value_.size()); break;
                case Encoding::Json: JsonWriter::AppendText(made, value_.data(), value_.size()); break;
            }
            // A mark at the end, so that an empty value counts as made;
            // Append leaves it out.
            made += '\n';
        }
        return made;
    }
    void Append(std::string& out, std::uint32_t number) {
        const std::string& made = Of(number);
        out.append(made, 0, made.size() - 1);
    }

private:
    const Table& table_;
    Encoding encoding_;
    std::vector<std::string> made_;
    std::string value_;
};

// The words that name a row in the long shape, by kind, as CSV columns and
// JSON members.
const char* const kSessionNames[] = {"section", "setting"};
const char* const kKeyNames[] = {"number", "key", "shift"};
const char* const kButtonNames[] = {"button", "field"};

struct NameWords {
    const char* const* words;
    int count;
};
NameWords NameWordsOf(FileKind kind) {
    switch (kind) {
        case FileKind::Session: return {kSessionNames, 2};
        case FileKind::KeyTable: return {kKeyNames, 3};
        case FileKind::Toolbar:
        case FileKind::Keypad: return {kButtonNames, 2};
    }
    return {kSessionNames, 0};
}

// The encoded name of each shown row, followed by its separator.
std::vector<std::string> RowNames(const Table& table, const std::vector<int>& rows, Encoding encoding) {
    const FileKind kind = table.kind->kind;
    const NameWords words = NameWordsOf(kind);
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (int row : rows) {
        const RowName name = NameRow(kind, row);
        const std::string number = std::to_string(name.number);
        const char* parts[3];
        int count = 0;
        if (kind != FileKind::Session) parts[count++] = number.c_str();
        parts[count++] = name.first;
        if (name.second) parts[count++] = name.second;
        std::string text;
        for (int part = 0; part < count; ++part) {
            switch (encoding) {
                case Encoding::Text:
                    break;
                case Encoding::Csv:
                    CsvWriter::AppendOwnField(text, parts[part]);
                    text += ',';
                    break;
                case Encoding::Json:
                    text.append("\"").append(words.words[part]).append("\":");
                    if (kind != FileKind::Session && part == 0) {
                        text += number;
                    } else {
                        JsonWriter::AppendText(text, parts[part], std::strlen(parts[part]));
                    }
                    text += ',';
                    break;
            }
        }
        if (encoding == Encoding::Text) text = PathOfRow(kind, row).text;
        names.push_back(std::move(text));
    }
    return names;
}

// The file's SHA-256 as the sheets carry it, after `before` and before `after`.
std::string DigestText(const Table& table, int file, const char* before = "", const char* after = "") {
    char text[Sha256::kTextLength + 1];
    Sha256::Text(table.digests[static_cast<std::size_t>(file)], text);
    std::string digest(before);
    digest.append(text).append(after);
    return digest;
}

// The long sheet: a line per file and value, each made of the file's head,
// the row's name, what stands before the value, the value and the file's
// tail: "NAME,KIND," "SECTION,SETTING," "" VALUE ",sha256:..." in CSV;
// "{"file":...,"kind":...," ""section":...,"setting":...," ""value":" VALUE
// ","sha256":..."}" in JSON; "NAME: " "PATH" ": " VALUE "" as text.
void WriteLong(const RunState& run, const Table& table, const std::vector<int>& rows, Encoding encoding) {
    if (encoding == Encoding::Csv) {
        CsvWriter csv(run.out);
        csv.Field("file");
        csv.Field("kind");
        const NameWords words = NameWordsOf(table.kind->kind);
        for (int word = 0; word < words.count; ++word) csv.Field(words.words[word]);
        csv.Field("value");
        csv.Field("sha256");
        csv.EndRow();
    }
    const std::vector<std::string> names = RowNames(table, rows, encoding);
    const char* beforeValue = encoding == Encoding::Json ? "\"value\":" : encoding == Encoding::Text ? ": " : "";
    const char* end = encoding == Encoding::Csv ? "\r\n" : "\n";
    Values values(table, encoding);
    Buffer out(run.out);
    for (int file = 0; file < table.FileCount(); ++file) {
        const TableColumn& column = table.columns[static_cast<std::size_t>(file)];
        std::string head, tail;
        switch (encoding) {
            case Encoding::Csv:
                CsvWriter::AppendName(head, column.name);
                head.append(",").append(table.kind->jsonKind) += ',';
                tail = DigestText(table, file, ",");
                break;
            case Encoding::Json:
                head = "{\"file\":";
                JsonWriter::AppendName(head, column.name);
                head.append(",\"kind\":\"").append(table.kind->jsonKind).append("\",");
                tail = DigestText(table, file, ",\"sha256\":\"", "\"}");
                break;
            case Encoding::Text:
                head = VisibleName(column.name);
                head.append(": ");
                break;
        }
        for (std::size_t at = 0; at < rows.size(); ++at) {
            if (rows[at] >= column.rowCount) continue;
            const std::uint32_t cell = column.cells[static_cast<std::size_t>(rows[at])];
            if (!HasValue(table.pool[cell])) continue;
            std::string& text = out.Text();
            text.append(head).append(names[at]).append(beforeValue);
            values.Append(text, cell);
            text += tail;
            out.EndLine(end);
        }
    }
}

void WritePerFileCsv(const RunState& run, const Table& table, const std::vector<int>& rows) {
    CsvWriter csv(run.out);
    csv.Field("file");
    for (int row : rows) csv.Field(PathOfRow(table.kind->kind, row).text);
    csv.Field("sha256");
    csv.EndRow();
    Values values(table, Encoding::Csv);
    Buffer out(run.out);
    for (int file = 0; file < table.FileCount(); ++file) {
        std::string& text = out.Text();
        CsvWriter::AppendName(text, table.columns[static_cast<std::size_t>(file)].name);
        for (int row : rows) {
            text += ',';
            const TableColumn& column = table.columns[static_cast<std::size_t>(file)];
            const std::uint32_t cell = row < column.rowCount ? column.cells[static_cast<std::size_t>(row)] : 0;
            if (HasValue(table.pool[cell])) values.Append(text, cell);
        }
        text.append(DigestText(table, file, ","));
        out.EndLine("\r\n");
    }
}

void WritePerFileJson(const RunState& run, const Table& table, const std::vector<int>& rows) {
    std::vector<std::string> paths;
    for (int row : rows) {
        std::string path;
        const RowPath name = PathOfRow(table.kind->kind, row);
        JsonWriter::AppendText(path, name.text, std::strlen(name.text));
        path += ':';
        paths.push_back(std::move(path));
    }
    Values values(table, Encoding::Json);
    Buffer out(run.out);
    for (int file = 0; file < table.FileCount(); ++file) {
        std::string& text = out.Text();
        text += "{\"file\":";
        JsonWriter::AppendName(text, table.columns[static_cast<std::size_t>(file)].name);
        text.append(",\"kind\":\"").append(table.kind->jsonKind).append("\",\"values\":{");
        for (std::size_t at = 0; at < rows.size(); ++at) {
            if (at > 0) text += ',';
            text += paths[at];
            const TableColumn& column = table.columns[static_cast<std::size_t>(file)];
            const int row = rows[at];
            const std::uint32_t cell = row < column.rowCount ? column.cells[static_cast<std::size_t>(row)] : 0;
            if (HasValue(table.pool[cell])) {
                values.Append(text, cell);
            } else {
                text += "null";
            }
        }
        text.append(DigestText(table, file, "},\"sha256\":\"", "\"}"));
        out.EndLine("\n");
    }
}

}  // namespace

void WriteTableSheet(const RunState& run, const Table& table, const std::vector<int>& rows) {
    const bool perFile = run.options.shape == TableShape::PerFile;
    switch (run.options.format) {
        case OutputFormat::Csv:
            perFile ? WritePerFileCsv(run, table, rows) : WriteLong(run, table, rows, Encoding::Csv);
            break;
        case OutputFormat::Json:
            perFile ? WritePerFileJson(run, table, rows) : WriteLong(run, table, rows, Encoding::Json);
            break;
        case OutputFormat::Text:
        case OutputFormat::Html:
            WriteLong(run, table, rows, Encoding::Text);
            break;
    }
}
