// docs/conversion.md shows the mapping tables of --to for a site to
// review: the tables there are these rows, rendered here and found in the
// document word for word, so that the page and the converter cannot drift.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "convert/convert_tables.h"
#include "funclist/function_list.h"

namespace {

// Reads the page as raw bytes. If the file cannot be opened, nothing is streamed and the text is
// empty, which the test reports as a missing page.
std::string Document() {
    std::ifstream file(std::string(RAREDUZUVER_GOLDEN_DIR) + "/../../docs/conversion.md", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

const char* TypeName(std::uint8_t type) {
    // Any type other than kTypeAction or kTypeEdit is printed as "Oper".
    return type == kTypeAction ? "Action" : type == kTypeEdit ? "Edit" : "Oper";
}

const char* FidelityName(Fidelity fidelity) {
    switch (fidelity) {
        case Fidelity::Carried: return "carried";
        case Fidelity::Approximated: return "approximated";
        case Fidelity::Dropped: return "not carried";
    }
    // Reached only for a Fidelity value outside the three cases, and gives an empty cell.
    return "";
}

// An empty text gives an empty cell, not a pair of backticks.
std::string Code(const std::string& text) { return text.empty() ? "" : "`" + text + "`"; }

std::string KeyCell(const TargetKey& key) {
    // A key with an empty name shows as a dash and its note, so a note "x" gives "- (x)".
    if (!*key.name) return "- (" + std::string(key.note) + ")";
    // For example, modifiers "Shift" and name "F1" give "`Shift<Key>F1`", and " (note)" follows
    // only when the note is non-empty.
    std::string name = Code(std::string(key.modifiers) + "<Key>" + key.name);
    return *key.note ? name + " (" + key.note + ")" : name;
}

std::string EscapeBars(std::string text) {
    std::string out;
    for (char c : text) {
        // A bar, backslash or backtick gets a backslash in front, so "|" becomes "\|" and a key
        // name cannot split a table cell or open a code span.
        if (c == '|' || c == '\\' || c == '`') out += '\\';
        out += c;
    }
    return out;
}

std::string FunctionTable() {
    // The header and separator rows must match the page word for word, since the whole table is
    // searched for as one string.
    std::string table = "| type | function | actions | carried | why |\n|---|---|---|---|---|\n";
    for (const FunctionMapping& row : kFunctionMappings) {
        table += std::string("| ") + TypeName(row.type) + " | " + row.name + " | " + Code(row.actions) + " | " +
                 FidelityName(row.fidelity) + " | " + row.note + " |\n";
    }
    return table;
}

std::string KeyTable() {
    std::string table = "| no. | key | wc3270 | c3270 | x3270 |\n|---|---|---|---|---|\n";
    for (const KeyMapping& row : kKeyMappings) {
        // The key's number is printed and also indexes KeyNames for its name.
        table += "| " + std::to_string(row.key) + " | " + EscapeBars(KeyNames[row.key]) + " | " + KeyCell(row.wc3270) +
                 " | " + KeyCell(row.c3270) + " | " + KeyCell(row.x3270) + " |\n";
    }
    return table;
}

std::string ActionTable() {
    std::string table = "| action | wc3270 | c3270 | x3270 | known from |\n|---|---|---|---|---|\n";
    for (const TargetAction& row : kTargetActions) {
        // The three yes/no cells follow the header order: wc3270, c3270, x3270.
        table += std::string("| `") + row.name + "()` | " + (ActionIn(row.targets, Target::Wc3270) ? "yes" : "no") +
                 " | " + (ActionIn(row.targets, Target::C3270) ? "yes" : "no") + " | " +
                 (ActionIn(row.targets, Target::X3270) ? "yes" : "no") + " | " + row.source + " |\n";
    }
    return table;
}

std::string TypedKeyTable() {
    std::string table = "| no. | key | shifted (wc3270, c3270) | with Ctrl (wc3270) |\n|---|---|---|---|\n";
    for (const TypedKey& row : kTypedKeys) {
        table += "| " + std::to_string(row.key) + " | " + EscapeBars(KeyNames[row.key]) + " | `<Key>" + row.shifted +
                 "` | `Ctrl<Key>" + row.wc3270Ctrl + "` |\n";
    }
    return table;
}

std::string OwnCell(const char* actions) {
    // Three distinct cells: null gives "-", an empty string gives the ignore() text, and anything
    // else gives a code span.
    if (!actions) return "-";
    return *actions ? Code(actions) : "nothing: `ignore()`";
}

std::string Wc3270OwnTable() {
    std::string table = "| no. | key | Normal | Shift | Ctrl | Alt |\n|---|---|---|---|---|---|\n";
    for (const Wc3270OwnKey& row : kWc3270OwnKeys) {
        table += "| " + std::to_string(row.key) + " | " + EscapeBars(KeyNames[row.key]);
        // One cell is written per entry of row.actions, in the order of the Normal, Shift, Ctrl
        // and Alt columns.
        for (const char* actions : row.actions) table += " | " + OwnCell(actions);
        table += " |\n";
    }
    return table;
}

std::string CursesKeyTable() {
    std::string table = "| key | Shift | Ctrl | Alt |\n|---|---|---|---|\n";
    for (const ShiftedCursesKey& row : kShiftedCursesKeys) {
        table += std::string("| `") + row.name + "` | " + Code(row.shifted) + " | " + Code(row.ctrl) + " | " +
                 Code(row.alt) + " |\n";
    }
    return table;
}

TEST(ConversionDocument, HoldsEveryMappingTableAsTheConverterHasIt) {
    const std::string document = Document();
    ASSERT_FALSE(document.empty()) << "docs/conversion.md is missing";
    for (const std::string& table : {FunctionTable(), KeyTable(), ActionTable(), TypedKeyTable(), Wc3270OwnTable(),
                                     CursesKeyTable()}) {
        // The leading "\n" makes a table match only where it starts a line. EXPECT reports each
        // missing table on its own and goes on to the rest.
        EXPECT_NE(document.find("\n" + table), std::string::npos) << "docs/conversion.md lacks this table:\n" << table;
    }
}

}  // namespace
