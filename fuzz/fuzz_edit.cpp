// Random files and random changes of one value: a change refused leaves
// every byte as it was; a change made writes only the bytes of its field,
// the value shown afterwards is the value set, and setting it once more
// changes no byte. Bits 4-5 of the option byte choose the kind of file;
// the input's last eight bytes choose the path and the value.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "edit/edit_field.h"
#include "fuzz_input.h"
#include "keys/key_table_file.h"
#include "panels/panel_file.h"
#include "session/session_model.h"

namespace {

[[noreturn]] void Broken(const char* law, const std::string& path, const std::string& value) {
    std::printf("fuzz_edit: %s (path %s, value \"%s\")\n", law, path.c_str(), value.c_str());
    std::fflush(stdout);
    std::abort();
}

struct Draw {
    std::mt19937 random;
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n)); }
    std::int64_t Between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(high - low + 1));
    }
    std::string Bytes(int length, int low) {
        std::string text;
        for (int i = 0; i < length; ++i) text += static_cast<char>(Between(low, 255));
        return text;
    }
};

// A value for `path` and, when the value is well formed, the text the
// listing must show once it is set ("" when any outcome is allowed).
struct Change {
    std::string value;
    std::string shown;
    bool mustRefuse = false;
};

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
            std::string text = draw.Bytes(draw.Below(entry.width + 2), 1);
            int longest = entry.width - 1 < kMaxValueText ? entry.width - 1 : kMaxValueText;
            return {text, text, static_cast<int>(text.size()) > longest};
        }
        case SettingKind::YesNo: {
            std::string text = draw.Below(2) ? "Yes" : "No";
            return {text, text};
        }
        case SettingKind::Number: {
            std::int64_t low = entry.width == 4 ? -2147483648LL : 0;
            std::int64_t high = entry.width == 4 ? 2147483647LL : entry.width == 2 ? 65535 : entry.mask;
            std::int64_t n = draw.Between(low, high + (draw.Below(8) == 0));
            return {std::to_string(n), std::to_string(n), n > high};
        }
        case SettingKind::Choice: {
            std::string items = entry.choices;
            std::vector<std::string> choices;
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
            std::string name = draw.Bytes(draw.Below(34), 1);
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
    int type = draw.Below(6);
    std::string flags = std::to_string(draw.Below(2)) + " " + std::to_string(draw.Below(2));
    std::string head = std::string(kTypes[type]) + " " + flags;
    if (type == 5) return {head, head};
    if (type == 2) {
        int c = draw.Below(256);
        std::string text = c ? head + " " + std::string(1, static_cast<char>(c)) : head;
        return {text, text};
    }
    int index = draw.Below(type == 4 ? 256 : 300);
    FunctionText function = LookupFunctionName(list, static_cast<std::uint8_t>(type == 4 ? 4 : type == 3 ? 3 : type),
                                               static_cast<std::uint8_t>(index), macros);
    std::string name(function.text.data, static_cast<std::size_t>(function.text.length));
    // A name past its table, or an empty one, may be refused.
    return {head + " " + name, name.empty() ? "" : head + " " + name + (type == 4 ? ".mac" : "")};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char kVersions[4][21] = {"Tarnu Session V1.26 ", "Tarnu Keytable V1.26", "Tarnu Toolbar V1.26 ",
                                          "Tarnu KeyPad V1.26  "};
    if (size < 8) return 0;
    FuzzRun fuzz(data, size, false, kVersions, 4);
    std::seed_seq seed(data + size - 8, data + size);
    Draw draw{std::mt19937(seed)};

    EditContext context;
    context.kind = static_cast<FileKind>(fuzz.versionChoice);
    FunctionList list;
    if (context.kind != FileKind::Session) {
        if (LoadFunctionList(fuzz.run.functionListSource, list) != FunctionListLoad::Loaded) return 0;
        context.functions = &list;
    }
    FileImage image{fuzz.first.data()};
    context.keyCount = KeyCountOf(image);
    if (context.kind == FileKind::KeyTable && context.keyCount == 0) return 0;

    EditPath path;
    MacroNames macros{};
    switch (context.kind) {
        case FileKind::Session:
            path.setting = draw.Below(kSettingCount);
            break;
        case FileKind::KeyTable:
            path = {PathTarget::KeyBinding, 0, draw.Below(kKeyCount), 0, draw.Below(kShiftStates)};
            IndexMacroNames(image, KeyMacroListStart(context.keyCount), macros);
            break;
        default:
            path = {static_cast<PathTarget>(static_cast<int>(PathTarget::ButtonBinding) + draw.Below(4)), 0, 0,
                    draw.Below(8) == 0 ? draw.Below(256) : draw.Below(4), draw.Below(kShiftStates)};
            if (context.kind == FileKind::Toolbar && path.target == PathTarget::ButtonY) path.target = PathTarget::ButtonX;
            IndexMacroNames(image, kPanelMacroOffsetBase + ReadI16(image, kPanelMacroOffsetField), macros);
            break;
    }
    Change change;
    switch (path.target) {
        case PathTarget::Setting: change = SettingChange(draw, SettingEntry(path.setting)); break;
        case PathTarget::KeyBinding:
        case PathTarget::ButtonBinding: change = BindingChange(draw, list, macros); break;
        case PathTarget::ButtonWidth: {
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
    if (draw.Below(16) == 0) change = {draw.Bytes(draw.Below(40), 1), "", false};

    std::string pathName = PathName(context.kind, path);
    std::vector<std::uint8_t> before = fuzz.first;
    std::vector<std::uint8_t> after = before;
    FieldSpans spans;
    std::string refused = SetField(context, after, path, change.value, spans);
    if (!refused.empty()) {
        if (after != before) Broken("a refused change wrote bytes", pathName, change.value);
        return 0;
    }
    if (change.mustRefuse) Broken("a value outside its field was taken", pathName, change.value);
    for (std::size_t at = 0; at < after.size(); ++at) {
        bool inField = false;
        for (int span = 0; span < spans.count; ++span) {
            auto offset = static_cast<std::size_t>(spans.offset[span]);
            inField |= at >= offset && at < offset + static_cast<std::size_t>(spans.size[span]);
        }
        if (!inField && after[at] != before[at]) Broken("a byte outside the field changed", pathName, change.value);
    }
    std::string shown;
    if (!ShowField(context, FileImage{after.data()}, path, shown).empty()) Broken("the value set is gone", pathName, change.value);
    if (!change.shown.empty() && shown != change.shown) Broken("the listing does not show the value set", pathName, change.value);
    std::vector<std::uint8_t> again = after;
    if (!SetField(context, again, path, change.value, spans).empty() || again != after) {
        Broken("setting the value once more changed bytes", pathName, change.value);
    }
    return 0;
}
