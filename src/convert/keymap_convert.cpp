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

// The modifier a modifier key sets itself: its own state needs no naming.
int OwnShiftOf(int key) {
    if (key == 74 || key == 85) return 1;
    if (key == 91 || key == 95) return 2;
    return 3;
}

const TypedKey* TypedKeyOf(int key) {
    for (const TypedKey& row : kTypedKeys) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

const Wc3270OwnKey* Wc3270OwnKeyOf(int key) {
    for (const Wc3270OwnKey& row : kWc3270OwnKeys) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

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

// x3270 takes a rule that names no modifier whatever modifiers are down,
// so every rule names the state it means in full: the shift state's
// modifier, and the others negated. Alt is Meta on some X servers and Alt
// on others: an Alt binding is written for both, as x3270's own keymaps do.
const char* const kX3270States[kShiftStates][2] = {
    {"~Shift ~Ctrl ~Meta ~Alt", nullptr},
    {"Shift ~Ctrl ~Meta ~Alt", nullptr},
    {"~Shift Ctrl ~Meta ~Alt", nullptr},
    {"~Shift ~Ctrl Meta", "~Shift ~Ctrl Alt"},
};

// x3270 acts on a modifier key's release (a rule on its press would act
// before the key it is held with); the key's own modifier is down then.
const char* X3270ModifierKeyState(int key) {
    switch (OwnShiftOf(key)) {
        case 1: return "~Ctrl ~Meta ~Alt";
        case 2: return "~Shift ~Meta ~Alt";
    }
    return "~Shift ~Ctrl";
}

inline constexpr char kX3270ModifierKeyNote[] =
    "x3270 acts as the key is let go, also when another key was pressed while it was held";
inline constexpr char kWc3270ModifierKeyNote[] =
    "wc3270 acts as the key goes down: held with another key it acts before that key, and held down it acts again and "
    "again";

// The left-hand sides of the rules for `key` in `shift` (x3270 writes an
// Alt binding twice), or the reason there are none; `keyNote` tells how
// the target's key acts otherwise than the table's. `ownState` allows a
// modifier key in another shift state, for wc3270's own rules.
bool KeyLeftSides(Target target, int key, int shift, std::vector<std::string>& lefts, int& modifierCount,
                  std::string& why, std::string& keyNote, bool ownState = false) {
    lefts.clear();
    keyNote.clear();
    const KeyMapping& mapping = kKeyMappings[key];
    const TargetKey& name = KeyIn(mapping, target);
    if (!*name.name) {
        why = name.note;
        return false;
    }
    if (shift != 0 && IsModifierKey(key) && !ownState) {
        why = "a modifier key pressed with another shift state";
        return false;
    }
    std::string keyName = name.name;
    modifierCount = 0;
    if (target == Target::X3270) {
        if (IsModifierKey(key)) {
            keyNote = kX3270ModifierKeyNote;
            lefts.push_back(std::string(X3270ModifierKeyState(key)) + "<KeyUp>" + keyName);
            return true;
        }
        modifierCount = shift == 0 ? 0 : 1;
        for (const char* state : kX3270States[shift]) {
            if (state) lefts.push_back(std::string(state) + "<Key>" + keyName);
        }
        return true;
    }
    std::string modifiers;
    std::string cursesName;  // c3270: the function key's own name in this state
    if (target == Target::C3270 && shift != 0) {
        for (const ShiftedCursesKey& row : kShiftedCursesKeys) {
            if (keyName == row.name) cursesName = shift == 1 ? row.shifted : shift == 2 ? row.ctrl : row.alt;
        }
    }
    if (!cursesName.empty()) {
        keyName = cursesName;
    } else if (target == Target::C3270 && shift == 1) {
        // c3270 knows no Shift modifier: a shifted key is the character it types.
        const TypedKey* typed = TypedKeyOf(key);
        if (!typed) {
            why = "c3270 takes Shift only as F13 to F24, BTAB and the characters of shifted keys";
            return false;
        }
        keyName = typed->shifted;
    } else if (shift != 0) {
        if (target == Target::C3270 && !mapping.typed) {
            why = "c3270 takes Ctrl and Alt with printable characters and F1 to F12 only";
            return false;
        }
        modifiers = ShiftModifier(target, shift);
        modifierCount = 1;
        // wc3270 matches a character key by the character it types.
        const TypedKey* typed = target == Target::Wc3270 ? TypedKeyOf(key) : nullptr;
        if (typed && shift == 1) keyName = typed->shifted;
        if (typed && shift == 2) keyName = typed->wc3270Ctrl;
    }
    if (*name.modifiers) {
        if (!modifiers.empty()) modifiers += " ";
        modifiers += name.modifiers;
        ++modifierCount;
    }
    if (target == Target::Wc3270 && IsModifierKey(key) && shift == 0) keyNote = kWc3270ModifierKeyNote;
    lefts.push_back(modifiers + "<Key>" + keyName);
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

namespace {

bool Taken(const std::vector<std::string>& taken, const std::vector<std::string>& lefts) {
    for (const std::string& left : lefts) {
        if (std::find(taken.begin(), taken.end(), left) != taken.end()) return true;
    }
    return false;
}

void AddRules(KeymapPlan& plan, std::vector<std::string>& taken, const std::vector<std::string>& lefts,
              int modifierCount, const std::string& actions, const std::string& note) {
    for (const std::string& left : lefts) {
        taken.push_back(left);
        plan.rules.push_back({modifierCount, left, actions, note});
    }
}

// wc3270 takes a rule whatever other modifiers are down: a rule for a key
// alone also takes the key's other shift states, and the main Enter's
// rules take the keypad's Enter. Each such state the table leaves to
// wc3270 (or cannot carry) gets wc3270's own rule for it, written out
// ahead of the rule that would take it.
void WriteWc3270OwnRules(const KeymapOptions& options, const bool (&ruled)[kKeyCount][kShiftStates], int keyCount,
                         std::vector<std::string>& taken, KeymapPlan& plan) {
    for (int key = 0; key < keyCount; ++key) {
        const Wc3270OwnKey* own = Wc3270OwnKeyOf(key);
        if (!own) continue;
        bool takenByMainEnter = false;
        if (key == kWc3270KeypadEnterKey && kWc3270EnterKey < keyCount) {
            for (bool state : ruled[kWc3270EnterKey]) takenByMainEnter |= state;
        }
        for (int shift = 0; shift < kShiftStates; ++shift) {
            if (ruled[key][shift] || !own->actions[shift]) continue;
            if (!ruled[key][0] && !takenByMainEnter) continue;
            std::vector<std::string> lefts;
            int modifierCount = 0;
            std::string why;
            std::string keyNote;
            if (!KeyLeftSides(options.target, key, shift, lefts, modifierCount, why, keyNote, true)) continue;
            if (Taken(taken, lefts)) continue;
            const char* actions = *own->actions[shift] ? own->actions[shift] : "ignore()";
            AddRules(plan, taken, lefts, modifierCount, actions, "");
            ++plan.ownRules;
        }
    }
}

}  // namespace

void PlanKeymap(const KeyTable& table, const KeymapOptions& options, KeymapPlan& plan) {
    plan = {};
    std::vector<std::string> taken;  // left-hand sides already bound
    bool ruled[kKeyCount][kShiftStates] = {};
    for (int key = 0; key < table.keyCount; ++key) {
        for (int shift = 0; shift < kShiftStates; ++shift) {
            bool zero = AllZero(table, key, shift);
            if (zero) {
                ++plan.zeroCells;
                if (options.zeroCells == ZeroCells::Default) continue;
            }
            std::vector<std::string> lefts;
            int modifierCount = 0;
            std::string why;
            std::string keyNote;
            if (zero && options.zeroCells == ZeroCells::Ignore) {
                // Counted in the summary; a key the emulator cannot name
                // has nothing to ignore.
                if (KeyLeftSides(options.target, key, shift, lefts, modifierCount, why, keyNote) &&
                    !Taken(taken, lefts)) {
                    AddRules(plan, taken, lefts, modifierCount, "ignore()", "");
                    ruled[key][shift] = true;
                }
                continue;
            }
            Outcome outcome = Resolve(table, key, shift, options);
            std::string description = Describe(table, key, shift);
            if (outcome.fidelity == Fidelity::Dropped) {
                plan.notCarried.push_back(description + " - " + outcome.note);
                continue;
            }
            if (!KeyLeftSides(options.target, key, shift, lefts, modifierCount, why, keyNote)) {
                plan.notCarried.push_back(description + " - " + why);
                continue;
            }
            if (Taken(taken, lefts)) {
                plan.notCarried.push_back(description + " - the same key as an earlier binding in " +
                                          TargetName(options.target) + " (" + lefts[0] + ")");
                continue;
            }
            std::string note = outcome.note;
            if (!keyNote.empty()) note = note.empty() ? keyNote : note + "; " + keyNote;
            if (note.empty()) {
                ++plan.carried;
            } else {
                note = description + " - " + note;
                ++plan.approximated;
            }
            AddRules(plan, taken, lefts, modifierCount, outcome.actions, note);
            ruled[key][shift] = true;
        }
    }
    if (options.target == Target::Wc3270) WriteWc3270OwnRules(options, ruled, table.keyCount, taken, plan);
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
    // An Alt binding of x3270 is two rules with one note: the note once.
    const std::string* lastNote = nullptr;
    for (const KeymapRule& rule : plan.rules) {
        if (rule.note.empty() || (lastNote && *lastNote == rule.note)) continue;
        std::fprintf(out, "! approximated: %s\n", rule.note.c_str());
        lastNote = &rule.note;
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
    if (plan.ownRules > 0) {
        std::fprintf(out,
                     "! %d rules of %s's own keymap are written out: %s takes a rule for a key alone whatever\n"
                     "! modifiers are down, so each state left to it that such a rule would take gets its own rule.\n",
                     plan.ownRules, target, target);
    }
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
