// Finding one value of a file by its path, then showing or changing it
// through the codec of its kind: a setting's (setting_values.cpp), a
// binding's (binding_value.cpp), a button's numbers by the record layout.
// A change writes the field's bytes and nothing else; in a toolbar or
// keypad whose records overlap (panel_values.cpp) it is refused. A toolbar
// or keypad is decoded once for each value shown or changed.
#include "edit/edit_field.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>

#include "binding/binding.h"
#include "binding/binding_value.h"
#include "keys/key_table_file.h"
#include "kinds/file_kinds.h"
#include "panels/panel_values.h"
#include "session/session_model.h"

namespace {

// ---- Bindings ----

// Where a path's binding cell or button field lies in `image`: its offset,
// and for bindings the macro names of the file.
struct Place {
    std::int64_t start = 0;  // of a button's record
    std::int64_t offset = 0;  // of a setting or binding cell
    MacroNames macros;
    ButtonRecord record{};
};

// The file's buttons: those of the context, or else decoded from `image`
// into `decoded`.
const Panel* PanelOf(const EditContext& context, FileImage image, std::unique_ptr<Panel>& decoded) {
    if (context.panel) return context.panel;
    decoded = std::make_unique<Panel>();
    DecodePanel(*context.functions, PanelKindOf(context.kind), image, *decoded);
    return decoded.get();
}

// The button field a path names.
ButtonOwnField NumberOfPath(const ValueAddress& path) {
    switch (path.target) {
        case AddressTarget::ButtonX: return ButtonOwnField::X;
        case AddressTarget::ButtonY: return ButtonOwnField::Y;
        default: return ButtonOwnField::Width;
    }
}

PanelFieldOwner OwnerOfPath(const ValueAddress& path) {
    if (path.target == AddressTarget::ButtonBinding) return PanelFieldOwner::Binding(path.number, path.shift);
    return PanelFieldOwner::Own(path.number, NumberOfPath(path));
}

// `panel`: the file's buttons, for a toolbar or keypad (PanelOf).
std::string Locate(const EditContext& context, const Panel* panel, FileImage image, const ValueAddress& path,
                   Place& place) {
    // The file and a button's record as a whole hold no one value.
    if (path.target == AddressTarget::File || path.target == AddressTarget::Button) return "no value has this address";
    if (path.target == AddressTarget::Setting) {
        place.offset = SettingEntry(path.number).offset;
        return {};
    }
    if (path.target == AddressTarget::KeyBinding) {
        if (path.number >= context.keyCount) {
            return "the file's version has keys 0 to " + std::to_string(context.keyCount - 1) + " (" +
                   KeyNames[context.keyCount - 1] + ")";
        }
        place.offset = KeyCellOffset(path.number, path.shift);
        IndexMacroNames(image, KeyMacroListStart(context.keyCount), place.macros);
        return {};
    }
    if (path.number >= panel->count) {
        if (panel->count == 0) return "the file has no buttons";
        char range[64];
        std::snprintf(range, sizeof range, "the file has buttons 00 to %02d", panel->count - 1);
        return range;
    }
    const Button& button = panel->buttons[path.number];
    if (button.start < 0 || button.start + kButtonLayout.fieldsEnd > kImageSize) {
        return "the button's record lies outside the first 100000 bytes, the only ones the tool reads";
    }
    if (path.target == AddressTarget::ButtonBinding && button.separator) return "the button is a separator, which has no bindings";
    place.start = button.start;
    place.record = button.record;
    place.macros = panel->macros;
    if (path.target == AddressTarget::ButtonBinding) place.offset = button.record.cellsAt + 2 * path.shift;
    return {};
}

}  // namespace

std::string ShowField(const EditContext& context, FileImage image, const ValueAddress& path, std::string& shown) {
    std::unique_ptr<Panel> decoded;
    const Panel* panel = IsPanel(context.kind) ? PanelOf(context, image, decoded) : nullptr;
    Place place;
    if (std::string refused = Locate(context, panel, image, path, place); !refused.empty()) return refused;
    switch (path.target) {
        case AddressTarget::Setting: {
            SettingValue value;
            DecodeSetting(SettingEntry(path.number), image, value);
            shown.assign(value.text.text, static_cast<std::size_t>(value.text.length));
            return {};
        }
        case AddressTarget::KeyBinding:
        case AddressTarget::ButtonBinding:
            ShowBindingValue(DecodeBinding(*context.functions, image, place.offset, place.macros), shown);
            return {};
        case AddressTarget::ButtonX:
        case AddressTarget::ButtonY:
        case AddressTarget::ButtonWidth: shown = std::to_string(ButtonNumberOf(place.record, NumberOfPath(path))); return {};
        case AddressTarget::File:
        case AddressTarget::Button: break;  // refused by Locate
    }
    return {};
}

namespace {

std::string WriteField(const EditContext& context, std::vector<std::uint8_t>& bytes, const ValueAddress& path,
                       const Place& place, const std::string& value, FieldSpans& spans) {
    switch (path.target) {
        case AddressTarget::Setting:
            return EncodeSetting(SettingEntry(path.number), bytes, value, spans);
        case AddressTarget::KeyBinding:
        case AddressTarget::ButtonBinding:
            return WriteBindingValue(*context.functions, place.macros, bytes, place.offset, value, spans);
        case AddressTarget::ButtonX:
        case AddressTarget::ButtonY:
        case AddressTarget::ButtonWidth: return WriteButtonNumber(bytes, place.start, NumberOfPath(path), value, spans);
        case AddressTarget::File:
        case AddressTarget::Button: break;  // refused by Locate
    }
    return {};
}

}  // namespace

std::string SetField(const EditContext& context, std::vector<std::uint8_t>& bytes, const ValueAddress& path,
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
    // A toolbar or keypad is decoded from its bytes before the change.
    const bool isPanel = IsPanel(context.kind);
    std::unique_ptr<Panel> panel;
    if (isPanel) {
        panel = std::make_unique<Panel>();
        DecodePanel(*context.functions, PanelKindOf(context.kind), FileImage{bytes.data()}, *panel);
    }
    Place place;
    if (std::string refused = Locate(context, panel.get(), FileImage{bytes.data()}, path, place); !refused.empty()) {
        return refused;
    }
    std::vector<std::int64_t> layout;
    if (isPanel) layout = PanelLayout(*panel, FileImage{bytes.data()});
    std::vector<std::uint8_t> kept(bytes.begin(), bytes.begin() + kImageSize);
    if (std::string refused = WriteField(context, bytes, path, place, value, spans); !refused.empty()) return refused;
    // In a damaged toolbar or keypad, records can overlap one another, the
    // header or the macro names: a change there would change another value
    // as well, move the records or rename the macro it binds, and the
    // listing would not show the value.
    ByteRun written[2];
    for (int span = 0; span < spans.count; ++span) written[span] = {spans.offset[span], spans.size[span]};
    if (isPanel && SharesBytes(*panel, FileImage{kept.data()}, OwnerOfPath(path), false,
                               std::span<const ByteRun>(written, static_cast<std::size_t>(spans.count)))) {
        std::copy(kept.begin(), kept.end(), bytes.begin());
        spans = {};
        return "the field shares its bytes with another value of the file (its records overlap): this change would "
               "change both";
    }
    if (isPanel) {
        // The records walked again: the change wrote none of the fields
        // the walk or the button's place reads (SharesBytes), but a
        // binding may now name a macro whose name it overlaps.
        FileImage image{bytes.data()};
        bool moved = WalkPanelLayout(image) != layout;
        if (!moved && path.target == AddressTarget::ButtonBinding) {
            moved = ReadU8(image, place.start + kButtonLayout.kind.offset) == kSeparatorKind;
        }
        BindingCell cell = ReadBindingCell(image, place.offset);
        if (!moved && path.target == AddressTarget::ButtonBinding && cell.type == kTypeMacro) {
            MacroNames macros;
            IndexMacroNames(image, PanelMacroListStart(image), macros);
            TextView now = ReadText(image, macros.start[cell.index]);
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

std::string LocateValueBytes(const EditContext& context, FileImage image, const ValueAddress& path, ValueBytes& where) {
    where = {};
    std::unique_ptr<Panel> decoded;
    const Panel* panel = IsPanel(context.kind) ? PanelOf(context, image, decoded) : nullptr;
    Place place;
    if (std::string refused = Locate(context, panel, image, path, place); !refused.empty()) return refused;
    switch (path.target) {
        case AddressTarget::Setting: {
            const SessionEntry& entry = SettingEntry(path.number);
            ByteRun runs[2];
            where.count = SettingBytes(entry, runs);
            std::copy(runs, runs + where.count, where.runs);
            if (SharesItsByte(entry)) where.ownBits = entry.mask;
            return {};
        }
        case AddressTarget::KeyBinding:
        case AddressTarget::ButtonBinding:
            where.count = 1;
            where.runs[0] = {place.offset, kBindingCellSize};
            return {};
        case AddressTarget::ButtonX:
        case AddressTarget::ButtonY:
        case AddressTarget::ButtonWidth: {
            ByteRun runs[kButtonOwnFieldCount];
            ButtonOwnBytes(place.start, runs);
            static_assert(kButtonOwnFieldCount <= ValueBytes::kMaxRuns);
            where.count = kButtonOwnFieldCount;
            std::copy(runs, runs + where.count, where.runs);
            return {};
        }
        case AddressTarget::File:
        case AddressTarget::Button: break;  // refused by Locate
    }
    return {};
}

bool PutValueBytes(const EditContext& context, std::vector<std::uint8_t>& bytes, const ValueAddress& path,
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
    const bool record = path.target != AddressTarget::ButtonBinding;
    std::vector<std::int64_t> layout;
    if (panel) {
        // Decoded once, from the bytes before the change.
        auto decoded = std::make_unique<Panel>();
        FileImage image{bytes.data()};
        DecodePanel(*context.functions, PanelKindOf(context.kind), image, *decoded);
        const std::span<const ByteRun> runs(where.runs, static_cast<std::size_t>(record ? where.count : 1));
        if (SharesBytes(*decoded, image, OwnerOfPath(path), record, runs)) return false;
        layout = PanelLayout(*decoded, image);
    }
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
    if (WalkPanelLayout(image) == layout && separatorNow == separator) return true;
    for (int run = 0, at = 0; run < where.count; ++run) {
        for (std::int64_t i = 0; i < where.runs[run].size; ++i, ++at) {
            bytes[static_cast<std::size_t>(where.runs[run].offset + i)] = kept[static_cast<std::size_t>(at)];
        }
    }
    return false;
}
