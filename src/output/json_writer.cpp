/*
 * Streams a JSON document into a 16 KiB buffer that goes to the stream when it is full, and on
 * Finish and destruction. Every value first passes through BeforeValue, which uses the state kept
 * for each depth (count_, array_, wrapped_) to place commas, line ends and blanks. Open and Close
 * move depth_ up and down, and Key sets afterKey_ so that the member's value adds no comma of its
 * own. Strings from files are escaped by EscapeBytes; names from the command line go through
 * EscapeName.
 */
#include "output/json_writer.h"

#include <cstring>

#include "output/visible_text.h"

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

// The bytes that stand for themselves inside a JSON string.
constexpr struct PlainBytes {
    bool byte[256];
    constexpr PlainBytes() : byte() {
        for (int c = 0x20; c < 0x7F; ++c) byte[c] = c != '"' && c != '\\';
    }
} kPlain;

}  // namespace

void JsonWriter::Flush() {
    if (used_) std::fwrite(buffer_, 1, used_, out_);
    used_ = 0;
}

void JsonWriter::Put(const char* data, std::size_t length) {
    // A piece that does not fit empties the buffer first. A piece larger than the whole buffer
    // then goes straight to the stream, after what was buffered, so the order is kept.
    if (length > sizeof buffer_ - used_) {
        Flush();
        if (length > sizeof buffer_) {
            std::fwrite(data, 1, length, out_);
            return;
        }
    }
    std::memcpy(buffer_ + used_, data, length);
    used_ += length;
}

void JsonWriter::NewLine(int depth) {
    Put('\n');
    for (int i = 0; i < depth; ++i) Put("  ", 2);
}

void JsonWriter::BeforeValue(bool container) {
    // The value right after a key belongs to that key, so no comma or line break is put before it.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ == 0) return;
    // A comma goes before each element of a container except its first.
    if (count_[depth_]++ > 0) Put(',');
    // The top levels, and the objects of an array (a key's bindings), go
    // one to a line.
    if (depth_ <= kLineDepth || (container && array_[depth_])) {
        // wrapped_ makes Close put the closing bracket on its own line.
        wrapped_[depth_] = true;
        NewLine(depth_);
    } else if (count_[depth_] > 1) {
        // Example at depth 3 in an object: {"a": 1, "b": 2}, with a blank after each comma.
        Put(' ');
    }
}

void JsonWriter::Open(char bracket) {
    BeforeValue(true);
    Put(bracket);
    if (depth_ < kMaxDepth) ++depth_;
    // The new level starts with no elements, so an empty container is written as {} or [].
    count_[depth_] = 0;
    array_[depth_] = bracket == '[';
    wrapped_[depth_] = false;
}

void JsonWriter::Close(char bracket) {
    // The flag is read before the depth falls, and the bracket is indented to the parent's depth.
    bool wrapped = wrapped_[depth_];
    if (depth_ > 0) --depth_;
    if (wrapped) NewLine(depth_);
    Put(bracket);
}

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    Put('"');
    // The name is written with no escaping.
    Put(name.data(), name.size());
    Put("\": ", 3);
    afterKey_ = true;
}

namespace {

// The body of a JSON string for bytes of the files' encoding, handed to
// `put` in pieces: runs of plain characters in one piece, the rest one by one.
template <typename Put>
void EscapeBytes(const char* data, std::size_t length, Put put) {
    std::size_t plain = 0;
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (kPlain.byte[c]) continue;
        put(data + plain, i - plain);
        plain = i + 1;
        if (const char* shortEscape = ShortEscape(c)) {
            put(shortEscape, 2);
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            static constexpr char kHex[] = "0123456789abcdef";
            const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            put(escape, sizeof escape);
        } else {
            const char utf8[2] = {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
            put(utf8, sizeof utf8);
        }
    }
    // Writes the last plain run, which may be of length zero.
    put(data + plain, length - plain);
}

// A name from the command line as the body of a JSON string: valid UTF-8 as
// it is, each other byte as U+FFFD.
template <typename Put>
void EscapeName(const char* name, Put put) {
    const auto* at = reinterpret_cast<const unsigned char*>(name);
    for (std::size_t left = std::strlen(name); left > 0;) {
        std::size_t length = Utf8SequenceLength(at, left);
        // A single-byte sequence is ASCII and goes through EscapeBytes, so quotes, backslashes and
        // control bytes are still escaped; a longer valid sequence is copied as it is.
        if (length == 1) {
            EscapeBytes(reinterpret_cast<const char*>(at), 1, put);
        } else if (length > 1) {
            put(reinterpret_cast<const char*>(at), length);
        } else {
            put("\xEF\xBF\xBD", 3);
            length = 1;
        }
        at += length;
        left -= length;
    }
}

}  // namespace

void JsonWriter::Escaped(const char* data, std::size_t length) {
    EscapeBytes(data, length, [this](const char* piece, std::size_t size) { Put(piece, size); });
}

void JsonWriter::AppendText(std::string& out, const char* data, std::size_t length) {
    out += '"';
    // Escapes into a string rather than the buffer, so the JSON writer's state is left untouched.
    EscapeBytes(data, length, [&out](const char* piece, std::size_t size) { out.append(piece, size); });
    out += '"';
}

void JsonWriter::AppendName(std::string& out, const char* name) {
    out += '"';
    EscapeName(name, [&out](const char* piece, std::size_t size) { out.append(piece, size); });
    out += '"';
}

void JsonWriter::Text(const char* data, std::size_t length) {
    BeforeValue();
    Put('"');
    Escaped(data, length);
    Put('"');
}

void JsonWriter::Text(const char* text) { Text(text, std::strlen(text)); }

void JsonWriter::Text(TextView text, const char* suffix) {
    // Escaping works byte by byte, so the two parts can be escaped apart.
    BeforeValue();
    Put('"');
    Escaped(text.data, static_cast<std::size_t>(text.length));
    Escaped(suffix, std::strlen(suffix));
    Put('"');
}

void JsonWriter::Name(const char* name) {
    BeforeValue();
    Put('"');
    EscapeName(name, [this](const char* piece, std::size_t size) { Put(piece, size); });
    Put('"');
}

void JsonWriter::Hex(FileImage image, std::span<const ByteRun> runs) {
    static constexpr char kDigits[] = "0123456789abcdef";
    BeforeValue();
    Put('"');
    for (const ByteRun& run : runs) {
        // Runs are written in the order given, with no separator between them.
        for (std::int64_t at = run.offset; at < run.offset + run.size; ++at) {
            std::uint8_t byte = ReadU8(image, at);
            Put(kDigits[byte >> 4]);
            Put(kDigits[byte & 15]);
        }
    }
    Put('"');
}

void JsonWriter::Number(std::int64_t value) {
    BeforeValue();
    // 24 bytes hold the 19 digits of the largest magnitude and a sign.
    char digits[24];
    char* end = digits + sizeof digits;
    char* at = end;
    // The negation is done unsigned, so INT64_MIN gives 2^63 without overflow. Example: -42 gives
    // 42, then the digits "42", then the '-'.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // do-while, so 0 is written as "0".
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) *--at = '-';
    Put(at, static_cast<std::size_t>(end - at));
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    if (value) {
        Put("true", 4);
    } else {
        Put("false", 5);
    }
}

void JsonWriter::Null() {
    BeforeValue();
    Put("null", 4);
}

void JsonWriter::Finish() {
    // Flush hands the buffer to the stream; nothing waits for the destructor.
    Put('\n');
    Flush();
}
