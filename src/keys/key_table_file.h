// A key table file: a 20-byte version text, 4 bytes never read, then for
// each key four binding cells (Normal, Shift, Ctrl, Alt), then the
// MacroNameList. The version fixes the key count and so where the names begin.
#pragma once

#include <cstdint>
#include <cstdio>

#include "binding/binding.h"
#include "funclist/function_list.h"
#include "image/file_image.h"

struct KeyTableVersion {
    char text[21];  // compared on its 20 characters, no terminator in the file
    int keyCount;
};

// Tried in this order; the first match wins.
inline constexpr KeyTableVersion kKeyTableVersions[] = {
    {"Tarnu Keytable V1.00", 116},
    {"Tarnu Keytable V1.01", 119},
    {"Tarnu Keytable V1.26", 119},
};
inline constexpr char kKeyTableVersionRefusal[] = "Error, Keyfile version not known";

inline constexpr std::int64_t kKeyBindingsOffset = 24;
inline constexpr std::int64_t kKeyBindingSize = 2 * kShiftStates;

consteval bool VersionsFitTheKeyNames() {
    for (const KeyTableVersion& version : kKeyTableVersions) {
        if (version.keyCount <= 0 || version.keyCount > kKeyCount) return false;
        if (version.text[20] != '\0' || version.text[19] == '\0') return false;
    }
    return true;
}
static_assert(VersionsFitTheKeyNames());

constexpr std::int64_t KeyCellOffset(int key, int shift) {
    return kKeyBindingsOffset + kKeyBindingSize * key + 2 * shift;
}

constexpr std::int64_t KeyMacroListStart(int keyCount) {
    return kKeyBindingsOffset + kKeyBindingSize * keyCount;
}
static_assert(KeyMacroListStart(116) == 952 && KeyMacroListStart(119) == 976);

// The key count of the image's version, or 0 when no version matches.
int KeyCountOf(FileImage image);

// A key table decoded: every binding of every key of its version, with the
// text a reader sees for it.
struct KeyTable {
    FileImage image;
    int keyCount = 0;
    MacroNames macros;
    Binding bindings[kKeyCount][kShiftStates];
};
void DecodeKeyTable(const FunctionList& list, FileImage image, int keyCount, KeyTable& table);

// The function column of a key table row is padded to this width.
inline constexpr int kKeyFunctionColumn = 24;

// True when a key table row shows the two bindings alike: the same type
// name and flags, and function texts equal once padded to their column (so
// a Char NUL and a Char blank look the same). Comparisons judge by this.
bool ShownAlike(const Binding& a, const Binding& b);

// The rows of a comparison: one per key and shift state shown differently,
// in key order.
struct KeyRow {
    std::uint8_t key;
    std::uint8_t shift;
};
struct KeyTableDifferences {
    int count = 0;
    KeyRow rows[kKeyCount * kShiftStates];
};
void CompareKeyTables(const KeyTable& first, const KeyTable& second, KeyTableDifferences& differences);

// The outputs of the two key table reports: text (key_table_text.cpp) and
// JSON (key_table_json.cpp). `names` are the file names as given.
struct RunState;
void PrintKeyTableHeadingText(const RunState& run);
void PrintKeyTableListingText(const RunState& run, const KeyTable& table);
void PrintKeyTableComparisonText(const RunState& run, const KeyTable& first, const KeyTable& second,
                                 const KeyTableDifferences& differences);
void WriteKeyTableListingJson(const RunState& run, const FunctionList& list, const KeyTable& table);
void WriteKeyTableComparisonJson(const RunState& run, const FunctionList& list, const KeyTable& first,
                                 const KeyTable& second, const KeyTableDifferences& differences);
// The HTML pages (key_table_html.cpp).
void WriteKeyTableListingHtml(const RunState& run, const FunctionList& list, const KeyTable& table);
void WriteKeyTableComparisonHtml(const RunState& run, const FunctionList& list, const KeyTable& first,
                                 const KeyTable& second, const KeyTableDifferences& differences);
