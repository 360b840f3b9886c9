#include "output/csv_writer.h"

#include <cstring>

#include "platform/platform.h"

CsvWriter::CsvWriter(std::FILE* out) : out_(out) {
    // The rows end in CR LF on every system, written here.
    WriteBytesAsGiven(out_);
    std::fputs("\xEF\xBB\xBF", out_);
}

void CsvWriter::Separate() {
    if (rowStarted_) std::fputc(',', out_);
    rowStarted_ = true;
}

bool CsvWriter::NeedsQuotes(const char* data, std::size_t length) {
    if (length == 0) return false;
    if (data[0] == ' ' || data[length - 1] == ' ') return true;
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (c == ',' || c == '"' || c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// The field's characters, quotes doubled, each byte above 0x7F as the two
// bytes of its UTF-8 form.
void CsvWriter::Body(const char* data, std::size_t length) {
    std::size_t plain = 0;
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (c < 0x80 && c != '"') continue;
        std::fwrite(data + plain, 1, i - plain, out_);
        plain = i + 1;
        if (c == '"') {
            std::fputs("\"\"", out_);
        } else {
            const char utf8[2] = {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
            std::fwrite(utf8, 1, 2, out_);
        }
    }
    std::fwrite(data + plain, 1, length - plain, out_);
}

void CsvWriter::Field(const char* data, std::size_t length) {
    Separate();
    bool quoted = NeedsQuotes(data, length);
    if (quoted) std::fputc('"', out_);
    Body(data, length);
    if (quoted) std::fputc('"', out_);
}

void CsvWriter::Field(const char* text) { Field(text, std::strlen(text)); }

void CsvWriter::Field(TextView text, const char* suffix) {
    Separate();
    // A suffix never holds a character that needs quotes.
    std::size_t length = static_cast<std::size_t>(text.length);
    bool quoted = NeedsQuotes(text.data, length);
    if (quoted) std::fputc('"', out_);
    Body(text.data, length);
    Body(suffix, std::strlen(suffix));
    if (quoted) std::fputc('"', out_);
}

void CsvWriter::Number(std::int64_t value) {
    Separate();
    std::fprintf(out_, "%lld", static_cast<long long>(value));
}

void CsvWriter::EndRow() {
    std::fputs("\r\n", out_);
    rowStarted_ = false;
}
