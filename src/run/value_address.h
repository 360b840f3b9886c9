// Where one value of a file is, said one way by every feature: a session
// setting, a key's binding in one shift state, a toolbar or keypad button,
// one of its bindings or one of its numbers, or the file as a whole. How an
// address is named, read back and written as JSON is in
// kinds/value_address_names.h, beside the kinds whose words it uses.
#pragma once

#include <cstdint>

// What an address names. The four a button's record holds stand together,
// in the order of the record.
enum class AddressTarget : std::uint8_t {
    Setting,        // number: the setting, 0 to 164 in listing order
    KeyBinding,     // number: the key, 0 to 118; shift
    ButtonBinding,  // number: the button, as numbered in the listing; shift
    ButtonX,        // number: the button; its x (a toolbar's loc)
    ButtonY,        // number: the button; its y (keypads only)
    ButtonWidth,    // number: the button; its width
    File,           // the file as a whole, or a header field (nothing to set)
    Button,         // number: the button's record as a whole (nothing to set)
};

struct ValueAddress {
    AddressTarget target = AddressTarget::Setting;
    int number = 0;  // the setting, key or button
    int shift = 0;   // Normal, Shift, Ctrl, Alt: for a binding only
    bool operator==(const ValueAddress&) const = default;
};
