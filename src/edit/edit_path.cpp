// Reading paths: labels, key names, shift names and the words of a button's
// position are matched without their letter case; a key may also be given
// by its number, a button only by its number.
#include "edit/edit_path.h"

#include <cstdio>
#include <cstring>

#include "binding/binding_cell.h"
#include "session/session_model.h"

namespace {

// A decimal number of at most six digits, nothing else; -1 otherwise.
int SmallNumber(const char* text, std::size_t length) {
    // Six digits at most keep the value below 1000000, so it cannot overflow an int. For example,
    // "042" gives 42, while "4a" and "" give -1.
    if (length == 0 || length > 6) return -1;
    int value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Returns the index in ShiftNames of the first name that matches without regard to letter case, or
// -1 when none does.
int ShiftNamed(const char* text) {
    for (int shift = 0; shift < kShiftStates; ++shift) {
        if (SameWords(text, ShiftNames[shift])) return shift;
    }
    return -1;
}

std::string ParseSetting(const char* text, EditPath& path) {
    std::size_t length = std::strlen(text);
    // The label may keep the colon the listing prints after it.
    if (length > 0 && text[length - 1] == ':') --length;
    for (int setting = 0; setting < kSettingCount; ++setting) {
        const char* label = SettingEntry(setting).label;
        // The lengths are compared first so that a label that only begins with the text does not
        // match. For example, "Foo:" is cut to length 3 and matches only a label of exactly three
        // letters.
        if (std::strlen(label) == length && SameWords(text, label, length)) {
            path.target = PathTarget::Setting;
            path.setting = setting;
            return {};
        }
    }
    return "no session setting has this label";
}

std::string ParseKey(const char* key, std::size_t keyLength, int shift, EditPath& path) {
    // Names first: the keys "0" to "9" are named, not numbered.
    int found = -1;
    // The loop stops at the first match. Because of this, "5" is taken as the key named 5 and not
    // as key number 5.
    for (int number = 0; number < kKeyCount && found < 0; ++number) {
        if (std::strlen(KeyNames[number]) == keyLength && SameWords(key, KeyNames[number], keyLength)) found = number;
    }
    // A number is tried only when no name matches, and a number of kKeyCount or more is refused.
    if (found < 0) found = SmallNumber(key, keyLength);
    if (found < 0 || found >= kKeyCount) return "no key has this name or number";
    path.target = PathTarget::KeyBinding;
    path.key = found;
    path.shift = shift;
    return {};
}

std::string ParseButton(FileKind kind, const char* button, std::size_t buttonLength, const char* part,
                        EditPath& path) {
    // Leading zeros are allowed, so "03" gives button 3. The number is not checked here against
    // the count of buttons the file has.
    path.button = SmallNumber(button, buttonLength);
    if (path.button < 0) return "a button is named by its number";
    bool toolbar = kind == FileKind::Toolbar;
    // Shift names are tried before the position words. A toolbar's horizontal position is called
    // "loc", and "y" is accepted only for a keypad.
    if (int shift = ShiftNamed(part); shift >= 0) {
        path.target = PathTarget::ButtonBinding;
        path.shift = shift;
    } else if (SameWords(part, "width")) {
        path.target = PathTarget::ButtonWidth;
    } else if (SameWords(part, toolbar ? "loc" : "x")) {
        path.target = PathTarget::ButtonX;
    } else if (!toolbar && SameWords(part, "y")) {
        path.target = PathTarget::ButtonY;
    } else {
        return toolbar ? "after the button's number comes :Normal, :Shift, :Ctrl, :Alt, :loc or :width"
                       : "after the button's number comes :Normal, :Shift, :Ctrl, :Alt, :x, :y or :width";
    }
    return {};
}

}  // namespace

std::string ParsePath(FileKind kind, const char* text, EditPath& path) {
    // The path is reset so that no field from an earlier parse carries over.
    path = {};
    if (kind == FileKind::Session) return ParseSetting(text, path);
    // The last colon ends the key or button number (no key name holds one).
    const char* colon = std::strrchr(text, ':');
    if (!colon || colon == text) {
        return kind == FileKind::KeyTable ? "a key binding is named KEY:SHIFT, as F12:Shift"
                                          : "a button's value is named NUMBER:SHIFT or NUMBER:width, as 03:Normal";
    }
    std::size_t headLength = static_cast<std::size_t>(colon - text);
    if (kind == FileKind::KeyTable) {
        int shift = ShiftNamed(colon + 1);
        if (shift < 0) return "the shift state is Normal, Shift, Ctrl or Alt";
        return ParseKey(text, headLength, shift, path);
    }
    return ParseButton(kind, text, headLength, colon + 1, path);
}

std::string PathName(FileKind kind, const EditPath& path) {
    // Button numbers are padded to two digits, so 3 prints as "03" and 123 as "123". snprintf cuts
    // a name that would not fit in 64 bytes.
    char name[64];
    switch (path.target) {
        case PathTarget::Setting:
            return SettingEntry(path.setting).label;
        case PathTarget::KeyBinding:
            std::snprintf(name, sizeof name, "%s:%s", KeyNames[path.key], ShiftNames[path.shift]);
            break;
        case PathTarget::ButtonBinding:
            std::snprintf(name, sizeof name, "%02d:%s", path.button, ShiftNames[path.shift]);
            break;
        case PathTarget::ButtonX:
            std::snprintf(name, sizeof name, "%02d:%s", path.button, kind == FileKind::Toolbar ? "loc" : "x");
            break;
        case PathTarget::ButtonY:
            std::snprintf(name, sizeof name, "%02d:y", path.button);
            break;
        case PathTarget::ButtonWidth:
            std::snprintf(name, sizeof name, "%02d:width", path.button);
            break;
    }
    return name;
}
