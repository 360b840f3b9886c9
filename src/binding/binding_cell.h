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

// A cell's bytes: the first byte and the index.
inline constexpr int kBindingCellSize = 2;

// The parts of the first byte.
inline constexpr std::uint8_t kCellIFlagBit = 0x01;
inline constexpr std::uint8_t kCellTypeBits = 0x1E;  // the type, one bit up
inline constexpr std::uint8_t kCellRFlagBit = 0x40;

// The cell type of a shift-state binding, the last of FunctionTypeNames.
inline constexpr std::uint8_t kTypeShiftState = 15;

// The cell's two bytes, read and written by the one codec: `first` and
// `index` are the bytes as stored.
constexpr BindingCell DecodeBindingCell(std::uint8_t first, std::uint8_t index) {
    return {first & kCellIFlagBit, static_cast<std::uint8_t>((first & kCellTypeBits) >> 1),
            (first & kCellRFlagBit) ? 1 : 0, index};
}
// The first byte of `cell`; the bits that mean nothing (5 and 7) are kept
// from `old`, the byte it replaces.
constexpr std::uint8_t EncodeCellFirstByte(const BindingCell& cell, std::uint8_t old) {
    return static_cast<std::uint8_t>((old & ~(kCellIFlagBit | kCellTypeBits | kCellRFlagBit)) |
                                     (cell.iFlag ? kCellIFlagBit : 0) | ((cell.type << 1) & kCellTypeBits) |
                                     (cell.rFlag ? kCellRFlagBit : 0));
}
static_assert(EncodeCellFirstByte(DecodeBindingCell(0xFF, 0), 0xFF) == 0xFF);
static_assert(EncodeCellFirstByte(DecodeBindingCell(0x5F, 0), 0) == 0x5F);

inline BindingCell ReadBindingCell(FileImage image, std::int64_t offset) {
    return DecodeBindingCell(ReadU8(image, offset), ReadU8(image, offset + 1));
}

inline constexpr int kShiftStates = 4;
inline constexpr int kKeyCount = 119;

inline constexpr int kFunctionTypes = 16;  // the 4 bits of the type
extern const char* const FunctionTypeNames[kFunctionTypes];
extern const char* const ShiftNames[kShiftStates];
extern const char* const KeyNames[kKeyCount];
