// A binding as a value of --get and --set: "TYPE I R FUNCTION", shown from
// a decoded cell and written back into the cell's two bytes.
#include "binding/binding_value.h"

#include <cstdio>
#include <cstring>

#include "output/value_words.h"

void ShowBindingValue(const Binding& binding, std::string& shown) {
    char flags[16];
    std::snprintf(flags, sizeof flags, " %d %d", binding.cell.iFlag, binding.cell.rFlag);
    shown = binding.TypeName();
    shown += flags;
    const FunctionText& function = binding.function;
    if (function.ShownLength() == 0) return;
    shown += ' ';
    function.AppendShown(shown);
}

namespace {

// The number of the first macro named `name`, -1 when the file holds none.
int MacroIndex(const MacroNames& macros, const std::string& name) {
    if (name.empty()) return -1;
    for (int index = 0; index < 256; ++index) {
        TextView stored = ReadText(macros.image, macros.start[index]);
        if (static_cast<std::size_t>(stored.length) == name.size() &&
            std::memcmp(stored.data, name.data(), name.size()) == 0) {
            return index;
        }
    }
    return -1;
}

// The cell type a value's first word names (a name of FunctionTypeNames,
// in any case), -1 for none.
int BindingTypeNamed(const std::string& word) {
    for (int type = 0; type < kFunctionTypes; ++type) {
        if (*FunctionTypeNames[type] && SameWords(word.c_str(), FunctionTypeNames[type])) return type;
    }
    return -1;
}

// The index byte for `type` and `function`; -1 and `refused` when none.
int IndexFor(const FunctionList& functions, const MacroNames& macros, std::uint8_t type, const std::string& function,
             std::uint8_t oldIndex, std::string& refused) {
    switch (type) {
        case kTypeChar:
            if (function.size() > 1) refused = "a Char binding holds one character";
            return function.empty() ? 0 : static_cast<std::uint8_t>(function[0]);
        case kTypeMacro: {
            int index = MacroIndex(macros, function);
            // The listing's form, with ".mac" after the name, is taken too.
            constexpr std::size_t kSuffix = kMacroSuffixLength;
            if (index < 0 && function.size() > kSuffix &&
                function.compare(function.size() - kSuffix, kSuffix, kMacroSuffix) == 0) {
                index = MacroIndex(macros, function.substr(0, function.size() - kSuffix));
            }
            if (index < 0) {
                refused = "the file holds no macro named \"" + function +
                          "\"; adding a macro name would change the file's layout, which --set never does";
            }
            return index;
        }
        case kTypeShiftState:
            if (!function.empty()) refused = "a <Shift> binding names no function";
            return oldIndex;  // never shown: it stays as it is
        default: {
            int index = FindFunctionIndex(functions, type, function.data(), function.size());
            if (index < 0) {
                refused = std::string("the function list in use (") +
                          (functions.builtIn ? "the built-in list" : "key.lst") + ") has no " +
                          FunctionTypeNames[type] + " function named \"" + function + "\"";
            }
            return index;
        }
    }
}

}  // namespace

std::string WriteBindingValue(const FunctionList& functions, const MacroNames& macros, std::vector<std::uint8_t>& bytes,
                              std::int64_t offset, const std::string& value, FieldSpans& spans) {
    static const char kForm[] =
        "a binding is written TYPE FUNCTION or TYPE I R FUNCTION, TYPE one of Action, Edit, Char, Oper, Macro, <Shift>";
    std::size_t blank = value.find(' ');
    const int type = BindingTypeNamed(value.substr(0, blank));
    if (type < 0) return kForm;
    std::string rest = blank == std::string::npos ? std::string() : value.substr(blank + 1);
    FileImage image{bytes.data()};
    const std::uint8_t oldFirst = ReadU8(image, offset);
    BindingCell cell = ReadBindingCell(image, offset);
    // "I R FUNCTION" sets the flags; anything else is the function alone.
    bool flagsForm = rest.size() >= 3 && (rest[0] == '0' || rest[0] == '1') && rest[1] == ' ' &&
                     (rest[2] == '0' || rest[2] == '1') && (rest.size() == 3 || rest[3] == ' ');
    std::string function = rest;
    if (flagsForm) {
        function = rest.size() > 3 ? rest.substr(4) : std::string();
        cell.iFlag = rest[0] == '1';
        cell.rFlag = rest[2] == '1';
    }
    std::string refused;
    int index = IndexFor(functions, macros, static_cast<std::uint8_t>(type), function, cell.index, refused);
    if (!refused.empty()) return refused;
    cell.type = static_cast<std::uint8_t>(type);
    cell.index = static_cast<std::uint8_t>(index);
    Put8(bytes, offset, EncodeCellFirstByte(cell, oldFirst));
    Put8(bytes, offset + 1, cell.index);
    AddSpan(spans, offset, 2);
    return {};
}
