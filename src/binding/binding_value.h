// A binding as a value of --get and --set: "TYPE I R FUNCTION" (the row
// of a listing, with single blanks), read from a decoded cell and written
// back through the cell's codec.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "image/field_bytes.h"

// The value as --get prints it.
void ShowBindingValue(const Binding& binding, std::string& shown);

// Writes `value`, "TYPE FUNCTION" or "TYPE I R FUNCTION", into the cell at
// `offset` of `bytes`: the function found in `functions` or, for a macro,
// among the file's `macros`. Returns why the value is refused, or "".
std::string WriteBindingValue(const FunctionList& functions, const MacroNames& macros, std::vector<std::uint8_t>& bytes,
                              std::int64_t offset, const std::string& value, FieldSpans& spans);
