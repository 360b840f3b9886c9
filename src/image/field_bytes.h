// Writing a field's bytes into a file's new bytes, and noting where a
// write changed them. The writers of every field kind use these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where one written value lies: at most two runs of bytes (a pair's two
// numbers).
struct FieldSpans {
    int count = 0;
    std::int64_t offset[2] = {};
    std::int64_t size[2] = {};
};

inline void AddSpan(FieldSpans& spans, std::int64_t offset, std::int64_t size) {
    spans.offset[spans.count] = offset;
    spans.size[spans.count] = size;
    ++spans.count;
}

inline void Put8(std::vector<std::uint8_t>& bytes, std::int64_t offset, std::int64_t value) {
    bytes[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value);
}

// A little-endian number of `width` bytes.
inline void PutNumber(std::vector<std::uint8_t>& bytes, std::int64_t offset, int width, std::int64_t value) {
    for (int i = 0; i < width; ++i) Put8(bytes, offset + i, value >> (8 * i));
}

// A text and its NUL in `room` bytes, the rest of the room zeroed.
inline void PutText(std::vector<std::uint8_t>& bytes, std::int64_t offset, std::int64_t room, const std::string& text) {
    for (std::int64_t i = 0; i < room; ++i) {
        bool inText = i < static_cast<std::int64_t>(text.size());
        Put8(bytes, offset + i, inText ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]) : 0);
    }
}
