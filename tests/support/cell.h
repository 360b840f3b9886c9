// One binding cell, as key tables, toolbars and keypads all store it: the
// first byte holds the I flag (bit 0), the function type (bits 1-4) and the
// R flag (bit 6), bits 5 and 7 unused; the second byte holds the index.
//
//     Oper(5)                  Oper function 5
//     Macro(1).WithI()         macro 1, with the I flag
//     Edit(3).WithBits(0xA0)   Edit function 3, with the two unused bits set
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

struct Cell {
    std::uint8_t first;
    std::uint8_t index;

    Cell WithI() const { return WithBits(0x01); }
    Cell WithR() const { return WithBits(0x40); }
    // Sets bits of the first byte directly, e.g. the unused 0x20 and 0x80.
    Cell WithBits(std::uint8_t bits) const { return {static_cast<std::uint8_t>(first | bits), index}; }
};

// 0 Action, 1 Edit, 2 Char, 3 Oper, 4 Macro; 5 to 15 name nothing.
inline Cell OfType(int type, std::uint8_t index = 0) {
    if (type < 0 || type > 15) throw std::out_of_range("function type " + std::to_string(type));
    return {static_cast<std::uint8_t>(type << 1), index};
}
inline Cell Action(std::uint8_t entry) { return OfType(0, entry); }
inline Cell Edit(std::uint8_t entry) { return OfType(1, entry); }
inline Cell Char(std::uint8_t character) { return OfType(2, character); }
inline Cell Oper(std::uint8_t entry) { return OfType(3, entry); }
inline Cell Macro(std::uint8_t number) { return OfType(4, number); }
