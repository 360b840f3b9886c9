// One value of one file, found by its path: shown as the listing shows it,
// or given a new value written into the file's bytes. Only the bytes of the
// named field are written; bits that share a byte with it keep their state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "edit/edit_path.h"
#include "funclist/function_list.h"
#include "image/field_bytes.h"
#include "image/file_image.h"

// What the values of one file depend on besides its bytes.
struct EditContext {
    FileKind kind = FileKind::Session;
    const FunctionList* functions = nullptr;  // key tables, toolbars and keypads
    int keyCount = 0;                         // key tables: the version's key count
};

// The value at `path` as --get prints it: a setting as its listing line
// shows it, a binding as "TYPE I R FUNCTION" (the row of the listing, with
// single blanks), a button's position or width as its number. Returns an
// empty string, or why the file has no such value.
std::string ShowField(const EditContext& context, FileImage image, const EditPath& path, std::string& shown);

// Gives `path` the value `value` (bytes in the files' encoding) in
// `bytes`, a file's image of at least kImageSize bytes, and tells which
// bytes it wrote. Returns an empty string, or why the value is refused
// (then nothing was written).
std::string SetField(const EditContext& context, std::vector<std::uint8_t>& bytes, const EditPath& path,
                     const std::string& value, FieldSpans& spans);
