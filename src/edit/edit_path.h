// Paths name one value of a file in the listing's own words: a session
// setting by its label, a key binding as KEY:SHIFT, a toolbar or keypad
// button as NUMBER:SHIFT or NUMBER:loc, :x, :y, :width.
#pragma once

#include <cstdint>
#include <string>

#include "output/value_words.h"
#include "kinds/file_kinds.h"

// What a path names.
enum class PathTarget : std::uint8_t { Setting, KeyBinding, ButtonBinding, ButtonX, ButtonY, ButtonWidth };

struct EditPath {
    PathTarget target = PathTarget::Setting;
    int setting = 0;  // a session setting, 0 to 164 in listing order
    int key = 0;      // a key, 0 to 118
    int button = 0;   // a button, as numbered in the listing
    int shift = 0;    // Normal, Shift, Ctrl, Alt
    bool operator==(const EditPath&) const = default;
};

// Reads `text` as a path of a file of `kind`. Returns an empty string, or
// why the path names nothing.
std::string ParsePath(FileKind kind, const char* text, EditPath& path);

// The path as the tool writes it: the setting's label, "F12:Shift",
// "03:Normal", "03:width".
std::string PathName(FileKind kind, const EditPath& path);

