// One value of one file, found by its path: shown as the listing shows it,
// or given a new value written into the file's bytes. Only the bytes of the
// named field are written; bits that share a byte with it keep their state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "funclist/function_list.h"
#include "image/field_bytes.h"
#include "image/file_image.h"
#include "kinds/file_kinds.h"
#include "kinds/value_address_names.h"

struct Panel;

// What the values of one file depend on besides its bytes.
struct EditContext {
    FileKind kind = FileKind::Session;
    const FunctionList* functions = nullptr;  // key tables, toolbars and keypads
    int keyCount = 0;                         // key tables: the version's key count
    // A toolbar's or keypad's buttons as decoded from the image, for
    // showing many of its values (nullptr: decoded for each value).
    const Panel* panel = nullptr;
};

// The value at `path` as --get prints it: a setting as its listing line
// shows it, a binding as "TYPE I R FUNCTION" (the row of the listing, with
// single blanks), a button's position or width as its number. Returns an
// empty string, or why the file has no such value.
[[nodiscard]] std::string ShowField(const EditContext& context, FileImage image, const ValueAddress& path,
                                    std::string& shown);

// Gives `path` the value `value` (bytes in the files' encoding) in
// `bytes`, a file's image of at least kImageSize bytes, and tells which
// bytes it wrote. Returns an empty string, or why the value is refused
// (then nothing was written).
std::string SetField(const EditContext& context, std::vector<std::uint8_t>& bytes, const ValueAddress& path,
                     const std::string& value, FieldSpans& spans);

// Where the bytes of a value object lie, as a listing's JSON gives them in
// its "hex": a setting's field (a pair's two numbers one after the other),
// a binding's cell, a button's own record fields (the same for the paths
// of its loc or x, y and width). `ownBits` are the bits of each byte that
// are the value's: all, but for a flag kept in one bit of a byte that
// other flags share.
struct ValueBytes {
    static constexpr int kMaxRuns = 5;
    int count = 0;
    ByteRun runs[kMaxRuns] = {};
    std::uint8_t ownBits = 0xFF;
    std::int64_t Size() const {
        std::int64_t size = 0;
        for (int run = 0; run < count; ++run) size += runs[run].size;
        return size;
    }
};
// Returns an empty string, or why the file has no such value.
[[nodiscard]] std::string LocateValueBytes(const EditContext& context, FileImage image, const ValueAddress& path,
                                           ValueBytes& where);

// Writes `given`, where.Size() bytes in the order of `where`, into `bytes`
// (of each byte only the value's own bits). Returns false, `bytes` as they
// were, when that would change more than the value: in a toolbar or keypad
// whose records overlap, bytes another value reads too, the record walk,
// or whether a button is a separator.
bool PutValueBytes(const EditContext& context, std::vector<std::uint8_t>& bytes, const ValueAddress& path,
                   const ValueBytes& where, const std::uint8_t* given);
