#include "output/json_writer.h"

#include <cstring>

namespace {

// The two-character escapes of RFC 8259 this writer uses; other control
// characters are written as \u00XX.
const char* ShortEscape(unsigned char c) {
    switch (c) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: return nullptr;
    }
}

}  // namespace

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ == 0) return;
    if (count_[depth_]++ > 0) std::fputc(',', out_);
    if (depth_ <= kLineDepth) {
        std::fputc('\n', out_);
        for (int i = 0; i < depth_; ++i) std::fputs("  ", out_);
    } else if (count_[depth_] > 1) {
        std::fputc(' ', out_);
    }
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    std::fputc(bracket, out_);
    if (depth_ < kMaxDepth) ++depth_;
    count_[depth_] = 0;
}

void JsonWriter::Close(char bracket) {
    bool wrapped = depth_ <= kLineDepth && count_[depth_] > 0;
    if (depth_ > 0) --depth_;
    if (wrapped) {
        std::fputc('\n', out_);
        for (int i = 0; i < depth_; ++i) std::fputs("  ", out_);
    }
    std::fputc(bracket, out_);
}

void JsonWriter::Key(const char* name) {
    BeforeValue();
    std::fputc('"', out_);
    Escaped(name, std::strlen(name));
    std::fputs("\": ", out_);
    afterKey_ = true;
}

void JsonWriter::Escaped(const char* data, std::size_t length) {
    // Runs of plain characters go out in one write; the rest one by one.
    char buffer[8];
    std::size_t plain = 0;
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') continue;
        std::fwrite(data + plain, 1, i - plain, out_);
        plain = i + 1;
        const char* shortEscape = ShortEscape(c);
        if (shortEscape) {
            std::fwrite(shortEscape, 1, 2, out_);
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            std::fwrite(buffer, 1, 6, out_);
        } else {
            buffer[0] = static_cast<char>(0xC0 | c >> 6);
            buffer[1] = static_cast<char>(0x80 | (c & 0x3F));
            std::fwrite(buffer, 1, 2, out_);
        }
    }
    std::fwrite(data + plain, 1, length - plain, out_);
}

void JsonWriter::Text(const char* data, std::size_t length) {
    BeforeValue();
    std::fputc('"', out_);
    Escaped(data, length);
    std::fputc('"', out_);
}

void JsonWriter::Text(const char* text) { Text(text, std::strlen(text)); }

void JsonWriter::Text(TextView text, const char* suffix) {
    // Escaping works byte by byte, so the two parts can be escaped apart.
    BeforeValue();
    std::fputc('"', out_);
    Escaped(text.data, static_cast<std::size_t>(text.length));
    Escaped(suffix, std::strlen(suffix));
    std::fputc('"', out_);
}

void JsonWriter::Number(std::int64_t value) {
    BeforeValue();
    std::fprintf(out_, "%lld", static_cast<long long>(value));
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    std::fputs(value ? "true" : "false", out_);
}

void JsonWriter::Null() {
    BeforeValue();
    std::fputs("null", out_);
}
