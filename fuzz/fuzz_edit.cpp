// Random files and random changes of one value: a change refused leaves
// every byte as it was; a change made writes only the bytes of its field,
// as the format lays the field out (the last session text: its text and
// NUL alone, so that a file grows only by what the text needs), and tells
// no byte beyond them; the value shown afterwards is the value set, and
// setting it once more changes no byte; a value with a control byte is
// refused. Bits 4-5 of the option byte choose the kind of file;
// the input's last eight bytes choose the path and the value.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "edit/edit_field.h"
#include "fuzz_input.h"
#include "keys/key_table_file.h"
#include "panels/panel_file.h"
#include "session/session_model.h"

namespace {

// Flushes stdout before aborting, because abort does not flush stdio buffers and the law, path and
// value would otherwise be lost.
[[noreturn]] void Broken(const char* law, const std::string& path, const std::string& value) {
    std::printf("fuzz_edit: %s (path %s, value \"%s\")\n", law, path.c_str(), value.c_str());
    std::fflush(stdout);
    std::abort();
}

// Every random choice below comes from this one generator, seeded from the input's last eight
// bytes, so the same input always replays the same path and value.
struct Draw {
    std::mt19937 random;
    // Returns 0 for n of zero or less rather than dividing by zero; otherwise 0 to n-1, e.g.
    // Below(6) gives a type index 0 to 5.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n)); }
    // Both bounds are inclusive: Between(0x20, 0xDE) has 191 outcomes. The span is worked out in
    // 64 bits, so the full signed 32-bit range, 2^32 values, does not overflow.
    std::int64_t Between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(high - low + 1));
    }
    // Each byte is drawn from low to 255; with low 1, as the random-bytes case uses, no NUL is
    // ever drawn.
    std::string Bytes(int length, int low) {
        std::string text;
        for (int i = 0; i < length; ++i) text += static_cast<char>(Between(low, 255));
        return text;
    }
    // Printable bytes of the files' encoding: no control byte.
    std::string Printable(int length) {
        std::string text;
        for (int i = 0; i < length; ++i) {
            // Draws 191 codes: 0x20..0x7E are kept, and 0x7F..0xDE are moved up to 0xA0..0xFF
            // (0x7F becomes 0xA0, 0xDE becomes 0xFF), skipping exactly the 0x7F..0x9F range that
            // HasControlByte rejects.
            std::int64_t c = Between(0x20, 0x7E + 0x60);
            text += static_cast<char>(c <= 0x7E ? c : c - 0x7F + 0xA0);
        }
        return text;
    }
};

// A value for `path` and, when the value is well formed, the text the
// listing must show once it is set ("" when any outcome is allowed).
struct Change {
    // The text handed to SetField, as a user would type it.
    std::string value;
    std::string shown;
    // When set, any acceptance of the value breaks a law.
    bool mustRefuse = false;
};

// Joins the numbers with the separator, e.g. {3, -1} and ',' give "3,-1".
std::string Numbers(std::initializer_list<std::int64_t> numbers, char separator) {
    std::string text;
    for (std::int64_t n : numbers) {
        if (!text.empty()) text += separator;
        text += std::to_string(n);
    }
    return text;
}

Change SettingChange(Draw& draw, const SessionEntry& entry) {
    switch (entry.kind) {
        case SettingKind::Text: {
            // Lengths run from 0 to width+1, so some texts overflow. The longest allowed is
            // width-1, leaving a byte for the NUL, and capped at kMaxValueText: with width 10,
            // lengths 10 and 11 must be refused.
            std::string text = draw.Printable(draw.Below(entry.width + 2));
            int longest = entry.width - 1 < kMaxValueText ? entry.width - 1 : kMaxValueText;
            return {text, text, static_cast<int>(text.size()) > longest};
        }
        case SettingKind::YesNo: {
            std::string text = draw.Below(2) ? "Yes" : "No";
            return {text, text};
        }
        case SettingKind::Number: {
            // Width 4 is signed 32-bit, width 2 is 0 to 65535, and other widths run to the entry's
            // mask. One draw in eight widens the top by one, so for width 2 the value 65536 can
            // appear and must be refused.
            std::int64_t low = entry.width == 4 ? -2147483648LL : 0;
            std::int64_t high = entry.width == 4 ? 2147483647LL : entry.width == 2 ? 65535 : entry.mask;
            std::int64_t n = draw.Between(low, high + (draw.Below(8) == 0));
            return {std::to_string(n), std::to_string(n), n > high};
        }
        case SettingKind::Choice: {
            std::string items = entry.choices;
            std::vector<std::string> choices;
            // Splits at commas. The test at <= size keeps a trailing empty item, and gives one
            // empty item when the list is empty.
            for (std::size_t at = 0, end; at <= items.size(); at = end + 1) {
                end = items.find(',', at);
                if (end == std::string::npos) end = items.size();
                choices.push_back(items.substr(at, end - at));
            }
            std::string item = choices[static_cast<std::size_t>(draw.Below(static_cast<int>(choices.size())))];
            return {item, item};
        }
        case SettingKind::Pair: {
            std::int64_t low = entry.width == 4 ? -2147483648LL : 0, high = entry.width == 4 ? 2147483647LL : 255;
            std::string text = Numbers({draw.Between(low, high), draw.Between(low, high)}, ',');
            return {text, text};
        }
        case SettingKind::Color: {
            std::string text = Numbers({draw.Between(0, 255), draw.Between(0, 255), draw.Between(0, 255)}, ',');
            return {text, text};
        }
        case SettingKind::PrintSetup: {
            // Names of 0 to 33 bytes, so those over 32 bytes test refusal; the four groups of four
            // numbers follow orient and twoup.
            std::string name = draw.Printable(draw.Below(34));
            std::string text = "'";
            text.append(name).append("' orient=").append(std::to_string(draw.Between(0, 255)));
            text.append(" twoup=").append(std::to_string(draw.Between(0, 255)));
            for (int group = 0; group < 4; ++group) {
                text += ' ';
                text += Numbers({draw.Between(0, 255), draw.Between(0, 255), draw.Between(0, 255),
                                 draw.Between(0, 255)}, ',');
            }
            return {text, text, name.size() > 32};
        }
    }
    return {};
}

// A binding in the form --get prints, TYPE I R FUNCTION.
Change BindingChange(Draw& draw, const FunctionList& list, const MacroNames& macros) {
    static const char* const kTypes[] = {"Action", "Edit", "Char", "Oper", "Macro", "<Shift>"};
    // Type 5, "<Shift>", takes no function; type 2 takes zero or one printable character.
    int type = draw.Below(6);
    std::string flags = std::to_string(draw.Below(2)) + " " + std::to_string(draw.Below(2));
    std::string head = std::string(kTypes[type]) + " " + flags;
    if (type == 5) return {head, head};
    if (type == 2) {
        std::string c = draw.Printable(draw.Below(2));
        std::string text = c.empty() ? head : head + " " + c;
        return {text, text};
    }
    // Indexes up to 299 are cut to eight bits for the lookup, so 256..299 wrap to 0..43. The value
    // still carries the name found, so it stays consistent.
    int index = draw.Below(type == 4 ? 256 : 300);
    FunctionText function = LookupFunctionName(list, static_cast<std::uint8_t>(type == 4 ? 4 : type == 3 ? 3 : type),
                                               static_cast<std::uint8_t>(index), macros);
    std::string name(function.text.data, static_cast<std::size_t>(function.text.length));
    // A name past its table, or an empty one, may be refused.
    return {head + " " + name, name.empty() ? "" : head + " " + name + (type == 4 ? ".mac" : "")};
}

bool HasControlByte(const std::string& value) {
    for (char byte : value) {
        auto c = static_cast<unsigned char>(byte);
        // The C0 controls and 0x7F..0x9F, the bytes Printable never draws.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    }
    return false;
}

// The bytes the format gives the field at `path` for `value`, worked out
// from the layout alone: two ranges at most, [offset, end).
struct FieldBytes {
    // Add may be called at most twice, since the arrays hold two ranges.
    int count = 0;
    std::int64_t offset[2] = {}, end[2] = {};
    void Add(std::int64_t at, std::int64_t size) {
        offset[count] = at;
        end[count++] = at + size;
    }
    // True only when the whole span fits in one range: with [10, 14), Holds(12, 2) is true and
    // Holds(13, 2) is false.
    bool Holds(std::int64_t at, std::int64_t size) const {
        for (int i = 0; i < count; ++i) {
            if (at >= offset[i] && at + size <= end[i]) return true;
        }
        return false;
    }
};

FieldBytes FieldBytesOf(const EditContext& context, FileImage image, const ValueAddress& path, const std::string& value) {
    FieldBytes field;
    if (path.target == AddressTarget::Setting) {
        const SessionEntry& entry = SettingEntry(path.number);
        switch (entry.kind) {
            case SettingKind::Text:
                // An unbounded text field takes the value plus its NUL, so "abc" is given 4 bytes
                // and the file grows by no more.
                field.Add(entry.offset, entry.width == kUnboundedRoom ? static_cast<std::int64_t>(value.size()) + 1 : entry.width);
                break;
            case SettingKind::YesNo:
            case SettingKind::Choice: field.Add(entry.offset, 1); break;
            case SettingKind::Number: field.Add(entry.offset, entry.width); break;
            case SettingKind::Pair:
                field.Add(entry.offset, entry.width);
                field.Add(entry.secondOffset, entry.width);
                break;
            case SettingKind::Color: field.Add(entry.offset, 3); break;
            case SettingKind::PrintSetup: field.Add(entry.offset, PrintSetup::size); break;
        }
        return field;
    }
    if (path.target == AddressTarget::KeyBinding) {
        field.Add(KeyCellOffset(path.number, path.shift), 2);
        return field;
    }
    // The panel is decoded from the image before the change. A button number at or past its count
    // yields no range at all, so any byte written then breaks a law.
    auto panel = std::make_unique<Panel>();
    DecodePanel(*context.functions, context.kind == FileKind::Toolbar ? kToolbar : kKeypad, image, *panel);
    if (path.number >= panel->count) return field;
    const Button& button = panel->buttons[path.number];
    switch (path.target) {
        // Each shift state's binding is a 2-byte cell after cellsAt. The default branch covers the
        // width, four bytes at start+20.
        case AddressTarget::ButtonBinding: field.Add(button.record.cellsAt + 2 * path.shift, 2); break;
        case AddressTarget::ButtonX: field.Add(button.start + 2, 2); break;
        case AddressTarget::ButtonY: field.Add(button.start + 4, 2); break;
        default: field.Add(button.start + 20, 4); break;
    }
    return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char kVersions[4][21] = {"Tarnu Session V1.26 ", "Tarnu Keytable V1.26", "Tarnu Toolbar V1.26 ",
                                          "Tarnu KeyPad V1.26  "};
    // The seed needs eight bytes. Those bytes also stay part of the file data FuzzRun splits.
    if (size < 8) return 0;
    FuzzRun fuzz(data, size, false, kVersions, 4);
    std::seed_seq seed(data + size - 8, data + size);
    Draw draw{std::mt19937(seed)};

    EditContext context;
    // versionChoice, 0 to 3, is taken directly as the file kind, in the order of kVersions.
    context.kind = static_cast<FileKind>(fuzz.versionChoice);
    FunctionList list;
    // Session files need no function list; other kinds stop here when it does not load.
    if (context.kind != FileKind::Session) {
        if (LoadFunctionList(fuzz.run.functionListSource, list) != FunctionListLoad::Loaded) return 0;
        context.functions = &list;
    }
    FileImage image{fuzz.first.data()};
    context.keyCount = KeyCountOf(image);
    if (context.kind == FileKind::KeyTable && context.keyCount == 0) return 0;

    ValueAddress path;
    MacroNames macros{};
    switch (context.kind) {
        case FileKind::Session:
            path.number = draw.Below(kSettingCount);
            break;
        case FileKind::KeyTable:
            path = {AddressTarget::KeyBinding, draw.Below(kKeyCount), draw.Below(kShiftStates)};
            IndexMacroNames(image, KeyMacroListStart(context.keyCount), macros);
            break;
        default:
            // One of the four targets from ButtonBinding on. Numbers are mostly 0 to 3, but one
            // draw in eight reaches up to 255 to try buttons past the panel's count.
            path = {static_cast<AddressTarget>(static_cast<int>(AddressTarget::ButtonBinding) + draw.Below(4)),
                    draw.Below(8) == 0 ? draw.Below(256) : draw.Below(4), draw.Below(kShiftStates)};
            // A toolbar has no Y, so a drawn Y becomes X.
            if (context.kind == FileKind::Toolbar && path.target == AddressTarget::ButtonY) path.target = AddressTarget::ButtonX;
            // Macro names are indexed from an offset read from the panel's own header.
            IndexMacroNames(image, kPanelMacroOffsetBase + ReadI16(image, kPanelMacroOffsetField), macros);
            break;
    }
    Change change;
    switch (path.target) {
        case AddressTarget::Setting: change = SettingChange(draw, SettingEntry(path.number)); break;
        case AddressTarget::KeyBinding:
        case AddressTarget::ButtonBinding: change = BindingChange(draw, list, macros); break;
        case AddressTarget::ButtonWidth: {
            std::int64_t n = draw.Between(-2147483648LL, 2147483647LL);
            change = {std::to_string(n), std::to_string(n)};
            break;
        }
        default: {
            std::int64_t n = draw.Between(-32768, 32767);
            change = {std::to_string(n), std::to_string(n)};
            break;
        }
    }
    // Now and then a value of random bytes: any outcome but a broken law.
    if (draw.Below(16) == 0) {
        std::string value = draw.Bytes(draw.Below(40), 1);
        // Nothing is expected to be shown, and refusal is required only when a control byte is
        // present.
        change = {value, "", HasControlByte(value)};
    }

    std::string pathName = AddressName(context.kind, path);
    // before stays untouched for comparison; SetField works only on after. The field's bytes come
    // from before, as the layout stood.
    std::vector<std::uint8_t> before = fuzz.first;
    std::vector<std::uint8_t> after = before;
    FieldSpans spans;
    const FieldBytes field = FieldBytesOf(context, FileImage{before.data()}, path, change.value);
    std::string refused = SetField(context, after, path, change.value, spans);
    // Any refusal, whatever its reason, must leave every byte as it was.
    if (!refused.empty()) {
        if (after != before) Broken("a refused change wrote bytes", pathName, change.value);
        return 0;
    }
    if (change.mustRefuse) Broken("a value outside its field was taken", pathName, change.value);
    // Each changed byte must lie both in a span SetField reported and in the field's bytes worked
    // out from the layout.
    for (std::size_t at = 0; at < after.size(); ++at) {
        bool inField = false;
        for (int span = 0; span < spans.count; ++span) {
            auto offset = static_cast<std::size_t>(spans.offset[span]);
            inField |= at >= offset && at < offset + static_cast<std::size_t>(spans.size[span]);
        }
        if (!inField && after[at] != before[at]) Broken("a byte outside the field changed", pathName, change.value);
        if (after[at] != before[at] && !field.Holds(static_cast<std::int64_t>(at), 1)) {
            Broken("a byte outside the field's own bytes changed", pathName, change.value);
        }
    }
    // The bytes told decide how far a short file grows: never past the field.
    for (int span = 0; span < spans.count; ++span) {
        if (!field.Holds(spans.offset[span], spans.size[span])) {
            Broken("the change tells bytes beyond its field's own", pathName, change.value);
        }
    }
    std::string shown;
    // Reading back the value just set must not fail.
    if (!ShowField(context, FileImage{after.data()}, path, shown).empty()) Broken("the value set is gone", pathName, change.value);
    if (!change.shown.empty() && shown != change.shown) Broken("the listing does not show the value set", pathName, change.value);
    // Setting the same value again, on a copy, must succeed and leave the bytes identical.
    std::vector<std::uint8_t> again = after;
    if (!SetField(context, again, path, change.value, spans).empty() || again != after) {
        Broken("setting the value once more changed bytes", pathName, change.value);
    }
    return 0;
}
