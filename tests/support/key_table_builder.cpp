/*
 * Lays out a key table as the version text at 0, four unread bytes at 20, eight binding bytes per
 * key from 24 and then the macro names. The setters only store their parts, and Build writes them
 * all into one image.
 */
#include "key_table_builder.h"

#include <stdexcept>

#include "image_builder.h"

KeyTableBuilder::KeyTableBuilder(KeyVersion version) {
    switch (version) {
        case KeyVersion::V1_00: versionText_ = "Tarnu Keytable V1.00", keyCount_ = 116; break;
        case KeyVersion::V1_01: versionText_ = "Tarnu Keytable V1.01", keyCount_ = 119; break;
        case KeyVersion::V1_26: versionText_ = "Tarnu Keytable V1.26", keyCount_ = 119; break;
    }
    // There are two bytes for each of the four shift states of a key, so a V1.26 table with 119
    // keys starts with 952 zero bytes.
    bindings_.assign(8 * static_cast<std::size_t>(keyCount_), 0);
}

KeyTableBuilder& KeyTableBuilder::Bind(int key, Shift shift, Cell cell) {
    if (key < 0 || key >= keyCount_) throw std::out_of_range("key " + std::to_string(key));
    // This offset counts within the bindings, not the file: key 37 Ctrl gives 8*37 + 2*2 = 300,
    // which is file byte 324.
    std::size_t at = 8 * static_cast<std::size_t>(key) + 2 * static_cast<std::size_t>(shift);
    bindings_[at] = cell.first;
    bindings_[at + 1] = cell.index;
    return *this;
}

KeyTableBuilder& KeyTableBuilder::Macros(const std::vector<std::string>& names) {
    macros_ = names;
    return *this;
}

KeyTableBuilder& KeyTableBuilder::VersionText(const std::string& text) {
    if (text.size() > 20) throw std::length_error("a version text has 20 bytes");
    versionText_ = text;
    return *this;
}

KeyTableBuilder& KeyTableBuilder::Unread(const std::string& fourBytes) {
    if (fourBytes.size() != 4) throw std::length_error("bytes 20 to 23 are four bytes");
    unread_ = fourBytes;
    return *this;
}

Bytes KeyTableBuilder::Build() const {
    // Starting at MacroListStart() makes a table with no macros end right after its bindings, at
    // 976 bytes for V1.26.
    ImageBuilder file(MacroListStart());
    file.Chars(0, versionText_).Chars(20, unread_).Raw(24, bindings_);
    std::size_t at = MacroListStart();
    for (const std::string& name : macros_) {
        file.Text(at, name);
        at += name.size() + 1;
    }
    return file.Build();
}
