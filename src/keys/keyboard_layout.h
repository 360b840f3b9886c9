// Where each key of a key table is drawn: a PC keyboard (function row,
// main block, navigation block, numeric keypad) and, beside it, the groups
// of keys it has no place for (the mouse buttons, the keypad with NumLock
// on, Local). Positions and sizes are in quarters of a key: an ordinary
// key is 4 wide and 4 high.
#pragma once

#include <cstdint>

#include "binding/binding_cell.h"

enum class KeyGroup : std::uint8_t { Keyboard, Mouse, NumLockOn, Other };

struct KeyGroupPlace {
    KeyGroup group;
    const char* caption;  // above the group; none for the keyboard
    int x, y;             // the group's corner in the drawing, in quarters
    int width, height;    // the room its keys take
};

struct KeyPlace {
    std::uint8_t key;
    KeyGroup group;
    std::uint8_t x, y;  // within the group
    std::uint8_t width = 4, height = 4;
};

// The keyboard is 22.5 keys wide and 6.25 high; the side groups stand in one
// column to its right, each under its caption.
inline constexpr int kKeyboardWidth = 90;
inline constexpr int kKeyboardHeight = 25;
inline constexpr int kCaptionHeight = 2;

inline constexpr KeyGroupPlace kKeyGroups[] = {
    {KeyGroup::Keyboard, nullptr, 0, 0, kKeyboardWidth, kKeyboardHeight},
    {KeyGroup::Mouse, "Mouse", 92, 2, 12, 8},
    {KeyGroup::NumLockOn, "Keypad, NumLock on", 92, 13, 12, 16},
    {KeyGroup::Other, "Other", 92, 32, 4, 4},
};
inline constexpr int kDrawingWidth = 104;
inline constexpr int kDrawingHeight = 36;


inline constexpr KeyPlace kKeyPlaces[] = {
    // Function row: Escape, F1-F12 in groups of four, Print, ScrLock, Pause.
    {0, KeyGroup::Keyboard, 0, 0},
    {1, KeyGroup::Keyboard, 8, 0}, {2, KeyGroup::Keyboard, 12, 0}, {3, KeyGroup::Keyboard, 16, 0},
    {4, KeyGroup::Keyboard, 20, 0},
    {5, KeyGroup::Keyboard, 26, 0}, {6, KeyGroup::Keyboard, 30, 0}, {7, KeyGroup::Keyboard, 34, 0},
    {8, KeyGroup::Keyboard, 38, 0},
    {9, KeyGroup::Keyboard, 44, 0}, {10, KeyGroup::Keyboard, 48, 0}, {11, KeyGroup::Keyboard, 52, 0},
    {12, KeyGroup::Keyboard, 56, 0},
    {13, KeyGroup::Keyboard, 61, 0}, {14, KeyGroup::Keyboard, 65, 0}, {15, KeyGroup::Keyboard, 69, 0},
    // Digits row.
    {16, KeyGroup::Keyboard, 0, 5}, {17, KeyGroup::Keyboard, 4, 5}, {18, KeyGroup::Keyboard, 8, 5},
    {19, KeyGroup::Keyboard, 12, 5}, {20, KeyGroup::Keyboard, 16, 5}, {21, KeyGroup::Keyboard, 20, 5},
    {22, KeyGroup::Keyboard, 24, 5}, {23, KeyGroup::Keyboard, 28, 5}, {24, KeyGroup::Keyboard, 32, 5},
    {25, KeyGroup::Keyboard, 36, 5}, {26, KeyGroup::Keyboard, 40, 5}, {27, KeyGroup::Keyboard, 44, 5},
    {28, KeyGroup::Keyboard, 48, 5}, {29, KeyGroup::Keyboard, 52, 5, 8},
    {30, KeyGroup::Keyboard, 61, 5}, {31, KeyGroup::Keyboard, 65, 5}, {32, KeyGroup::Keyboard, 69, 5},
    {33, KeyGroup::Keyboard, 74, 5}, {34, KeyGroup::Keyboard, 78, 5}, {35, KeyGroup::Keyboard, 82, 5},
    {36, KeyGroup::Keyboard, 86, 5},
    // Tab row.
    {37, KeyGroup::Keyboard, 0, 9, 6},
    {38, KeyGroup::Keyboard, 6, 9}, {39, KeyGroup::Keyboard, 10, 9}, {40, KeyGroup::Keyboard, 14, 9},
    {41, KeyGroup::Keyboard, 18, 9}, {42, KeyGroup::Keyboard, 22, 9}, {43, KeyGroup::Keyboard, 26, 9},
    {44, KeyGroup::Keyboard, 30, 9}, {45, KeyGroup::Keyboard, 34, 9}, {46, KeyGroup::Keyboard, 38, 9},
    {47, KeyGroup::Keyboard, 42, 9}, {48, KeyGroup::Keyboard, 46, 9}, {49, KeyGroup::Keyboard, 50, 9},
    {50, KeyGroup::Keyboard, 54, 9, 6},
    {51, KeyGroup::Keyboard, 61, 9}, {52, KeyGroup::Keyboard, 65, 9}, {53, KeyGroup::Keyboard, 69, 9},
    {54, KeyGroup::Keyboard, 74, 9}, {55, KeyGroup::Keyboard, 78, 9}, {56, KeyGroup::Keyboard, 82, 9},
    {57, KeyGroup::Keyboard, 86, 9, 4, 8},
    // CapsLock row.
    {58, KeyGroup::Keyboard, 0, 13, 7},
    {59, KeyGroup::Keyboard, 7, 13}, {60, KeyGroup::Keyboard, 11, 13}, {61, KeyGroup::Keyboard, 15, 13},
    {62, KeyGroup::Keyboard, 19, 13}, {63, KeyGroup::Keyboard, 23, 13}, {64, KeyGroup::Keyboard, 27, 13},
    {65, KeyGroup::Keyboard, 31, 13}, {66, KeyGroup::Keyboard, 35, 13}, {67, KeyGroup::Keyboard, 39, 13},
    {68, KeyGroup::Keyboard, 43, 13}, {69, KeyGroup::Keyboard, 47, 13}, {70, KeyGroup::Keyboard, 51, 13, 9},
    {71, KeyGroup::Keyboard, 74, 13}, {72, KeyGroup::Keyboard, 78, 13}, {73, KeyGroup::Keyboard, 82, 13},
    // Shift row.
    {74, KeyGroup::Keyboard, 0, 17, 9},
    {75, KeyGroup::Keyboard, 9, 17}, {76, KeyGroup::Keyboard, 13, 17}, {77, KeyGroup::Keyboard, 17, 17},
    {78, KeyGroup::Keyboard, 21, 17}, {79, KeyGroup::Keyboard, 25, 17}, {80, KeyGroup::Keyboard, 29, 17},
    {81, KeyGroup::Keyboard, 33, 17}, {82, KeyGroup::Keyboard, 37, 17}, {83, KeyGroup::Keyboard, 41, 17},
    {84, KeyGroup::Keyboard, 45, 17}, {85, KeyGroup::Keyboard, 49, 17, 11},
    {86, KeyGroup::Keyboard, 65, 17},
    {87, KeyGroup::Keyboard, 74, 17}, {88, KeyGroup::Keyboard, 78, 17}, {89, KeyGroup::Keyboard, 82, 17},
    {90, KeyGroup::Keyboard, 86, 17, 4, 8},
    // Bottom row, with the gaps of a keyboard without system keys.
    {91, KeyGroup::Keyboard, 0, 21, 6}, {92, KeyGroup::Keyboard, 10, 21, 6}, {93, KeyGroup::Keyboard, 16, 21, 28},
    {94, KeyGroup::Keyboard, 44, 21, 6}, {95, KeyGroup::Keyboard, 54, 21, 6},
    {96, KeyGroup::Keyboard, 61, 21}, {97, KeyGroup::Keyboard, 65, 21}, {98, KeyGroup::Keyboard, 69, 21},
    {99, KeyGroup::Keyboard, 74, 21, 8}, {100, KeyGroup::Keyboard, 82, 21},
    // The mouse: clicks above double clicks, the middle button between.
    {101, KeyGroup::Mouse, 0, 0}, {116, KeyGroup::Mouse, 4, 0}, {102, KeyGroup::Mouse, 8, 0},
    {103, KeyGroup::Mouse, 0, 4}, {117, KeyGroup::Mouse, 4, 4}, {104, KeyGroup::Mouse, 8, 4},
    // The numeric keypad again, as its keys act with NumLock on.
    {105, KeyGroup::NumLockOn, 0, 0}, {106, KeyGroup::NumLockOn, 4, 0}, {107, KeyGroup::NumLockOn, 8, 0},
    {108, KeyGroup::NumLockOn, 0, 4}, {109, KeyGroup::NumLockOn, 4, 4}, {110, KeyGroup::NumLockOn, 8, 4},
    {111, KeyGroup::NumLockOn, 0, 8}, {112, KeyGroup::NumLockOn, 4, 8}, {113, KeyGroup::NumLockOn, 8, 8},
    {114, KeyGroup::NumLockOn, 0, 12, 8}, {115, KeyGroup::NumLockOn, 8, 12},
    {118, KeyGroup::Other, 0, 0},
};

constexpr const KeyGroupPlace& GroupPlace(KeyGroup group) {
    for (const KeyGroupPlace& place : kKeyGroups) {
        if (place.group == group) return place;
    }
    return kKeyGroups[0];
}

namespace keyboard_layout_checks {

// Every key number is drawn, and drawn once.
consteval bool EveryKeyPlacedOnce() {
    int seen[kKeyCount] = {};
    for (const KeyPlace& place : kKeyPlaces) {
        if (place.key >= kKeyCount) return false;
        ++seen[place.key];
    }
    for (int count : seen) {
        if (count != 1) return false;
    }
    return true;
}

// Every key lies inside its group, and every group inside the drawing,
// clear of the keyboard and of the other groups with their captions.
consteval bool EveryKeyInsideItsGroup() {
    for (const KeyPlace& place : kKeyPlaces) {
        const KeyGroupPlace& group = GroupPlace(place.group);
        if (place.width == 0 || place.height == 0) return false;
        if (place.x + place.width > group.width || place.y + place.height > group.height) return false;
    }
    for (const KeyGroupPlace& group : kKeyGroups) {
        if (group.x + group.width > kDrawingWidth || group.y + group.height > kDrawingHeight) return false;
        if (group.caption && group.y < kCaptionHeight) return false;
    }
    return true;
}

consteval bool Overlap(int a, int aLength, int b, int bLength) { return a < b + bLength && b < a + aLength; }

consteval bool NoTwoKeysOverlap() {
    for (const KeyPlace& a : kKeyPlaces) {
        for (const KeyPlace& b : kKeyPlaces) {
            if (&a == &b || a.group != b.group) continue;
            if (Overlap(a.x, a.width, b.x, b.width) && Overlap(a.y, a.height, b.y, b.height)) return false;
        }
    }
    for (const KeyGroupPlace& a : kKeyGroups) {
        for (const KeyGroupPlace& b : kKeyGroups) {
            if (&a == &b) continue;
            int aTop = a.y - (a.caption ? kCaptionHeight : 0);
            int bTop = b.y - (b.caption ? kCaptionHeight : 0);
            if (Overlap(a.x, a.width, b.x, b.width) && Overlap(aTop, a.y + a.height - aTop, bTop, b.y + b.height - bTop)) {
                return false;
            }
        }
    }
    return true;
}

static_assert(EveryKeyPlacedOnce());
static_assert(EveryKeyInsideItsGroup());
static_assert(NoTwoKeysOverlap());

}  // namespace keyboard_layout_checks
