// Finding, showing and changing one value of a file. Values are read back
// through the decoders every listing uses; a change writes the field's bytes
// in the file's layout (little-endian numbers, texts with their NUL and the
// rest of their room zeroed; the last text, whose room runs to the end of
// the file, with its NUL alone) and nothing else.
#include "edit/edit_field.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

#include "binding/binding.h"
#include "keys/key_table_file.h"
#include "panels/panel_file.h"
#include "session/session_model.h"

namespace {

// ---- Bindings ----

// Where a path's binding cell or button field lies in `image`: its offset,
// and for bindings the macro names of the file.
struct Place {
    std::int64_t offset = 0;
    int width = 0;  // of a button's number field
    MacroNames macros;
    ButtonRecord record{};
};

std::string Locate(const EditContext& context, FileImage image, const EditPath& path, Place& place) {
    if (path.target == PathTarget::Setting) {
        place.offset = SettingEntry(path.setting).offset;
        return {};
    }
    if (path.target == PathTarget::KeyBinding) {
        if (path.key >= context.keyCount) {
            return "the file's version has keys 0 to " + std::to_string(context.keyCount - 1) + " (" +
                   KeyNames[context.keyCount - 1] + ")";
        }
        place.offset = KeyCellOffset(path.key, path.shift);
        IndexMacroNames(image, KeyMacroListStart(context.keyCount), place.macros);
        return {};
    }
    auto panel = std::make_unique<Panel>();
    DecodePanel(*context.functions, context.kind == FileKind::Toolbar ? kToolbar : kKeypad, image, *panel);
    if (path.button >= panel->count) {
        if (panel->count == 0) return "the file has no buttons";
        char range[64];
        std::snprintf(range, sizeof range, "the file has buttons 00 to %02d", panel->count - 1);
        return range;
    }
    const Button& button = panel->buttons[path.button];
    if (button.start < 0 || button.start + kButtonLayout.fieldsEnd > kImageSize) {
        return "the button's record lies outside the first 100000 bytes, the only ones the tool reads";
    }
    if (path.target == PathTarget::ButtonBinding && button.separator) return "the button is a separator, which has no bindings";
    place.record = button.record;
    place.macros = panel->macros;
    const RecordField* field = &kButtonLayout.width;
    switch (path.target) {
        case PathTarget::ButtonBinding: place.offset = button.record.cellsAt + 2 * path.shift; return {};
        case PathTarget::ButtonX: field = &kButtonLayout.x; break;
        case PathTarget::ButtonY: field = &kButtonLayout.y; break;
        default: break;
    }
    place.offset = button.start + field->offset;
    place.width = field->width;
    return {};
}

void ShowBinding(const Binding& binding, std::string& shown) {
    char flags[16];
    std::snprintf(flags, sizeof flags, " %d %d", binding.cell.iFlag, binding.cell.rFlag);
    shown = binding.TypeName();
    shown += flags;
    const FunctionText& function = binding.function;
    if (function.ShownLength() == 0) return;
    shown += ' ';
    function.AppendShown(shown);
}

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
int IndexFor(const EditContext& context, const MacroNames& macros, std::uint8_t type, const std::string& function,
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
            int index = FindFunctionIndex(*context.functions, type, function.data(), function.size());
            if (index < 0) {
                refused = std::string("the function list in use (") +
                          (context.functions->builtIn ? "the built-in list" : "key.lst") + ") has no " +
                          FunctionTypeNames[type] + " function named \"" + function + "\"";
            }
            return index;
        }
    }
}

std::string SetBinding(const EditContext& context, std::vector<std::uint8_t>& bytes, const Place& place,
                       const std::string& value, FieldSpans& spans) {
    static const char kForm[] =
        "a binding is written TYPE FUNCTION or TYPE I R FUNCTION, TYPE one of Action, Edit, Char, Oper, Macro, <Shift>";
    std::size_t blank = value.find(' ');
    const int type = BindingTypeNamed(value.substr(0, blank));
    if (type < 0) return kForm;
    std::string rest = blank == std::string::npos ? std::string() : value.substr(blank + 1);
    FileImage image{bytes.data()};
    const std::uint8_t oldFirst = ReadU8(image, place.offset);
    BindingCell cell = ReadBindingCell(image, place.offset);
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
    int index = IndexFor(context, place.macros, static_cast<std::uint8_t>(type), function, cell.index, refused);
    if (!refused.empty()) return refused;
    cell.type = static_cast<std::uint8_t>(type);
    cell.index = static_cast<std::uint8_t>(index);
    Put8(bytes, place.offset, EncodeCellFirstByte(cell, oldFirst));
    Put8(bytes, place.offset + 1, cell.index);
    AddSpan(spans, place.offset, 2);
    return {};
}

}  // namespace

std::string ShowField(const EditContext& context, FileImage image, const EditPath& path, std::string& shown) {
    Place place;
    if (std::string refused = Locate(context, image, path, place); !refused.empty()) return refused;
    switch (path.target) {
        case PathTarget::Setting: {
            SettingValue value;
            DecodeSetting(SettingEntry(path.setting), image, value);
            shown.assign(value.text.text, static_cast<std::size_t>(value.text.length));
            return {};
        }
        case PathTarget::KeyBinding:
        case PathTarget::ButtonBinding:
            ShowBinding(DecodeBinding(*context.functions, image, place.offset, place.macros), shown);
            return {};
        case PathTarget::ButtonX: shown = std::to_string(place.record.x); return {};
        case PathTarget::ButtonY: shown = std::to_string(place.record.y); return {};
        case PathTarget::ButtonWidth: shown = std::to_string(place.record.width); return {};
    }
    return {};
}

namespace {

std::string WriteField(const EditContext& context, std::vector<std::uint8_t>& bytes, const EditPath& path,
                       const Place& place, const std::string& value, FieldSpans& spans) {
    std::int64_t number;
    const char* text = value.c_str();
    switch (path.target) {
        case PathTarget::Setting:
            return EncodeSetting(SettingEntry(path.setting), bytes, value, spans);
        case PathTarget::KeyBinding:
        case PathTarget::ButtonBinding:
            return SetBinding(context, bytes, place, value, spans);
        case PathTarget::ButtonX:
        case PathTarget::ButtonY:
            if (!ReadNumber(text, -32768, 32767, number) || *text) return OutOfRange({-32768, 32767});
            PutNumber(bytes, place.offset, place.width, number);
            AddSpan(spans, place.offset, place.width);
            return {};
        case PathTarget::ButtonWidth:
            if (!ReadNumber(text, -2147483648LL, 2147483647LL, number) || *text) {
                return OutOfRange({-2147483648LL, 2147483647LL});
            }
            PutNumber(bytes, place.offset, place.width, number);
            AddSpan(spans, place.offset, place.width);
            return {};
    }
    return {};
}

// What the record walk of a toolbar or keypad rests on: the count, the
// macro list position and where each record starts.
std::vector<std::int64_t> PanelLayout(const EditContext& context, FileImage image) {
    auto panel = std::make_unique<Panel>();
    DecodePanel(*context.functions, context.kind == FileKind::Toolbar ? kToolbar : kKeypad, image, *panel);
    std::vector<std::int64_t> layout = {panel->count, ReadI16(image, kPanelMacroOffsetField)};
    for (int number = 0; number < panel->count; ++number) layout.push_back(panel->buttons[number].start);
    return layout;
}

bool IsPanel(FileKind kind) { return kind == FileKind::Toolbar || kind == FileKind::Keypad; }

// One field of a toolbar or keypad as the reports read it: its bytes and
// its owner, a button (or -1 for the header and the macro names) and which
// of the button's fields it is.
struct PanelField {
    std::int64_t offset, end;
    int button;
    int field;  // 0-3 the cells of the shift states, then these:
};
enum : int { kFieldCell = 0, kFieldKind = 4, kFieldX, kFieldY, kFieldLength, kFieldWidth, kFieldOther };

std::vector<PanelField> PanelFields(const EditContext& context, FileImage image) {
    auto panel = std::make_unique<Panel>();
    DecodePanel(*context.functions, context.kind == FileKind::Toolbar ? kToolbar : kKeypad, image, *panel);
    std::vector<PanelField> fields = {{0, 20, -1, kFieldOther},
                                      {kPanelCountOffset, kPanelCountOffset + 1, -1, kFieldOther},
                                      {kPanelMacroOffsetField, kPanelMacroOffsetField + 2, -1, kFieldOther}};
    for (int number = 0; number < panel->count; ++number) {
        const Button& button = panel->buttons[number];
        const std::int64_t start = button.start;
        auto add = [&](const RecordField& field, int which) {
            fields.push_back({start + field.offset, start + field.offset + field.width, number, which});
        };
        add(kButtonLayout.kind, kFieldKind);
        add(kButtonLayout.x, kFieldX);
        // A toolbar does not read Y.
        if (context.kind == FileKind::Keypad) add(kButtonLayout.y, kFieldY);
        add(kButtonLayout.length, kFieldLength);
        add(kButtonLayout.width, kFieldWidth);
        if (button.separator) continue;
        for (int shift = 0; shift < kShiftStates; ++shift) {
            const std::int64_t cell = button.record.cellsAt + 2 * shift;
            fields.push_back({cell, cell + 2, number, kFieldCell + shift});
            // The name of a macro a cell binds, with its NUL.
            BindingCell binding = ReadBindingCell(image, cell);
            if (binding.type == kTypeMacro) {
                const std::int64_t name = panel->macros.start[binding.index];
                fields.push_back({name, name + ReadText(image, name).length + 1, -1, kFieldOther});
            }
        }
    }
    return fields;
}

int FieldOfPath(const EditPath& path) {
    switch (path.target) {
        case PathTarget::ButtonBinding: return kFieldCell + path.shift;
        case PathTarget::ButtonX: return kFieldX;
        case PathTarget::ButtonY: return kFieldY;
        default: return kFieldWidth;
    }
}

// Whether the bytes a change wrote are also those of another field: in a
// damaged toolbar or keypad (a record shorter than the fields the reports
// read) a button's width can be the next button's binding.
bool SharesBytes(const EditContext& context, FileImage image, const EditPath& path, const FieldSpans& spans) {
    const int own = FieldOfPath(path);
    for (const PanelField& field : PanelFields(context, image)) {
        if (field.button == path.button && field.field == own) continue;
        for (int span = 0; span < spans.count; ++span) {
            if (spans.offset[span] < field.end && field.offset < spans.offset[span] + spans.size[span]) return true;
        }
    }
    return false;
}

}  // namespace

std::string SetField(const EditContext& context, std::vector<std::uint8_t>& bytes, const EditPath& path,
                     const std::string& value, FieldSpans& spans) {
    spans = {};
    // A value can neither fake a line nor drive a terminal.
    for (char byte : value) {
        unsigned char c = static_cast<unsigned char>(byte);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            char refused[96];
            std::snprintf(refused, sizeof refused,
                          "the value holds the control character \\x%02X; values are printable text", c);
            return refused;
        }
    }
    Place place;
    if (std::string refused = Locate(context, FileImage{bytes.data()}, path, place); !refused.empty()) return refused;
    std::vector<std::int64_t> layout;
    if (IsPanel(context.kind)) layout = PanelLayout(context, FileImage{bytes.data()});
    std::vector<std::uint8_t> kept(bytes.begin(), bytes.begin() + kImageSize);
    if (std::string refused = WriteField(context, bytes, path, place, value, spans); !refused.empty()) return refused;
    // In a damaged toolbar or keypad, records can overlap one another, the
    // header or the macro names: a change there would change another value
    // as well, move the records or rename the macro it binds, and the
    // listing would not show the value.
    if (IsPanel(context.kind) && SharesBytes(context, FileImage{kept.data()}, path, spans)) {
        std::copy(kept.begin(), kept.end(), bytes.begin());
        spans = {};
        return "the field shares its bytes with another value of the file (its records overlap): this change would "
               "change both";
    }
    if (IsPanel(context.kind)) {
        FileImage image{bytes.data()};
        Place after;
        bool moved = PanelLayout(context, image) != layout || !Locate(context, image, path, after).empty();
        BindingCell cell = ReadBindingCell(image, after.offset);
        if (!moved && path.target == PathTarget::ButtonBinding && cell.type == kTypeMacro) {
            TextView now = ReadText(image, after.macros.start[cell.index]);
            TextView was = ReadText(FileImage{kept.data()}, place.macros.start[cell.index]);
            moved = now.length != was.length || std::memcmp(now.data, was.data, static_cast<std::size_t>(now.length)) != 0;
        }
        if (moved) {
            std::copy(kept.begin(), kept.end(), bytes.begin());
            spans = {};
            return "the file's records overlap there: this change would move or rename other values";
        }
    }
    return {};
}
