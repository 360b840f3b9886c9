// Naming and reading addresses. A key's name is matched before its number:
// the keys "0" to "9" are named, not numbered.
#include "kinds/value_address_names.h"

#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "binding/binding_cell.h"
#include "output/value_words.h"
#include "session/session_model.h"

namespace {

// A decimal number of at most six digits, nothing else; -1 otherwise.
int SmallNumber(const char* text, std::size_t length) {
    // Six digits cap the value at 999999, so the sum cannot overflow an int; an empty text or any
    // non-digit gives -1.
    if (length == 0 || length > 6) return -1;
    int value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

int ShiftNamed(const char* text) {
    for (int shift = 0; shift < kShiftStates; ++shift) {
        if (SameWords(text, ShiftNames[shift])) return shift;
    }
    return -1;
}

// The comparison is bounded by `length`, not by the text's end, because ParseAddress shortens
// length to drop a trailing colon that is still in the text. Requiring the label's own length to
// equal it stops a text from matching a longer label that merely starts with it.
int SettingLabelled(const char* text, std::size_t length) {
    for (int setting = 0; setting < kSettingCount; ++setting) {
        const char* label = SettingEntry(setting).label;
        if (std::strlen(label) == length && SameWords(text, label, length)) return setting;
    }
    return -1;
}

int KeyNamed(const char* key, std::size_t keyLength) {
    for (int number = 0; number < kKeyCount; ++number) {
        if (std::strlen(KeyNames[number]) == keyLength && SameWords(key, KeyNames[number], keyLength)) return number;
    }
    // A negative result from SmallNumber passes the kKeyCount test and comes back as -1 unchanged.
    int number = SmallNumber(key, keyLength);
    return number < kKeyCount ? number : -1;
}

// The word after a button's number for one of its numbers.
const char* FieldWord(FileKind kind, AddressTarget target) {
    switch (target) {
        case AddressTarget::ButtonX: return kind == FileKind::Toolbar ? "loc" : "x";
        case AddressTarget::ButtonY: return "y";
        case AddressTarget::ButtonWidth: return "width";
        default: return nullptr;
    }
}

// The number the word after a button's number names, or false.
bool FieldNamed(FileKind kind, const char* word, AddressTarget& target) {
    for (AddressTarget field : {AddressTarget::ButtonX, AddressTarget::ButtonY, AddressTarget::ButtonWidth}) {
        // Toolbars have no y field, so "y" is refused for them, while "loc" maps to ButtonX.
        if (field == AddressTarget::ButtonY && kind == FileKind::Toolbar) continue;
        if (SameWords(word, FieldWord(kind, field))) {
            target = field;
            return true;
        }
    }
    return false;
}

// Shift names are tried before field words. On failure, address.number may already be set; callers
// act only on the returned message.
std::string ParseButton(FileKind kind, const char* button, std::size_t buttonLength, const char* part,
                        ValueAddress& address) {
    address.number = SmallNumber(button, buttonLength);
    if (address.number < 0) return "a button is named by its number";
    if (int shift = ShiftNamed(part); shift >= 0) {
        address.target = AddressTarget::ButtonBinding;
        address.shift = shift;
    } else if (!FieldNamed(kind, part, address.target)) {
        return kind == FileKind::Toolbar
                   ? "after the button's number comes :Normal, :Shift, :Ctrl, :Alt, :loc or :width"
                   : "after the button's number comes :Normal, :Shift, :Ctrl, :Alt, :x, :y or :width";
    }
    return {};
}

}  // namespace

// Returns an empty string on success, otherwise the message to show, and the address is reset
// before parsing. Example: "F12:Shift" has its last colon at offset 3, so the shift comes from
// "Shift" and the key from the first 3 characters, "F12".
std::string ParseAddress(FileKind kind, const char* text, ValueAddress& address) {
    address = {};
    if (kind == FileKind::Session) {
        std::size_t length = std::strlen(text);
        // The label may keep the colon the listing prints after it.
        if (length > 0 && text[length - 1] == ':') --length;
        address.number = SettingLabelled(text, length);
        if (address.number < 0) return "no session setting has this label";
        return {};
    }
    // The last colon ends the key or button number (no key name holds one).
    const char* colon = std::strrchr(text, ':');
    // A colon in first place leaves an empty key or button part, which is refused like a missing
    // colon.
    if (!colon || colon == text) {
        return kind == FileKind::KeyTable ? "a key binding is named KEY:SHIFT, as F12:Shift"
                                          : "a button's value is named NUMBER:SHIFT or NUMBER:width, as 03:Normal";
    }
    std::size_t headLength = static_cast<std::size_t>(colon - text);
    // Everything other than session and key table files is addressed by button.
    if (kind != FileKind::KeyTable) return ParseButton(kind, text, headLength, colon + 1, address);
    int shift = ShiftNamed(colon + 1);
    if (shift < 0) return "the shift state is Normal, Shift, Ctrl or Alt";
    int key = KeyNamed(text, headLength);
    if (key < 0) return "no key has this name or number";
    address = {AddressTarget::KeyBinding, key, shift};
    return {};
}

std::string AddressName(FileKind kind, const ValueAddress& address) {
    // snprintf cuts a longer name at 63 characters rather than overrunning the buffer.
    char name[64];
    switch (address.target) {
        case AddressTarget::File: return {};
        case AddressTarget::Setting: return SettingEntry(address.number).label;
        case AddressTarget::KeyBinding:
            std::snprintf(name, sizeof name, "%s:%s", KeyNames[address.number], ShiftNames[address.shift]);
            break;
        case AddressTarget::ButtonBinding:
            std::snprintf(name, sizeof name, "%02d:%s", address.number, ShiftNames[address.shift]);
            break;
        case AddressTarget::Button: std::snprintf(name, sizeof name, "%02d", address.number); break;
        case AddressTarget::ButtonX:
        case AddressTarget::ButtonY:
        case AddressTarget::ButtonWidth:
            std::snprintf(name, sizeof name, "%02d:%s", address.number, FieldWord(kind, address.target));
            break;
    }
    return name;
}

// A key name that SameWords also matches for another key, or one that starts with =, +, -, @ or ',
// is written by its number instead. For example, key 42 in Normal becomes "42:Normal", which
// KeyNamed reads back to the same key by number.
std::string AddressKeptName(FileKind kind, const ValueAddress& address) {
    if (address.target != AddressTarget::KeyBinding) return AddressName(kind, address);
    const char* key = KeyNames[address.number];
    bool shared = false;
    for (int other = 0; other < kKeyCount && !shared; ++other) {
        shared = other != address.number && SameWords(KeyNames[other], key);
    }
    if (!shared && !std::strchr("=+-@'", key[0])) return AddressName(kind, address);
    char name[64];
    std::snprintf(name, sizeof name, "%d:%s", address.number, ShiftNames[address.shift]);
    return name;
}

// Unlike AddressName, this gives the number, name and shift together, as "key 5 NAME Shift". The
// return after the switch covers a target value outside the enumerators.
std::string AddressPlace(FileKind kind, const ValueAddress& address) {
    char text[96];
    switch (address.target) {
        case AddressTarget::File: return {};
        case AddressTarget::Setting: return SettingEntry(address.number).label;
        case AddressTarget::KeyBinding:
            std::snprintf(text, sizeof text, "key %d %s %s", address.number, KeyNames[address.number],
                          ShiftNames[address.shift]);
            return text;
        case AddressTarget::Button: std::snprintf(text, sizeof text, "button %02d", address.number); return text;
        case AddressTarget::ButtonBinding:
            std::snprintf(text, sizeof text, "button %02d %s", address.number, ShiftNames[address.shift]);
            return text;
        case AddressTarget::ButtonX:
        case AddressTarget::ButtonY:
        case AddressTarget::ButtonWidth:
            std::snprintf(text, sizeof text, "button %02d %s", address.number, FieldWord(kind, address.target));
            return text;
    }
    return {};
}

// File writes no members. Every button target writes "button", then "shift" for a binding or
// "field" for x, y or width; a plain Button writes only its number, because FieldWord gives
// nullptr.
void WriteAddressJson(JsonWriter& json, FileKind kind, const ValueAddress& address) {
    switch (address.target) {
        case AddressTarget::File: return;
        case AddressTarget::Setting:
            json.Key("setting");
            json.Text(SettingEntry(address.number).label);
            return;
        case AddressTarget::KeyBinding:
            json.Key("key");
            json.Number(address.number);
            json.Key("keyName");
            json.Text(KeyNames[address.number]);
            json.Key("shift");
            json.Text(ShiftNames[address.shift]);
            return;
        default: break;
    }
    json.Key("button");
    json.Number(address.number);
    if (address.target == AddressTarget::ButtonBinding) {
        json.Key("shift");
        json.Text(ShiftNames[address.shift]);
    } else if (const char* word = FieldWord(kind, address.target)) {
        json.Key("field");
        json.Text(word);
    }
}

// This reads what WriteAddressJson writes. A session, key table or button object without its own
// member means the whole file and is no error. A "shift" that names no shift state is refused for
// every kind, even a session.
std::string ReadAddressJson(FileKind kind, const nlohmann::json& object, ValueAddress& address) {
    address = {AddressTarget::File, 0, 0};
    if (!object.is_object()) return "an address is a JSON object";
    auto text = [&](const char* name) -> const std::string* {
        auto found = object.find(name);
        return found != object.end() && found->is_string() ? &found->get_ref<const std::string&>() : nullptr;
    };
    // Non-integers, including 3.0, negatives and values above `highest` all give -1.
    auto number = [&](const char* name, int highest) -> int {
        auto found = object.find(name);
        if (found == object.end() || !found->is_number_integer()) return -1;
        auto value = found->get<std::int64_t>();
        return value >= 0 && value <= highest ? static_cast<int>(value) : -1;
    };
    const std::string* shiftName = text("shift");
    int shift = shiftName ? ShiftNamed(shiftName->c_str()) : 0;
    if (shift < 0) return "the shift state is Normal, Shift, Ctrl or Alt";
    if (kind == FileKind::Session) {
        if (!object.contains("setting")) return {};
        const std::string* label = text("setting");
        int setting = label ? SettingLabelled(label->c_str(), label->size()) : -1;
        if (setting < 0) return "no session setting has this label";
        address = {AddressTarget::Setting, setting, 0};
        return {};
    }
    if (kind == FileKind::KeyTable) {
        if (!object.contains("key")) return {};
        int key = number("key", kKeyCount - 1);
        if (key < 0) return "no key has this number";
        if (!shiftName) return "a key binding has its shift state";
        address = {AddressTarget::KeyBinding, key, shift};
        return {};
    }
    if (!object.contains("button")) return {};
    int button = number("button", 999999);
    if (button < 0) return "a button is named by its number";
    address = {AddressTarget::Button, button, 0};
    // A shift state wins over a field, and FieldNamed writes the target straight into
    // address.target. A "field" that is not a string is refused, like a string that names no
    // field.
    if (shiftName) {
        address = {AddressTarget::ButtonBinding, button, shift};
    } else if (const std::string* field = text("field"); field && !FieldNamed(kind, field->c_str(), address.target)) {
        return "no button has this field";
    } else if (object.contains("field") && !field) {
        return "no button has this field";
    }
    return {};
}
