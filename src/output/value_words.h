// Reading a value as typed on the command line: words compared without
// their case, decimal numbers within a range, and the refusal of a number
// outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Letters compared without their case (ASCII).
bool SameWords(const char* a, const char* b);
bool SameWords(const char* a, const char* b, std::size_t length);

struct Range {
    std::int64_t low, high;
};

// A decimal number from `at`, with a minus only where `low` is negative;
// advances `at` past it. False when there is none or it lies outside
// low..high.
bool ReadNumber(const char*& at, std::int64_t low, std::int64_t high, std::int64_t& value);
// `count` numbers separated by `separator`, the whole of `text`.
bool ReadNumbers(const char* text, int count, char separator, std::int64_t low, std::int64_t high,
                 std::int64_t* values);
// "the value is a whole number from LOW to HIGH".
std::string OutOfRange(Range range);
