// The four kinds of parameter file, told by the extension after the last
// "." of a name in any letter case. The modes that take many files
// (--table, --check, --get, --set) look their kinds up here; the plain
// listing and comparison keep their own upper-cased extension.
#pragma once

#include <cstdint>

#include "image/rows_in_order.h"

enum class FileKind : std::uint8_t { Session, KeyTable, Toolbar, Keypad };

struct FileKindName {
    FileKind kind;
    const char* extension;  // upper case
    const char* jsonKind;   // as the JSON documents name the kind
};

inline constexpr FileKindName kFileKindNames[] = {
    {FileKind::Session, "SES", "session"},
    {FileKind::KeyTable, "KEY", "keys"},
    {FileKind::Toolbar, "BAR", "toolbar"},
    {FileKind::Keypad, "PAD", "keypad"},
};

// The table holds the kinds in their order, so a kind finds its names.
static_assert(RowsInOrder(kFileKindNames, &FileKindName::kind));
constexpr const FileKindName& NamesOf(FileKind kind) { return kFileKindNames[static_cast<int>(kind)]; }

// The kind of a file named `name`, or nullptr for any other extension.
const FileKindName* FileKindOf(const char* name);
