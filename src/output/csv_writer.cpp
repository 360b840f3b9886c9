/*
 * Turns fields into CSV rows on a stream. Every field-writing call first goes through Separate,
 * which uses rowStarted_ to put a comma before each field but the first of a row; EndRow closes
 * the row and clears that flag. A text from a file is put in its visible form and widened byte by
 * byte from ISO-8859-1 to UTF-8; AppendUtf8Field then adds the formula mark, the quotes and the
 * doubled quotes. The static Append functions build the same field into a string with no
 * separator.
 */
#include "output/csv_writer.h"

#include <cstring>
#include <string_view>

#include "output/visible_text.h"
#include "platform/platform.h"

CsvWriter::CsvWriter(std::FILE* out) : out_(out) {
    // The rows end in CR LF on every system, written here.
    WriteBytesAsGiven(out_);
    // Written before any field, so these three bytes open the document ahead of the first row.
    std::fputs("\xEF\xBB\xBF", out_);
}

// rowStarted_ is false at a row's start, so the first field gets no comma and each later one does.
void CsvWriter::Separate() {
    if (rowStarted_) std::fputc(',', out_);
    rowStarted_ = true;
}

bool CsvWriter::NeedsQuotes(const char* data, std::size_t length) {
    // An empty field is written as nothing at all between its commas.
    if (length == 0) return false;
    if (data[0] == ' ' || data[length - 1] == ' ') return true;
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        // CR, LF and tab are below 0x20 and so force quotes. Bytes of 0x80 and up, which are UTF-8
        // by now, need none.
        if (c == ',' || c == '"' || c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number, or numbers separated by commas, each with an optional sign.
bool IsNumberList(const std::string& text) {
    // Each round reads one optional sign and at least one digit. Example "-8,16": "-8", then a
    // comma, then "16" ends the text, so the result is true. "8," fails, because no digits follow
    // the comma, and "" and "+" fail the same way.
    std::size_t at = 0;
    for (;;) {
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        std::size_t digits = at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        if (at == digits) return false;
        if (at == text.size()) return true;
        if (text[at++] != ',') return false;
    }
}

// Whether a spreadsheet would take the text for a formula: one character
// alone ("-" for nothing set) is text to it.
bool StartsFormula(const std::string& text) {
    // "=A1" is a formula and "-8,16" is not; "-" is not a formula because it is only one character
    // long.
    return text.size() > 1 && std::strchr("=+-@\t\r", text[0]) && !IsNumberList(text);
}

// Bytes of the files' encoding (ISO-8859-1) in their visible form, in UTF-8.
void AppendFileText(std::string& utf8, const char* data, std::size_t length) {
    std::string visible;
    // The visible copy is made only when the bytes need it; otherwise the bytes are read where
    // they are.
    if (!IsVisibleText(data, length)) {
        AppendVisibleText(visible, data, length);
        data = visible.data();
        length = visible.size();
    }
    // length is a lower bound, since each byte of 0x80 and up takes two.
    utf8.reserve(utf8.size() + length);
    for (char byte : std::string_view(data, length)) {
        unsigned char c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            utf8 += byte;
        } else {
            // Example: 0xE9 becomes C3 A9.
            utf8 += static_cast<char>(0xC0 | c >> 6);
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

}  // namespace

void CsvWriter::AppendUtf8Field(std::string& out, std::string& text) {
    // `text` is changed in place: the ' is added before the quoting test, so the mark is inside
    // the quotes.
    if (StartsFormula(text)) text.insert(0, 1, '\'');
    bool quoted = NeedsQuotes(text.data(), text.size());
    if (quoted) out += '"';
    std::size_t plain = 0;
    // Each run up to and including a quote is copied, then a second quote is added. Example: a"b
    // becomes "a""b".
    for (std::size_t quote = text.find('"'); quote != std::string::npos; quote = text.find('"', quote + 1)) {
        out.append(text, plain, quote + 1 - plain);
        out += '"';
        plain = quote + 1;
    }
    out.append(text, plain, std::string::npos);
    if (quoted) out += '"';
}

void CsvWriter::Utf8Field(std::string& text) {
    Separate();
    std::string field;
    AppendUtf8Field(field, text);
    // The whole field goes out in one write.
    std::fwrite(field.data(), 1, field.size(), out_);
}

void CsvWriter::AppendField(std::string& out, const char* data, std::size_t length) {
    std::string text;
    AppendFileText(text, data, length);
    AppendUtf8Field(out, text);
}

void CsvWriter::Field(const char* data, std::size_t length) {
    std::string text;
    AppendFileText(text, data, length);
    Utf8Field(text);
}

void CsvWriter::AppendOwnField(std::string& out, const char* text) {
    // The tool's own names (a key named "\\") are written as they are.
    std::string utf8;
    // There is no visible-text step here, but bytes of 0x80 and up are still widened as in
    // AppendFileText.
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            utf8 += *p;
        } else {
            utf8 += static_cast<char>(0xC0 | c >> 6);
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    AppendUtf8Field(out, utf8);
}

void CsvWriter::Field(const char* text) {
    Separate();
    std::string field;
    AppendOwnField(field, text);
    std::fwrite(field.data(), 1, field.size(), out_);
}

void CsvWriter::Field(TextView text, const char* suffix) {
    std::string joined;
    AppendFileText(joined, text.data, static_cast<std::size_t>(text.length));
    // Both parts are appended to one string, so the formula and quote tests apply to the joined
    // text.
    AppendFileText(joined, suffix, std::strlen(suffix));
    Utf8Field(joined);
}

void CsvWriter::AppendName(std::string& out, const char* name) {
    // VisibleName shows control bytes first. Then any byte that Utf8SequenceLength does not accept
    // as the start of a sequence (a length of 0) becomes one U+FFFD, and the scan moves on by that
    // single byte.
    std::string shown = VisibleName(name);
    std::string text;
    const auto* at = reinterpret_cast<const unsigned char*>(shown.data());
    for (std::size_t left = shown.size(); left > 0;) {
        std::size_t length = Utf8SequenceLength(at, left);
        if (length == 0) {
            text += "\xEF\xBF\xBD";
            length = 1;
        } else {
            text.append(reinterpret_cast<const char*>(at), length);
        }
        at += length;
        left -= length;
    }
    AppendUtf8Field(out, text);
}

void CsvWriter::Name(const char* name) {
    Separate();
    std::string field;
    AppendName(field, name);
    std::fwrite(field.data(), 1, field.size(), out_);
}

void CsvWriter::Number(std::int64_t value) {
    Separate();
    // Numbers are written bare, with no quotes and no formula mark; a negative one such as -5 goes
    // out as "-5".
    std::fprintf(out_, "%lld", static_cast<long long>(value));
}

void CsvWriter::EndRow() {
    std::fputs("\r\n", out_);
    // The next field begins a new row with no comma.
    rowStarted_ = false;
}
