// The keymap of any key table (--to): bits 4-5 of the option byte choose
// the key table version, bits 6-7 the emulator (wc3270, c3270, x3270; 3 is
// wc3270), bit 3 converts the all-zero cells as they are listed, and the
// input's length picks the code page. Laws: the keymap parses as that
// emulator's syntax (comments, and rules "modifiers<Key>name: Action(...)"
// with the emulator's own modifiers and actions, or the same rules inside
// one resource for x3270, whose rules name every modifier, "~" before the
// ones not down, and take a modifier key on its release, <KeyUp>); no key
// is bound twice; rules with more modifiers come first; every binding is a
// rule (two for an Alt binding of x3270, Meta and Alt) or a "not carried"
// line, besides wc3270's own rules the summary counts; the summary ends it.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "convert/convert.h"
#include "fuzz_input.h"

namespace {

void Law(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "law broken: %s\n", what);
    std::abort();
}

std::string Written(std::FILE* out) {
    std::string text(static_cast<std::size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    text.resize(std::fread(text.data(), 1, text.size(), out));
    return text;
}

// A key name: a keysym, a virtual key, or wc3270's VKEY-0xNN.
bool IsWord(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) {
            return false;
        }
    }
    return true;
}

// A modifier word of the emulator; `down` tells whether it names a
// modifier down (x3270 also names the ones not down, "~Shift").
bool KnownModifier(Target target, const std::string& word, bool& down) {
    down = true;
    if (target == Target::X3270) {
        std::string name = word;
        if (name.starts_with("~")) {
            name = name.substr(1);
            down = false;
        }
        return name == "Shift" || name == "Ctrl" || name == "Meta" || name == "Alt";
    }
    const ShiftModifiers& names = kShiftModifiers[static_cast<int>(target)];
    if (word == names.ctrl || word == names.alt || (*names.shift && word == names.shift)) return true;
    if (target != Target::Wc3270) return false;
    for (const KeyMapping& key : kKeyMappings) {
        if (*key.wc3270.modifiers && word == key.wc3270.modifiers) return true;
    }
    return false;
}

// "Name(args)" words, each an action the emulator has, with arguments of
// letters, digits and "+".
bool ParsesAsActions(Target target, const std::string& text) {
    std::size_t at = 0;
    int count = 0;
    while (at < text.size()) {
        std::size_t open = text.find('(', at);
        std::size_t close = text.find(')', at);
        if (open == std::string::npos || close == std::string::npos || close < open) return false;
        std::string name = text.substr(at, open - at);
        bool known = false;
        for (const TargetAction& action : kTargetActions) {
            known |= name == action.name && ActionIn(action.targets, target);
        }
        if (!known) return false;
        for (std::size_t c = open + 1; c < close; ++c) {
            char ch = text[c];
            if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '+' ||
                  ch == '-' || ch == ',')) {
                return false;
            }
        }
        ++count;
        at = close + 1;
        if (at < text.size()) {
            if (text[at] != ' ') return false;
            ++at;
        }
    }
    return count > 0;
}

// One rule: the count of modifiers it names down, or -1 when it does not
// parse.
int ParseRule(Target target, const std::string& rule, std::string& left) {
    std::size_t colon = rule.find(": ");
    std::string event = "<Key>";
    std::size_t key = rule.find(event);
    if (key == std::string::npos && target == Target::X3270) {
        event = "<KeyUp>";
        key = rule.find(event);
    }
    if (colon == std::string::npos || key == std::string::npos || key > colon) return -1;
    left = rule.substr(0, colon);
    if (!ParsesAsActions(target, rule.substr(colon + 2))) return -1;
    std::size_t name = key + event.size();
    if (!IsWord(rule.substr(name, colon - name))) return -1;
    int modifiers = 0;
    std::string words = rule.substr(0, key);
    std::size_t at = 0;
    while (at < words.size()) {
        std::size_t end = words.find(' ', at);
        if (end == std::string::npos) end = words.size();
        bool down = true;
        if (!KnownModifier(target, words.substr(at, end - at), down)) return -1;
        modifiers += down ? 1 : 0;
        at = end + 1;
    }
    return modifiers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char versions[3][21] = {"Tarnu Keytable V1.00", "Tarnu Keytable V1.01", "Tarnu Keytable V1.26"};
    FuzzRun input(data, size, false, versions, 3);
    std::uint8_t optionByte = size > 0 ? data[0] : 0;
    FunctionList list;
    if (LoadFunctionList(input.run.functionListSource, list) != FunctionListLoad::Loaded) return 0;
    int keyCount = KeyCountOf(input.run.first);
    if (keyCount == 0) return 0;
    auto table = std::make_unique<KeyTable>();
    DecodeKeyTable(list, input.run.first, keyCount, *table);
    KeymapOptions options;
    options.target = static_cast<Target>(((optionByte >> 6) & 3) % kTargetCount);
    options.codePage = &kPcCodePages[size % kPcCodePageCount];
    options.zeroCells = (optionByte & 8) ? ZeroCells::Attention : ZeroCells::Default;
    KeymapPlan plan;
    PlanKeymap(*table, options, plan);

    std::FILE* out = std::tmpfile();
    if (!out) return 0;
    bool resource = options.target == Target::X3270;
    if (resource) {
        PrintKeymapResource(out, "x3270", "fuzz", plan);
    } else {
        PrintKeymapFile(out, plan);
    }
    PrintKeymapSummary(out, plan, options);
    std::string text = Written(out);
    std::fclose(out);

    Law(!text.empty() && text.back() == '\n', "whole lines");
    std::vector<std::string> lefts;
    int rules = 0, notCarried = 0, lastModifiers = 99, altTwins = 0;
    bool inResource = false, resourceEnded = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.starts_with("! ")) {
            Law(!inResource, "no comment inside the resource");
            for (char c : line) Law(static_cast<unsigned char>(c) >= 0x20, "a comment is one line");
            notCarried += line.starts_with("! not carried: ");
            continue;
        }
        std::string rule = line;
        if (resource) {
            if (!inResource) {
                Law(!resourceEnded && line.starts_with("x3270.keymap.fuzz:"), "the resource's name");
                inResource = line.ends_with(" \\");
                resourceEnded = !inResource;
                continue;
            }
            Law(rule.starts_with("\t"), "a rule of the resource is indented");
            rule = rule.substr(1);
            if (rule.ends_with("\\n\\")) {
                rule.resize(rule.size() - 3);
            } else {
                inResource = false;
                resourceEnded = true;
            }
        }
        std::string left;
        int modifiers = ParseRule(options.target, rule, left);
        Law(modifiers >= 0, "a rule parses");
        Law(modifiers <= lastModifiers, "more specific rules first");
        lastModifiers = modifiers;
        for (const std::string& other : lefts) Law(other != left, "no key bound twice");
        lefts.push_back(left);
        if (options.target == Target::C3270) {
            Law(left.find("Shift") == std::string::npos, "c3270 has no Shift modifier");
        }
        if (options.target == Target::X3270) {
            // Each rule names all four modifiers, or all but the modifier
            // key's own on its release; an Alt binding's second rule is Alt.
            bool release = left.find("<KeyUp>") != std::string::npos;
            int words = 0;
            for (const char* name : {"Shift", "Ctrl", "Meta", "Alt"}) words += left.find(name) != std::string::npos;
            Law(release ? words >= 2 : words == 4 || left.starts_with("~Shift ~Ctrl "), "x3270 names every modifier");
            if (left.starts_with("~Shift ~Ctrl Alt<")) {
                ++altTwins;
                std::string meta = "~Shift ~Ctrl Meta<" + left.substr(std::strlen("~Shift ~Ctrl Alt<"));
                Law(lefts.size() >= 2 && lefts[lefts.size() - 2] == meta, "an Alt rule follows its Meta twin");
            }
        }
        ++rules;
    }
    Law(!resource || resourceEnded, "the resource ends");
    int bindingRules = rules - altTwins - plan.ownRules;
    Law(options.target == Target::Wc3270 || plan.ownRules == 0, "own rules for wc3270 alone");
    Law(bindingRules == plan.carried + plan.approximated, "every rule counted");
    Law(notCarried == static_cast<int>(plan.notCarried.size()), "every binding not carried named");
    int zeroLeft = options.zeroCells == ZeroCells::Default ? plan.zeroCells : 0;
    Law(bindingRules + notCarried + zeroLeft == keyCount * kShiftStates, "every binding accounted for");
    // Nothing before the summary when every cell is zero and left alone.
    Law(text.starts_with("! Summary: ") || text.find("\n! Summary: ") != std::string::npos, "the summary");
    return 0;
}
