// The rows of each kind of file, as every many-file output names them: a
// session profile's 165 settings, a key table's keys in their four shift
// states, a toolbar's or keypad's button fields. A row is a number: the
// setting in listing order, key * 4 + shift, or button * fields + field.
// And the choice of rows a run makes with --only and --ignore.
#pragma once

#include <cstdint>
#include <iterator>
#include <vector>

#include "kinds/file_kinds.h"
#include "run/value_address.h"

// How a row names itself, in the words of the kind's listing.
RowName NameRow(FileKind kind, int row);

// The rows a file of the kind may have: 165 settings, 119 keys in four
// shift states, the fields of 256 buttons (more than a toolbar or keypad
// holds).
int RowsOfKind(FileKind kind);

// The row as --get and --set name it: "Session Name", "F12:Shift" (a key
// whose name another key shares, or starts as a spreadsheet's formula or
// text mark, by its number: "27:Normal" for the key "-"), "03:Normal",
// "03:loc".
struct RowPath {
    char text[64];
};
RowPath PathOfRow(FileKind kind, int row);

// The value a row holds, and the row of a value's address (-1 for an
// address no row of the kind holds: a button's y in a toolbar, a file).
ValueAddress AddressOfRow(FileKind kind, int row);
int RowOfAddress(FileKind kind, const ValueAddress& address);

// Whether `pattern` matches the whole of `text`: "*" any run of characters,
// "?" one, ASCII letters in either case (as paths match labels).
bool MatchesPattern(const char* pattern, const char* text);

// The rows --only and --ignore leave: a row is chosen when an --only
// pattern (or none is given) and no --ignore pattern matches one of its
// words: a setting's label (with or without its colon) or section; a key's
// name, number, shift state or KEY:SHIFT; a button's number, field or
// NUMBER:FIELD.
class RowChoice {
public:
    RowChoice(FileKind kind, const std::vector<const char*>& only, const std::vector<const char*>& ignore);
    bool ChoosesAll() const { return only_.empty() && ignore_.empty(); }
    bool Chosen(int row) const;
    // The first pattern that matches no word of any row of the kind
    // (RowsOfKind), or nullptr; with
    // `option` its option.
    const char* Unmatched(const char** option) const;

private:
    bool Matches(const std::vector<const char*>& patterns, int row) const;
    FileKind kind_;
    std::vector<const char*> only_, ignore_;
};
