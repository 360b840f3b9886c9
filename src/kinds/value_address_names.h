// A value's address in the tool's own words, one way for every feature: the
// name --get and --set read and every message prints (a setting's label,
// "F12:Shift", "03:Normal", "03:width"), and the members a JSON document
// gives it, which the tool writes and reads back.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "output/json_writer.h"
#include "run/file_kind.h"
#include "run/value_address.h"

// Reads `text` as the name of a value of a file of `kind`. Returns an empty
// string, or why the name names nothing. Labels, key names, shift names and
// the words of a button's numbers match without their letter case; a key may
// also be given by its number, a button only by its number.
std::string ParseAddress(FileKind kind, const char* text, ValueAddress& address);

// The address as the tool writes it: the setting's label, "F12:Shift",
// "03:Normal", "03:width" ("03" for a button's record, "" for the file).
std::string AddressName(FileKind kind, const ValueAddress& address);

// The name a sheet or the long format keeps, which comes back from a
// spreadsheet as written: AddressName's, but a key whose name another key
// shares, or which a spreadsheet would take for a formula or a text mark
// ("-:Normal", "':Ctrl"), by its number: "27:Normal".
std::string AddressKeptName(FileKind kind, const ValueAddress& address);

// The address as a message places a finding: "" for the file, the setting's
// label, "key 5 F12 Shift", "button 03", "button 03 Alt", "button 03 width".
std::string AddressPlace(FileKind kind, const ValueAddress& address);

// The address's members in an open JSON object: nothing for the file;
// "setting" (the label); "key", "keyName", "shift"; "button"; "button",
// "shift"; "button", "field" (loc, x, y or width).
void WriteAddressJson(JsonWriter& json, FileKind kind, const ValueAddress& address);

// Reads the members WriteAddressJson writes back from `object`. Returns an
// empty string, or why they name no value of a file of `kind`.
std::string ReadAddressJson(FileKind kind, const nlohmann::json& object, ValueAddress& address);
