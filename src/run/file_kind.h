// The four kinds of parameter file, told by the extension after the last
// "." of a name in any letter case, and the one row that describes a kind:
// its names, its versions, its listing and comparison, its rows. Each
// family states its own row (session/session_kind.h, keys/key_table_kind.h,
// panels/panel_kind.h); kinds/file_kinds.h holds them in one table that
// every feature reads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "image/file_image.h"

enum class FileKind : std::uint8_t { Session, KeyTable, Toolbar, Keypad };

struct RunState;
struct FunctionList;
struct CheckedFile;
struct Finding;
class RowDecoder;

// How a row of a file (a setting, a key in one shift state, a button's
// field) names itself, in the words of the kind's listing.
struct RowName {
    int number;          // the setting's section, the key number, the button number
    const char* first;   // the section name, the key name, the field
    const char* second;  // the setting's label, the shift state; nullptr for buttons
};

struct FileKindRow {
    FileKind kind;
    const char* extension;   // upper case
    const char* jsonKind;    // as the JSON documents name the kind
    bool needsFunctionList;  // its bindings name functions of key.lst
    // The version texts the kind opens with, each padded to 20 characters,
    // in the order a message names them; the refusal of any other, without
    // a line end ("Error, Session file version not known").
    const char* const* versionTexts;
    int versionTextCount;
    const char* versionRefusal;
    // The keys of a key table's version, 1 for a known version of another
    // kind, 0 for a version not known.
    int (*knownVersion)(FileImage image);
    // The listing of the run's file, and the comparison of its two
    // (nullptr: the kind is never compared).
    int (*listing)(const RunState& run);
    int (*comparison)(const RunState& run);
    // The check of a file (--check): what in it lies outside its format.
    void (*check)(const CheckedFile& file, const FunctionList& list, std::vector<Finding>& findings);
    // The rows a file of the kind may have, and their names. A row is a
    // number: the setting in listing order, key * 4 + shift, or
    // button * fields + field.
    int rowCount;
    RowName (*nameRow)(int row);
    // A decoder of its files into a value per row (binding/row_value.h),
    // for the outputs of many files.
    std::unique_ptr<RowDecoder> (*rowDecoder)();
};
