// A value's address: every name the tool prints reads back as the address it
// names, whatever the letter case, and so do the JSON members it writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "binding/binding_cell.h"
#include "kinds/value_address_names.h"
#include "rows/row_names.h"
#include "session/session_model.h"

namespace {

// Groups the addresses by file kind, because AddressName, ParseAddress, WriteAddressJson and
// ReadAddressJson all take the kind along with the address.
struct KindAddresses {
    FileKind kind;
    std::vector<ValueAddress> addresses;
};

// Every value of every kind: each setting, each key's binding in each shift
// state, and each binding and number of the buttons 0 to 120 (the name of a
// button's number has at least two digits, and more past 99).
std::vector<KindAddresses> EveryValue() {
    std::vector<KindAddresses> all;
    KindAddresses session{FileKind::Session, {}};
    // A setting uses only its index; the third field stays 0 and is used as a shift state only by
    // key and button bindings.
    for (int setting = 0; setting < kSettingCount; ++setting) session.addresses.push_back({AddressTarget::Setting, setting, 0});
    all.push_back(session);
    KindAddresses keys{FileKind::KeyTable, {}};
    for (int key = 0; key < kKeyCount; ++key) {
        for (int shift = 0; shift < kShiftStates; ++shift) keys.addresses.push_back({AddressTarget::KeyBinding, key, shift});
    }
    all.push_back(keys);
    for (FileKind kind : {FileKind::Toolbar, FileKind::Keypad}) {
        KindAddresses panel{kind, {}};
        // The bound is inclusive, so there are 121 buttons, and the names cross from two digits to
        // three at button 100.
        for (int button = 0; button <= 120; ++button) {
            for (int shift = 0; shift < kShiftStates; ++shift) panel.addresses.push_back({AddressTarget::ButtonBinding, button, shift});
            panel.addresses.push_back({AddressTarget::ButtonX, button, 0});
            // Only the keypad gets a Y address per button, so each keypad button has one more
            // address than a toolbar button.
            if (kind == FileKind::Keypad) panel.addresses.push_back({AddressTarget::ButtonY, button, 0});
            panel.addresses.push_back({AddressTarget::ButtonWidth, button, 0});
        }
        all.push_back(panel);
    }
    return all;
}

// Changes only the ASCII capitals A to Z and leaves every other byte as it is, so the result does
// not depend on the locale.
std::string Lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// The members WriteAddressJson writes, as a JSON parser reads them.
nlohmann::json Written(FileKind kind, const ValueAddress& address) {
    char* text = nullptr;
    std::size_t length = 0;
    // open_memstream grows its own buffer; text and length are set only when the stream is flushed
    // or closed, so they are read after fclose and the buffer is freed here.
    std::FILE* out = open_memstream(&text, &length);
    {
        JsonWriter json(out);
        // The members are wrapped in one object so that the parser receives a complete JSON
        // document.
        json.BeginObject();
        WriteAddressJson(json, kind, address);
        json.EndObject();
        json.Finish();
    }
    std::fclose(out);
    nlohmann::json parsed = nlohmann::json::parse(std::string(text, length));
    std::free(text);
    return parsed;
}

TEST(ValueAddresses, EveryNameAndEveryJsonReadsBackAsItsAddress) {
    for (const KindAddresses& kind : EveryValue()) {
        for (const ValueAddress& address : kind.addresses) {
            std::string name = AddressName(kind.kind, address);
            for (const std::string& given : {name, Lowered(name)}) {
                // Starts as a File address with -1 in both numbers, which no address from
                // EveryValue has. A ParseAddress that returned "" without writing would therefore
                // fail the comparison.
                ValueAddress parsed{AddressTarget::File, -1, -1};
                ASSERT_EQ(ParseAddress(kind.kind, given.c_str(), parsed), "") << given;
                EXPECT_EQ(parsed, address) << given;
            }
            ValueAddress read{AddressTarget::File, -1, -1};
            nlohmann::json members = Written(kind.kind, address);
            // An empty string from ReadAddressJson means success; any other text is its refusal.
            ASSERT_EQ(ReadAddressJson(kind.kind, members, read), "") << members.dump();
            EXPECT_EQ(read, address) << members.dump();
        }
    }
}

TEST(ValueAddresses, PlacesWithoutAValueKeepTheirJson) {
    const std::pair<FileKind, ValueAddress> places[] = {
        {FileKind::Session, {AddressTarget::File, 0, 0}},
        {FileKind::KeyTable, {AddressTarget::File, 0, 0}},
        {FileKind::Toolbar, {AddressTarget::Button, 7, 0}},
        {FileKind::Keypad, {AddressTarget::File, 0, 0}},
    };
    for (const auto& [kind, address] : places) {
        // Starts as a Setting address, which differs from every place in the list, so the read
        // must overwrite it.
        ValueAddress read{AddressTarget::Setting, -1, -1};
        ASSERT_EQ(ReadAddressJson(kind, Written(kind, address), read), "");
        EXPECT_EQ(read, address);
    }
    // For key 0 in shift state 1, the JSON holds the key twice, as its number and as its name from
    // KeyNames, and holds the shift state as the word "Shift" rather than the number 1.
    const nlohmann::json key = {{"key", 0}, {"keyName", KeyNames[0]}, {"shift", "Shift"}};
    EXPECT_EQ(Written(FileKind::KeyTable, {AddressTarget::KeyBinding, 0, 1}), key);
}

TEST(ValueAddresses, NamesOfNoValueAreRefusedWithTheirReason) {
    const struct {
        FileKind kind;
        const char* text;
        const char* refusal;
    } cases[] = {
        {FileKind::Session, "No Such Label", "no session setting has this label"},
        {FileKind::KeyTable, "F12", "a key binding is named KEY:SHIFT, as F12:Shift"},
        {FileKind::KeyTable, "F12:Hyper", "the shift state is Normal, Shift, Ctrl or Alt"},
        {FileKind::KeyTable, "119:Normal", "no key has this name or number"},
        {FileKind::Toolbar, "03:y", "after the button's number comes :Normal, :Shift, :Ctrl, :Alt, :loc or :width"},
        {FileKind::Keypad, "03:loc", "after the button's number comes :Normal, :Shift, :Ctrl, :Alt, :x, :y or :width"},
        {FileKind::Keypad, "x3:width", "a button is named by its number"},
        {FileKind::Keypad, ":width", "a button's value is named NUMBER:SHIFT or NUMBER:width, as 03:Normal"},
    };
    for (const auto& c : cases) {
        ValueAddress address;
        // The refusal text is compared word for word, so changing a message in ParseAddress breaks
        // this test.
        EXPECT_EQ(ParseAddress(c.kind, c.text, address), c.refusal) << c.text;
    }
    const struct {
        FileKind kind;
        const char* json;
    } badJson[] = {
        {FileKind::Session, R"({"setting":"No Such Label"})"},
        {FileKind::KeyTable, R"({"key":119,"shift":"Normal"})"},
        {FileKind::KeyTable, R"({"key":3})"},
        {FileKind::Toolbar, R"({"button":2,"field":"y"})"},
        {FileKind::Keypad, R"({"button":-1})"},
        {FileKind::Keypad, R"({"button":2,"shift":"Hyper"})"},
    };
    for (const auto& c : badJson) {
        ValueAddress address;
        // For JSON, only the fact of a refusal is checked, not its text.
        EXPECT_NE(ReadAddressJson(c.kind, nlohmann::json::parse(c.json), address), "") << c.json;
    }
}

// Each row of the many-file outputs holds one value, and its name, read
// back, is that value's address.
TEST(ValueAddresses, EveryRowHoldsTheAddressItsNameReadsAs) {
    for (FileKind kind : {FileKind::Session, FileKind::KeyTable, FileKind::Toolbar, FileKind::Keypad}) {
        // Each row is checked both ways: the row gives an address, the row's path text parses to
        // that same address, and the address maps back to the same row.
        for (int row = 0; row < RowsOfKind(kind); ++row) {
            const ValueAddress address = AddressOfRow(kind, row);
            ValueAddress parsed{AddressTarget::File, -1, -1};
            ASSERT_EQ(ParseAddress(kind, PathOfRow(kind, row).text, parsed), "") << PathOfRow(kind, row).text;
            EXPECT_EQ(parsed, address) << PathOfRow(kind, row).text;
            EXPECT_EQ(RowOfAddress(kind, address), row) << PathOfRow(kind, row).text;
        }
    }
    // A toolbar has no Y field, and a session has no key bindings, so neither address has a row
    // and both map to -1.
    EXPECT_EQ(RowOfAddress(FileKind::Toolbar, {AddressTarget::ButtonY, 3, 0}), -1);
    EXPECT_EQ(RowOfAddress(FileKind::Session, {AddressTarget::KeyBinding, 3, 0}), -1);
}

}  // namespace
