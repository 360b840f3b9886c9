// Naming rows and choosing them by pattern.
#include "rows/row_names.h"

#include <cstdio>
#include <cstring>
#include <span>

#include "binding/binding_cell.h"
#include "kinds/value_address_names.h"
#include "output/value_words.h"
#include "panels/panel_kind.h"

// Looks the name up through the kind's own table row, so each family decides how its rows are
// worded.
RowName NameRow(FileKind kind, int row) { return KindRow(kind).nameRow(row); }

namespace {

// Folds only ASCII A-Z, so any other byte, including non-ASCII ones, must match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The words a row answers to, each handed to `take` until it returns true.
template <typename Take>
bool AnyWord(FileKind kind, int row, Take take) {
    // Each word is built in the one buffer and offered as soon as it exists, so the first word
    // that matches stops the rest from being formatted.
    const RowName name = NameRow(kind, row);
    char word[80];
    switch (kind) {
        // A setting tries its label before its section name.
        case FileKind::Session:
            return take(name.second) || take(name.first);
        case FileKind::KeyTable:
            std::snprintf(word, sizeof word, "%d", name.number);
            if (take(name.first) || take(name.second) || take(word)) return true;
            std::snprintf(word, sizeof word, "%s:%s", name.first, name.second);
            if (take(word)) return true;
            // The number form lets a key be named by its number alone, as in "27:Normal", when its
            // name is shared or awkward.
            std::snprintf(word, sizeof word, "%d:%s", name.number, name.second);
            return take(word);
        case FileKind::Toolbar:
        case FileKind::Keypad:
            // A button answers to "03", then "03:loc", then "3", then "3:loc", and last to its
            // field alone.
            for (bool padded : {true, false}) {
                if (padded) {
                    std::snprintf(word, sizeof word, "%02d", name.number);
                } else {
                    std::snprintf(word, sizeof word, "%d", name.number);
                }
                if (take(word)) return true;
                std::strcat(word, ":");
                std::strcat(word, name.first);
                if (take(word)) return true;
            }
            return take(name.first);
    }
    // Reached only for a value outside the four kinds, and then no word matches.
    return false;
}

}  // namespace

int RowsOfKind(FileKind kind) { return KindRow(kind).rowCount; }

RowPath PathOfRow(FileKind kind, int row) {
    RowPath path;
    // The name goes through "%s" into a 64-byte buffer, so a longer name is cut to 63 characters.
    std::snprintf(path.text, sizeof path.text, "%s", AddressKeptName(kind, AddressOfRow(kind, row)).c_str());
    return path;
}

namespace {

// A button's numbers, in the order of its rows; its four bindings follow.
std::span<const ButtonNumberName> NumbersOf(FileKind kind) {
    // Every kind other than Toolbar gets the keypad list, so callers reach this only for panel
    // kinds.
    if (kind == FileKind::Toolbar) return kToolbarNumbers;
    return kKeypadNumbers;
}

// The numbers a button's rows show are its x (a toolbar's loc), y and width.
AddressTarget TargetOf(ButtonOwnField field) {
    // Any field other than X or Y is read as the width.
    if (field == ButtonOwnField::X) return AddressTarget::ButtonX;
    return field == ButtonOwnField::Y ? AddressTarget::ButtonY : AddressTarget::ButtonWidth;
}

}  // namespace

ValueAddress AddressOfRow(FileKind kind, int row) {
    if (kind == FileKind::Session) return {AddressTarget::Setting, row, 0};
    // Key table rows run key by key, shift state inside each key, so row 7 is key 1 in shift state
    // 3.
    if (kind == FileKind::KeyTable) return {AddressTarget::KeyBinding, row / kShiftStates, row % kShiftStates};
    const std::span<const ButtonNumberName> numbers = NumbersOf(kind);
    // With two numbers and four shift states, each button takes 6 rows, so row 9 is button 1,
    // field 3: past the numbers, so it is binding 1.
    const int fields = static_cast<int>(numbers.size()) + kShiftStates;
    const int field = row % fields;
    if (field >= static_cast<int>(numbers.size())) {
        return {AddressTarget::ButtonBinding, row / fields, field - static_cast<int>(numbers.size())};
    }
    return {TargetOf(numbers[static_cast<std::size_t>(field)].field), row / fields, 0};
}

// Undoes AddressOfRow and returns -1 when the kind holds no such target.
int RowOfAddress(FileKind kind, const ValueAddress& address) {
    switch (address.target) {
        case AddressTarget::Setting: return kind == FileKind::Session ? address.number : -1;
        case AddressTarget::KeyBinding:
            return kind == FileKind::KeyTable ? address.number * kShiftStates + address.shift : -1;
        case AddressTarget::File:
        case AddressTarget::Button: return -1;
        default: break;
    }
    if (!IsPanel(kind)) return -1;
    const std::span<const ButtonNumberName> numbers = NumbersOf(kind);
    const int fields = static_cast<int>(numbers.size()) + kShiftStates;
    if (address.target == AddressTarget::ButtonBinding) {
        return address.number * fields + static_cast<int>(numbers.size()) + address.shift;
    }
    // A target missing from the kind's number list, such as a toolbar's y, ends the search with
    // -1.
    for (std::size_t field = 0; field < numbers.size(); ++field) {
        if (TargetOf(numbers[field].field) == address.target) return address.number * fields + static_cast<int>(field);
    }
    return -1;
}

// Remembers only the last "*". On a mismatch the pattern restarts after that star, which swallows
// one more character. For "a*c" against "abcbc", the first "c" ends the pattern too soon, so the
// star takes "bc" and the final "c" matches.
bool MatchesPattern(const char* pattern, const char* text) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*text) {
        if (*pattern == '*') {
            star = pattern++;
            resume = text;
        } else if (*pattern == '?' || (*pattern && Lower(*pattern) == Lower(*text))) {
            ++pattern;
            ++text;
        } else if (star) {
            pattern = star + 1;
            text = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

// Only the pointers are copied, so the pattern texts must outlive the choice.
RowChoice::RowChoice(FileKind kind, const std::vector<const char*>& only, const std::vector<const char*>& ignore)
    : kind_(kind), only_(only), ignore_(ignore) {}

bool RowChoice::Matches(const std::vector<const char*>& patterns, int row) const {
    for (const char* pattern : patterns) {
        // A label may keep the colon the listing prints after it.
        std::size_t length = std::strlen(pattern);
        char bare[256];
        // Only sessions lose one trailing colon; a lone ":" or a pattern of 256 characters or more
        // is matched as given.
        if (kind_ == FileKind::Session && length > 1 && length < sizeof bare && pattern[length - 1] == ':') {
            std::memcpy(bare, pattern, length - 1);
            bare[length - 1] = '\0';
            pattern = bare;
        }
        if (AnyWord(kind_, row, [pattern](const char* word) { return MatchesPattern(pattern, word); })) return true;
    }
    return false;
}

bool RowChoice::Chosen(int row) const {
    if (ChoosesAll()) return true;
    // A row matched by both lists is left out: --ignore wins.
    return (only_.empty() || Matches(only_, row)) && !Matches(ignore_, row);
}

// Tests each pattern alone against every row, the --only patterns before the --ignore ones.
// `option` is written only when a pattern is returned.
const char* RowChoice::Unmatched(const char** option) const {
    const int rows = RowsOfKind(kind_);
    for (const auto* patterns : {&only_, &ignore_}) {
        for (const char* pattern : *patterns) {
            const std::vector<const char*> one = {pattern};
            bool found = false;
            for (int row = 0; row < rows && !found; ++row) found = Matches(one, row);
            if (found) continue;
            if (option) *option = patterns == &only_ ? "--only" : "--ignore";
            return pattern;
        }
    }
    return nullptr;
}
