// Loading key.lst and turning a binding's type and index into its text.
// The header's sizes are trusted as the file gives them; a table position
// that lands outside the block reads as zeros, an empty name.
#include "funclist/function_list.h"

#include <algorithm>
#include <cstring>

namespace {

// Unopened sends an installed or Missing list to the built-in copy, but a named list to
// Unreadable.
enum class ListFile { Unopened, Read, NoMemory };

// Reads key.lst into `block`. A read that fails counts as a failed open:
// the built-in list takes the file's place.
ListFile ReadInstalledList(const FunctionListSource& source, OwnedBlock& block) {
    // A Missing source opens nothing, so the loader builds the built-in list.
    if (source.origin == FunctionListSource::Missing) return ListFile::Unopened;
    // The bytes are copied into a zeroed block, truncated to kImageSize, and any shorter input
    // leaves the rest zero. An empty input leaves the whole block zero, which fails the version
    // check and loads as Invalid.
    if (source.origin == FunctionListSource::Bytes) {
        block.reset(AllocateZeroedBlock(kImageSize));
        if (!block) return ListFile::NoMemory;
        if (source.size) {
            std::memcpy(block.get(), source.bytes,
                        source.size < std::size_t(kImageSize) ? source.size : std::size_t(kImageSize));
        }
        return ListFile::Read;
    }
    FileHandle handle;
    if (source.origin == FunctionListSource::NamedFile ? !OpenFileForRead(source.path, &handle)
                                                       : !OpenInstalledFile(kFunctionListPath, &handle)) {
        return ListFile::Unopened;
    }
    block.reset(AllocateZeroedBlock(kImageSize));
    if (!block) {
        CloseFile(handle);
        return ListFile::NoMemory;
    }
    // A failed read frees the block before reporting Unopened, so the built-in path allocates a
    // fresh one.
    bool read = ReadWholeFile(handle, block.get(), kImageSize);
    CloseFile(handle);
    if (!read) block.reset();
    return read ? ListFile::Read : ListFile::Unopened;
}

// Gives the offset of entry `index`'s name; a uint8 index reaches at most position 255. With the
// built-in list, Edit index 3 gives 8035 + 480 + 2 = 8517. A position outside the block reads as
// an empty name.
TextView TableName(const FunctionList& list, std::int64_t tableStart, std::uint8_t index) {
    return ReadText(list.image, tableStart + kFunctionEntrySize * index + kFunctionNameOffset);
}

// Character n as a one-character text of its own.
constexpr struct Characters {
    char text[256];
    constexpr Characters() : text() {
        for (int i = 0; i < 256; ++i) text[i] = static_cast<char>(i);
    }
} kCharacters;

}  // namespace

FunctionListLoad LoadFunctionList(const FunctionListSource& source, FunctionList& list) {
    OwnedBlock block;
    bool builtIn = false;
    switch (ReadInstalledList(source, block)) {
        case ListFile::Read:
            // A list that opened and read must carry the version text; the built-in copy is not
            // checked.
            if (!HasVersionText(FileImage{block.get()}, kFunctionListVersion)) return FunctionListLoad::Invalid;
            break;
        case ListFile::NoMemory:
            return FunctionListLoad::NoMemory;
        case ListFile::Unopened:
            if (source.origin == FunctionListSource::NamedFile) return FunctionListLoad::Unreadable;
            block.reset(AllocateZeroedBlock(kImageSize));
            if (!block) return FunctionListLoad::NoMemory;
            BuildBuiltinFunctionList(block.get());
            builtIn = true;
            break;
    }
    list.block = std::move(block);
    list.image.bytes = list.block.get();
    list.builtIn = builtIn;
    list.path = source.Path();
    list.actionStart = kFunctionTablesStart;
    // The table starts follow from the header's signed sizes: the built-in list gives 35, 8035 and
    // 18595. A start that lands outside the block only yields empty names through the
    // bounds-checked readers.
    list.editStart = list.actionStart + ReadI16(list.image, kActionSizeField);
    list.operStart = list.editStart + ReadI16(list.image, kEditSizeField);
    return FunctionListLoad::Loaded;
}

void IndexMacroNames(FileImage image, std::int64_t listStart, MacroNames& names) {
    names.image = image;
    std::int64_t position = listStart;
    // Every one of the 256 starts is filled, each just past the previous text's NUL. Starts beyond
    // the last name fall on whatever bytes follow the list, and past the block each start moves on
    // by one.
    for (std::int64_t& start : names.start) {
        start = position;
        position = NextTextStart(image, position);
    }
}

FunctionText LookupFunctionName(const FunctionList& list, std::uint8_t type, std::uint8_t index,
                                const MacroNames& macros) {
    switch (type) {
        case kTypeAction:
            return {TableName(list, list.actionStart, index), false};
        case kTypeEdit:
            return {TableName(list, list.editStart, index), false};
        case kTypeOper:
            return {TableName(list, list.operStart, index), false};
        case kTypeChar:
            // Index 0 gives an empty text rather than a NUL character.
            return {{&kCharacters.text[index], index ? 1 : 0}, false};
        case kTypeMacro:
            return {ReadText(macros.image, macros.start[index]), true};
        default:
            // Types 5 and up have no table and show nothing.
            return {{"", 0}, false};
    }
}

namespace {

// Only ASCII A to Z are folded to lower case; every other byte must match exactly.
bool SameLetters(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

}  // namespace

int FindFunctionIndex(const FunctionList& list, std::uint8_t type, const char* name, std::size_t length) {
    // Any type that is neither Action nor Edit is searched in the Oper table.
    std::int64_t start = type == kTypeAction ? list.actionStart : type == kTypeEdit ? list.editStart : list.operStart;
    std::int64_t sizeField = type == kTypeAction ? kActionSizeField : type == kTypeEdit ? kEditSizeField : kOperSizeField;
    std::int64_t size = ReadI16(list.image, sizeField);
    // Only whole entries count, capped at 256 because TableName takes a uint8 index, and a zero or
    // negative size means none. For the built-in Edit table this gives 10560 / 160 = 66.
    std::int64_t count = std::min<std::int64_t>(size > 0 ? size / kFunctionEntrySize : 0, 256);
    if (length == 0) return -1;
    // Exact spellings are tried across the whole table before any caseless match. An exact match
    // at a later position therefore wins over an earlier one that differs only in case.
    for (bool caseless : {false, true}) {
        for (int index = 0; index < count; ++index) {
            TextView entry = TableName(list, start, static_cast<std::uint8_t>(index));
            // The lengths are compared first, so neither comparison reads past the entry's text or
            // the given name.
            if (static_cast<std::size_t>(entry.length) != length) continue;
            if (caseless ? SameLetters(entry.data, name, length) : std::memcmp(entry.data, name, length) == 0) {
                return index;
            }
        }
    }
    return -1;
}
