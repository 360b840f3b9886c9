// The emulator's function list: the names of the Action, Edit and Oper
// functions that bindings refer to by table position. It is read from the
// installed key.lst or, when that cannot be opened, built from the tool's
// own copy; a 35-byte header gives the byte sizes of the tables that follow.
#pragma once

#include <cstddef>
#include <cstdint>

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

// The layout behind the table starts: the tables follow one another from
// offset 35, each as many 160-byte entries as the signed 16-bit byte size
// of its header field allows (Action at 26, Edit at 28, Oper at 30).
inline constexpr std::int64_t kFunctionTablesStart = 35;
inline constexpr std::int64_t kFunctionEntrySize = 160;
inline constexpr std::int64_t kActionSizeField = 26;
inline constexpr std::int64_t kEditSizeField = 28;
inline constexpr std::int64_t kOperSizeField = 30;

// Where the function list comes from. Runs of the tool always read the
// installed key.lst; tests and the fuzz targets may hand it in as bytes.
struct FunctionListSource {
    enum Origin { InstalledFile, Bytes, Missing };
    Origin origin = InstalledFile;
    const unsigned char* bytes = nullptr;  // the file's bytes, for Origin Bytes
    std::size_t size = 0;
};

struct FunctionList {
    OwnedBlock block;
    FileImage image;
    bool builtIn = false;  // key.lst could not be opened: the tool's own copy
    std::int64_t actionStart = 0;
    std::int64_t editStart = 0;
    std::int64_t operStart = 0;
};

enum class FunctionListLoad {
    Loaded,    // from key.lst, or built in when key.lst cannot be opened or read
    Invalid,   // key.lst does not start with its version text
    NoMemory,  // no block for it; LastErrorCode() tells why
};

// Makes `list` from key.lst, or from the built-in list when key.lst cannot
// be opened or read (list.builtIn then tells the caller to say so). Prints
// nothing: what the run shows of it is the report's business.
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
struct FunctionText {
    TextView text;
    bool macro;  // `text` is a macro name; ".mac" follows it on screen
    int ShownLength() const { return text.length + (macro ? 4 : 0); }
};

// The text for a binding of `type` (0-15) and `index`.
FunctionText LookupFunctionName(const FunctionList& list, std::uint8_t type, std::uint8_t index,
                                const MacroNames& macros);

// The index of the entry named `name` in the table of `type` (Action, Edit
// or Oper), among the entries the table's size in the header holds, at most
// 256: the first of that very spelling, else the first that differs only in
// ASCII letter case; -1 when there is none. An empty name is never found.
int FindFunctionIndex(const FunctionList& list, std::uint8_t type, const char* name, std::size_t length);
