// The two-byte binding cell shared by key table, toolbar and keypad files,
// and the constant names listings put on its numbers. First byte: bit 0 the
// I flag, bits 1-4 the function type, bit 6 the R flag (bits 5 and 7 mean
// nothing); second byte: the index (entry number, character or macro).
#pragma once

#include <cstdint>

#include "funclist/function_list.h"
#include "image/file_image.h"


struct BindingCell {
    int iFlag;
    std::uint8_t type;
    int rFlag;
    std::uint8_t index;
};

// The parts of the first byte.
inline constexpr std::uint8_t kCellIFlagBit = 0x01;
inline constexpr std::uint8_t kCellTypeBits = 0x1E;  // the type, one bit up
inline constexpr std::uint8_t kCellRFlagBit = 0x40;

inline BindingCell ReadBindingCell(FileImage image, std::int64_t offset) {
    std::uint8_t b = ReadU8(image, offset);
    return {b & kCellIFlagBit, static_cast<std::uint8_t>((b & kCellTypeBits) >> 1), (b & kCellRFlagBit) ? 1 : 0,
            ReadU8(image, offset + 1)};
}

inline constexpr int kShiftStates = 4;
inline constexpr int kKeyCount = 119;

extern const char* const FunctionTypeNames[16];
extern const char* const ShiftNames[kShiftStates];
extern const char* const KeyNames[kKeyCount];
