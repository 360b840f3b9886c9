// Finding one value of a file by its path, then showing or changing it
// through the codec of its kind: a setting's (setting_values.cpp), a
// binding's (binding_value.cpp), a button's numbers by the record layout.
// A change writes the field's bytes and nothing else; in a toolbar or
// keypad whose records overlap (panel_fields.cpp) it is refused.
#include "edit/edit_field.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>

#include "binding/binding.h"
#include "binding/binding_value.h"
#include "edit/panel_fields.h"
#include "keys/key_table_file.h"
#include "panels/panel_file.h"
#include "session/session_model.h"

namespace {

// ---- Bindings ----

// Where a path's binding cell or button field lies in `image`: its offset,
// and for bindings the macro names of the file.
struct Place {
    std::int64_t start = 0;  // of a button's record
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
    std::unique_ptr<Panel> decoded;
    const Panel* panel = context.panel;
    if (!panel) {
        decoded = std::make_unique<Panel>();
        DecodePanel(*context.functions, context.kind == FileKind::Toolbar ? kToolbar : kKeypad, image, *decoded);
        panel = decoded.get();
    }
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
    place.start = button.start;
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
            ShowBindingValue(DecodeBinding(*context.functions, image, place.offset, place.macros), shown);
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
            return WriteBindingValue(*context.functions, place.macros, bytes, place.offset, value, spans);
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

std::string LocateValueBytes(const EditContext& context, FileImage image, const EditPath& path, ValueBytes& where) {
    where = {};
    Place place;
    if (std::string refused = Locate(context, image, path, place); !refused.empty()) return refused;
    switch (path.target) {
        case PathTarget::Setting: {
            const SessionEntry& entry = SettingEntry(path.setting);
            ByteRun runs[2];
            where.count = SettingBytes(entry, runs);
            std::copy(runs, runs + where.count, where.runs);
            if (SharesItsByte(entry)) where.ownBits = entry.mask;
            return {};
        }
        case PathTarget::KeyBinding:
        case PathTarget::ButtonBinding:
            where.count = 1;
            where.runs[0] = {place.offset, kBindingCellSize};
            return {};
        case PathTarget::ButtonX:
        case PathTarget::ButtonY:
        case PathTarget::ButtonWidth: {
            ByteRun runs[kButtonOwnFieldCount];
            ButtonOwnBytes(place.start, runs);
            static_assert(kButtonOwnFieldCount <= ValueBytes::kMaxRuns);
            where.count = kButtonOwnFieldCount;
            std::copy(runs, runs + where.count, where.runs);
            return {};
        }
    }
    return {};
}

bool PutValueBytes(const EditContext& context, std::vector<std::uint8_t>& bytes, const EditPath& path,
                   const ValueBytes& where, const std::uint8_t* given) {
    std::vector<std::uint8_t> next;
    bool changes = false;
    for (int run = 0, at = 0; run < where.count; ++run) {
        for (std::int64_t i = 0; i < where.runs[run].size; ++i, ++at) {
            std::uint8_t old = ReadU8(FileImage{bytes.data()}, where.runs[run].offset + i);
            auto byte = static_cast<std::uint8_t>((old & ~where.ownBits) | (given[at] & where.ownBits));
            next.push_back(byte);
            changes |= byte != old;
        }
    }
    if (!changes) return true;
    // The bytes of a value all lie inside the block: Locate refuses a button
    // record that runs past it, and the other fields lie at fixed places.
    const bool panel = IsPanel(context.kind);
    const bool record = path.target != PathTarget::ButtonBinding;
    FieldSpans cell;
    if (panel && !record) AddSpan(cell, where.runs[0].offset, where.runs[0].size);
    if (panel && (record ? RecordSharesBytes(context, FileImage{bytes.data()}, path.button,
                                             std::span<const ByteRun>(where.runs, static_cast<std::size_t>(where.count)))
                         : SharesBytes(context, FileImage{bytes.data()}, path, cell))) {
        return false;
    }
    std::vector<std::int64_t> layout;
    if (panel) layout = PanelLayout(context, FileImage{bytes.data()});
    const bool separator = panel && record && ReadU8(FileImage{bytes.data()}, where.runs[0].offset) == kSeparatorKind;
    std::vector<std::uint8_t> kept;
    for (int run = 0, at = 0; run < where.count; ++run) {
        for (std::int64_t i = 0; i < where.runs[run].size; ++i, ++at) {
            auto offset = static_cast<std::size_t>(where.runs[run].offset + i);
            kept.push_back(bytes[offset]);
            bytes[offset] = next[static_cast<std::size_t>(at)];
        }
    }
    if (!panel) return true;
    FileImage image{bytes.data()};
    bool separatorNow = record && ReadU8(image, where.runs[0].offset) == kSeparatorKind;
    if (PanelLayout(context, image) == layout && separatorNow == separator) return true;
    for (int run = 0, at = 0; run < where.count; ++run) {
        for (std::int64_t i = 0; i < where.runs[run].size; ++i, ++at) {
            bytes[static_cast<std::size_t>(where.runs[run].offset + i)] = kept[static_cast<std::size_t>(at)];
        }
    }
    return false;
}
