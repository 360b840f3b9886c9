// The emulator's function list: the names of the Action, Edit and Oper
// functions that bindings refer to by table position. It is read from the
// installed key.lst or, when that cannot be opened, built from the tool's
// own copy; a 35-byte header gives the byte sizes of the tables that follow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/file_image.h"
#include "platform/platform.h"

inline constexpr char kFunctionListPath[] = "c:\\Program Files (x86)\\Olverun\\TarnuTN3270\\key.lst";

// The function types a binding names by number; 5 to 15 name nothing.
enum FunctionType : std::uint8_t {
    kTypeAction = 0,
    kTypeEdit = 1,
    kTypeChar = 2,
    kTypeOper = 3,
    kTypeMacro = 4,
};

// The layout of the list, stated once for its reader and the built-in
// copy: a 24-byte version field (the version text, then blanks), a word at
// 24 the reader passes over, the byte sizes of the three tables (16-bit,
// Action at 26, Edit at 28, Oper at 30) and their entry counts (one byte
// each from 32); the tables follow one another from offset 35, each as
// many 160-byte entries as its size allows. An entry holds its code, its
// name from byte 2 and its description from byte 32.
inline constexpr char kFunctionListVersion[21] = "Tarnu Keylist V1.00 ";
inline constexpr std::int64_t kFunctionListVersionField = 24;
inline constexpr std::int64_t kFunctionListWordField = 24;
inline constexpr std::int64_t kActionSizeField = 26;
inline constexpr std::int64_t kEditSizeField = 28;
inline constexpr std::int64_t kOperSizeField = 30;
inline constexpr std::int64_t kFunctionCountsField = 32;  // Action, Edit, Oper: one byte each
inline constexpr std::int64_t kFunctionTablesStart = 35;
inline constexpr std::int64_t kFunctionEntrySize = 160;
inline constexpr std::int64_t kFunctionNameOffset = 2;
inline constexpr std::int64_t kFunctionNameField = 30;
inline constexpr std::int64_t kFunctionDescriptionOffset = kFunctionNameOffset + kFunctionNameField;
inline constexpr std::int64_t kFunctionDescriptionField = 128;
static_assert(kFunctionCountsField + 3 == kFunctionTablesStart);
static_assert(kFunctionDescriptionOffset + kFunctionDescriptionField == kFunctionEntrySize);

// Where the function list comes from: the installed key.lst, or the file
// a run with options names (--function-list); tests and the fuzz targets
// may hand it in as bytes.
struct FunctionListSource {
    enum Origin { InstalledFile, Bytes, Missing, NamedFile };
    Origin origin = InstalledFile;
    const unsigned char* bytes = nullptr;  // the file's bytes, for Origin Bytes
    std::size_t size = 0;
    const char* path = nullptr;  // for Origin NamedFile
    // The name the run's messages give the list.
    const char* Path() const { return origin == NamedFile ? path : kFunctionListPath; }
};

struct FunctionList {
    OwnedBlock block;
    FileImage image;
    const char* path = kFunctionListPath;  // where it was read from, as the run's messages name it
    bool builtIn = false;  // key.lst could not be opened: the tool's own copy
    std::int64_t actionStart = 0;
    std::int64_t editStart = 0;
    std::int64_t operStart = 0;
};

enum class FunctionListLoad {
    Loaded,    // from key.lst, or built in when key.lst cannot be opened or read
    Invalid,   // key.lst does not start with its version text
    NoMemory,  // no block for it; LastErrorCode() tells why
    Unreadable,  // a list named by the run cannot be opened or read; LastErrorCode() tells why
};

// Makes `list` from key.lst, or from the built-in list when key.lst cannot
// be opened or read (list.builtIn then tells the caller to say so); a list
// the run names is never replaced by the built-in one. Prints nothing:
// what the run shows of it is the report's business.
FunctionListLoad LoadFunctionList(const FunctionListSource& source, FunctionList& list);

// Writes the built-in function list into a zero-filled block of
// kImageSize bytes.
void BuildBuiltinFunctionList(std::uint8_t* block);

// Where each macro name of a file's MacroNameList starts, found once per
// file: a binding names macro n by a byte, so 256 starts cover them all.
struct MacroNames {
    FileImage image;
    std::int64_t start[256];
};
void IndexMacroNames(FileImage image, std::int64_t listStart, MacroNames& names);

// The text shown for a binding: a table name, a one-character text, a
// macro name (shown with ".mac" after it) or nothing. The text points into
// the function list, the file's image or constant storage, so it stays
// valid as long as they do.
inline constexpr char kMacroSuffix[] = ".mac";
inline constexpr int kMacroSuffixLength = sizeof kMacroSuffix - 1;
struct FunctionText {
    TextView text;
    bool macro;  // `text` is a macro name; ".mac" follows it on screen
    // What follows the text on screen: ".mac" after a macro name, else "".
    const char* Suffix() const { return macro ? kMacroSuffix : ""; }
    int ShownLength() const { return text.length + (macro ? kMacroSuffixLength : 0); }
    // The byte at `at` (below ShownLength()) as shown: the text, then the suffix.
    char ShownByte(int at) const { return at < text.length ? text.data[at] : kMacroSuffix[at - text.length]; }
    // The whole text as shown, added to `shown`.
    void AppendShown(std::string& shown) const {
        shown.append(text.data, static_cast<std::size_t>(text.length));
        shown += Suffix();
    }
};

// The text for a binding of `type` (0-15) and `index`.
FunctionText LookupFunctionName(const FunctionList& list, std::uint8_t type, std::uint8_t index,
                                const MacroNames& macros);

// The index of the entry named `name` in the table of `type` (Action, Edit
// or Oper), among the entries the table's size in the header holds, at most
// 256: the first of that very spelling, else the first that differs only in
// ASCII letter case; -1 when there is none. An empty name is never found.
int FindFunctionIndex(const FunctionList& list, std::uint8_t type, const char* name, std::size_t length);
