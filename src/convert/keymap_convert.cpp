// A key table as an emulator's keymap: each key in each shift state is
// given its key name and modifiers there and its function's actions, both
// from the mapping tables; what cannot be said becomes a comment that
// says what it was and why.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "convert/convert.h"

namespace {

// "PageUp Shift: Action PF7", the words a comment names a binding with.
std::string Describe(const KeyTable& table, int key, int shift) {
    const Binding& binding = table.bindings[key][shift];
    std::string text = std::string(KeyNames[key]) + " " + ShiftNames[shift] + ": " + binding.TypeName();
    const FunctionText& function = binding.function;
    std::uint8_t byte = binding.cell.index;
    if (binding.cell.type == kTypeChar && byte != 0 && (byte < 0x20 || byte >= 0x7F)) {
        // Outside printable ASCII the byte is shown by its number: the
        // comment stays plain text whatever the code page.
        char number[8];
        std::snprintf(number, sizeof number, " 0x%02X", byte);
        text += number;
    } else if (function.text.length > 0 || function.macro) {
        text += " ";
        function.AppendShown(text);
    }
    if (*binding.TypeName() == 0) text += "type " + std::to_string(binding.cell.type);
    // A name from the file stays on its comment line.
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    return text;
}

bool IsModifierKey(int key) { return key == 74 || key == 85 || key == 91 || key == 92 || key == 94 || key == 95; }

const TargetKey& KeyIn(const KeyMapping& mapping, Target target) {
    switch (target) {
        case Target::Wc3270: return mapping.wc3270;
        case Target::C3270: return mapping.c3270;
        case Target::X3270: return mapping.x3270;
    }
    return mapping.wc3270;
}

const char* ShiftModifier(Target target, int shift) {
    const ShiftModifiers& names = kShiftModifiers[static_cast<int>(target)];
    switch (shift) {
        case 1: return names.shift;
        case 2: return names.ctrl;
        case 3: return names.alt;
    }
    return "";
}

// The left-hand side of a rule for `key` in `shift`, or the reason there is
// none.
bool KeyLeftSide(Target target, int key, int shift, std::string& left, int& modifierCount, std::string& why) {
    const KeyMapping& mapping = kKeyMappings[key];
    const TargetKey& name = KeyIn(mapping, target);
    if (!*name.name) {
        why = name.note;
        return false;
    }
    if (shift != 0 && IsModifierKey(key)) {
        why = "a modifier key pressed with another shift state";
        return false;
    }
    std::string keyName = name.name;
    std::string modifiers;
    modifierCount = 0;
    if (target == Target::C3270 && shift == 1) {
        // c3270 knows no Shift modifier: a shifted key has a name of its own.
        std::string shifted;
        for (const ShiftedCursesKey& row : kShiftedCursesKeys) {
            if (keyName == row.name) shifted = row.shifted;
        }
        if (shifted.empty() && mapping.typed && keyName.size() == 1 && keyName[0] >= 'a' && keyName[0] <= 'z') {
            shifted = std::string(1, static_cast<char>(keyName[0] - 'a' + 'A'));
        }
        if (shifted.empty()) {
            why = "c3270 takes Shift only as F13 to F24, BTAB and capital letters";
            return false;
        }
        keyName = shifted;
    } else if (shift != 0) {
        if (target == Target::C3270 && !mapping.typed) {
            why = "c3270 takes Ctrl and Alt with printable characters only";
            return false;
        }
        modifiers = ShiftModifier(target, shift);
        modifierCount = 1;
    }
    if (*name.modifiers) {
        if (!modifiers.empty()) modifiers += " ";
        modifiers += name.modifiers;
        ++modifierCount;
    }
    left = modifiers + "<Key>" + keyName;
    return true;
}

bool HasAction(Target target, const std::string& action) {
    for (const TargetAction& row : kTargetActions) {
        if (action == row.name) return ActionIn(row.targets, target);
    }
    return false;
}

// The first action of `actions` that the target lacks, or empty.
std::string MissingAction(Target target, const char* actions) {
    const char* at = actions;
    while (*at) {
        while (*at == ' ') ++at;
        const char* open = std::strchr(at, '(');
        if (!open) break;
        std::string name(at, static_cast<std::size_t>(open - at));
        if (!HasAction(target, name)) return name;
        const char* close = std::strchr(open, ')');
        if (!close) break;
        at = close + 1;
    }
    return "";
}

struct Outcome {
    Fidelity fidelity;
    std::string actions;
    std::string note;
};

Outcome Resolve(const KeyTable& table, int key, int shift, const KeymapOptions& options) {
    const Binding& binding = table.bindings[key][shift];
    const FunctionText& function = binding.function;
    switch (binding.cell.type) {
        case kTypeAction:
        case kTypeEdit:
        case kTypeOper: {
            const FunctionMapping* row = FindFunctionMapping(binding.cell.type, function.text.data, function.text.length);
            if (!row) return {Fidelity::Dropped, "", "no counterpart known for this function"};
            if (row->fidelity == Fidelity::Dropped) return {Fidelity::Dropped, "", row->note};
            std::string missing = MissingAction(options.target, row->actions);
            if (!missing.empty()) {
                return {Fidelity::Dropped, "", std::string(TargetName(options.target)) + " has no " + missing + "() action"};
            }
            return {row->fidelity, row->actions, row->note};
        }
        case kTypeChar: {
            std::uint8_t byte = binding.cell.index;
            if (byte == 0) return {Fidelity::Dropped, "", "a Char binding with no character"};
            if (byte < 0x20 || byte == 0x7F) return {Fidelity::Dropped, "", "a control character"};
            std::uint32_t point = CodePointOf(*options.codePage, byte);
            char text[48];
            if (point == 0) {
                std::snprintf(text, sizeof text, "byte 0x%02X is no character in %s", byte, options.codePage->name);
                return {Fidelity::Dropped, "", text};
            }
            std::snprintf(text, sizeof text, "Key(U+%04X)", static_cast<unsigned>(point));
            return {Fidelity::Carried, text, ""};
        }
        case kTypeMacro:
            return {Fidelity::Dropped, "",
                    "a macro, kept in the other emulator's own format; rewritten as a script, Source() could run it"};
        case 15:
            return {Fidelity::Dropped, "", "marks a shift key; the emulator's own Shift, Ctrl and Alt apply"};
    }
    return {Fidelity::Dropped, "", "this function type names nothing"};
}

bool AllZero(const KeyTable& table, int key, int shift) {
    std::int64_t offset = KeyCellOffset(key, shift);
    return ReadU8(table.image, offset) == 0 && ReadU8(table.image, offset + 1) == 0;
}

}  // namespace

const FunctionMapping* FindFunctionMapping(std::uint8_t type, const char* name, int length) {
    for (const FunctionMapping& row : kFunctionMappings) {
        if (row.type == type && std::strlen(row.name) == static_cast<std::size_t>(length) &&
            std::memcmp(row.name, name, static_cast<std::size_t>(length)) == 0) {
            return &row;
        }
    }
    return nullptr;
}

void PlanKeymap(const KeyTable& table, const KeymapOptions& options, KeymapPlan& plan) {
    plan = {};
    std::vector<std::string> taken;  // left-hand sides already bound
    for (int key = 0; key < table.keyCount; ++key) {
        for (int shift = 0; shift < kShiftStates; ++shift) {
            bool zero = AllZero(table, key, shift);
            if (zero) {
                ++plan.zeroCells;
                if (options.zeroCells == ZeroCells::Default) continue;
            }
            std::string left;
            int modifierCount = 0;
            std::string why;
            if (zero && options.zeroCells == ZeroCells::Ignore) {
                // Counted in the summary; a key the emulator cannot name
                // has nothing to ignore.
                if (KeyLeftSide(options.target, key, shift, left, modifierCount, why) &&
                    std::find(taken.begin(), taken.end(), left) == taken.end()) {
                    taken.push_back(left);
                    plan.rules.push_back({modifierCount, left, "ignore()", ""});
                }
                continue;
            }
            Outcome outcome = Resolve(table, key, shift, options);
            std::string description = Describe(table, key, shift);
            if (outcome.fidelity == Fidelity::Dropped) {
                plan.notCarried.push_back(description + " - " + outcome.note);
                continue;
            }
            if (!KeyLeftSide(options.target, key, shift, left, modifierCount, why)) {
                plan.notCarried.push_back(description + " - " + why);
                continue;
            }
            if (std::find(taken.begin(), taken.end(), left) != taken.end()) {
                plan.notCarried.push_back(description + " - the same key as an earlier binding in " +
                                          TargetName(options.target) + " (" + left + ")");
                continue;
            }
            taken.push_back(left);
            std::string note;
            if (outcome.fidelity == Fidelity::Approximated) {
                note = description + " - " + outcome.note;
                ++plan.approximated;
            } else {
                ++plan.carried;
            }
            plan.rules.push_back({modifierCount, left, outcome.actions, note});
        }
    }
    // The emulators take the first rule that matches: the more modifiers a
    // rule names, the earlier it stands.
    std::stable_sort(plan.rules.begin(), plan.rules.end(),
                     [](const KeymapRule& a, const KeymapRule& b) { return a.modifierCount > b.modifierCount; });
}

void PrintKeymapFile(std::FILE* out, const KeymapPlan& plan) {
    for (const KeymapRule& rule : plan.rules) {
        if (!rule.note.empty()) std::fprintf(out, "! approximated: %s\n", rule.note.c_str());
        std::fprintf(out, "%s: %s\n", rule.left.c_str(), rule.actions.c_str());
    }
    for (const std::string& line : plan.notCarried) std::fprintf(out, "! not carried: %s\n", line.c_str());
}

void PrintKeymapResource(std::FILE* out, const char* prefix, const std::string& keymapName, const KeymapPlan& plan) {
    for (const KeymapRule& rule : plan.rules) {
        if (!rule.note.empty()) std::fprintf(out, "! approximated: %s\n", rule.note.c_str());
    }
    for (const std::string& line : plan.notCarried) std::fprintf(out, "! not carried: %s\n", line.c_str());
    // One rule a line: "\n" ends a rule, "\" at the line's end goes on.
    std::fprintf(out, "%s.keymap.%s:%s\n", prefix, keymapName.c_str(), plan.rules.empty() ? "" : " \\");
    for (std::size_t at = 0; at < plan.rules.size(); ++at) {
        const KeymapRule& rule = plan.rules[at];
        std::fprintf(out, "\t%s: %s%s\n", rule.left.c_str(), rule.actions.c_str(),
                     at + 1 < plan.rules.size() ? "\\n\\" : "");
    }
}

void PrintKeymapSummary(std::FILE* out, const KeymapPlan& plan, const KeymapOptions& options) {
    std::fprintf(out, "! Summary: %d bindings carried, %d approximated, %zu not carried (each named above).\n",
                 plan.carried, plan.approximated, plan.notCarried.size());
    const char* target = TargetName(options.target);
    switch (options.zeroCells) {
        case ZeroCells::Default:
            std::fprintf(out,
                         "! %d all-zero cells (listed as Action Attention) are left to %s's own keymap;\n"
                         "! --zero-cells attn binds them to Attn(), --zero-cells ignore to ignore().\n",
                         plan.zeroCells, target);
            break;
        case ZeroCells::Ignore:
            std::fprintf(out, "! %d all-zero cells (listed as Action Attention) are bound to ignore().\n",
                         plan.zeroCells);
            break;
        case ZeroCells::Attention:
            std::fprintf(out, "! %d all-zero cells (listed as Action Attention) are converted as they are listed.\n",
                         plan.zeroCells);
            break;
    }
}
