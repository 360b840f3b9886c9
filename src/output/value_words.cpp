/*
 * Reads values as typed on the command line: ASCII words compared without case, decimal integers
 * bounded by a range, and a fixed count of them joined by one separator that must use up the whole
 * text.
 */
#include "output/value_words.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

// Only A to Z are folded, so bytes outside ASCII compare as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameWords(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

bool SameWords(const char* a, const char* b) {
    std::size_t length = std::strlen(a);
    // The lengths are compared first, so the loop never reads past either string's end.
    return length == std::strlen(b) && SameWords(a, b, length);
}

bool ReadNumber(const char*& at, std::int64_t low, std::int64_t high, std::int64_t& value) {
    // from_chars takes a leading minus for a signed type, so it is refused here when the range has
    // no negatives: "-0" with low 0 fails.
    if (*at == '-' && low >= 0) return false;
    auto [end, error] = std::from_chars(at, at + std::strlen(at), value);
    if (error != std::errc()) return false;
    // `at` moves past the digits even when the range check below then fails.
    at = end;
    return value >= low && value <= high;
}

bool ReadNumbers(const char* text, int count, char separator, std::int64_t low, std::int64_t high,
                 std::int64_t* values) {
    for (int i = 0; i < count; ++i) {
        // With count 2 and separator 'x', "3x4" gives 3 and 4, while "3x4x" fails on the end check
        // below.
        if (i > 0 && *text++ != separator) return false;
        if (!ReadNumber(text, low, high, values[i])) return false;
    }
    return *text == 0;
}

std::string OutOfRange(Range range) {
    char text[80];
    std::snprintf(text, sizeof text, "the value is a whole number from %lld to %lld",
                  static_cast<long long>(range.low), static_cast<long long>(range.high));
    return text;
}
