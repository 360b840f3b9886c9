// --to: a key table as the keymap of an open 3270 emulator (wc3270,
// c3270, x3270), or a session profile as a wc3270 session file with its
// key table embedded. Every binding and setting that does not carry over
// is named in the output, and a summary ends it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/convert_tables.h"
#include "keys/key_table_file.h"
#include "platform/platform.h"
#include "run/run_state.h"

// What becomes of the all-zero cells (shown as Action Attention): left to
// the emulator's own keymap, bound to ignore(), or bound to Attn() as the
// table literally says.
enum class ZeroCells : std::uint8_t { Default, Ignore, Attention };

struct ZeroCellsRow {
    ZeroCells choice;
    const char* word;  // as --zero-cells takes it
};
inline constexpr ZeroCellsRow kZeroCellsChoices[] = {
    {ZeroCells::Default, "default"},
    {ZeroCells::Ignore, "ignore"},
    {ZeroCells::Attention, "attn"},
};

// Reads a named file whole into a zero-filled block of kImageSize bytes;
// returns 0, or the system's code when it cannot be opened or read. The
// command line hands its own loader in.
using FileLoader = int (*)(const char* name, OwnedBlock& block);

struct ConvertRequest {
    const char* target = nullptr;    // --to, as typed
    const char* codePage = nullptr;  // --code-page, or nullptr
    const char* zeroCells = nullptr; // --zero-cells, or nullptr
    FileLoader load = nullptr;
};

// A request read: the target, the PC code page --code-page chose (nullptr:
// the file's own, else the first of kPcCodePages), what all-zero cells
// become, and the loader.
struct ConvertChoices {
    Target target = Target::Wc3270;
    const PcCodePage* codePage = nullptr;
    ZeroCells zeroCells = ZeroCells::Default;
    FileLoader load = nullptr;
};

// Reads the words of a request; refuses (status 8) a target, code page or
// --zero-cells word it does not know.
int ReadConvertRequest(const RunState& run, const ConvertRequest& request, ConvertChoices& choices);

// Converts the named file; refuses (status 8) one that is no key table or
// session profile, or cannot be read.
int RunConvert(const RunState& run, const ConvertChoices& choices, const char* name);

// The keymap of a key table, planned once and printed in each form. A
// binding may take more than one rule (x3270's Meta and Alt).
struct KeymapRule {
    int modifierCount;   // more specific rules are printed first
    std::string left;    // "Shift<Key>F1"
    std::string actions; // "PF(13)"
    std::string note;    // an approximation's comment, or empty
};

struct KeymapPlan {
    std::vector<KeymapRule> rules;
    std::vector<std::string> notCarried;  // one comment text per binding
    int carried = 0;
    int approximated = 0;
    int zeroCells = 0;  // all-zero cells, however they were treated
    int ownRules = 0;   // wc3270's own rules written out for states left to it
};

struct KeymapOptions {
    Target target = Target::Wc3270;
    const PcCodePage* codePage = nullptr;
    ZeroCells zeroCells = ZeroCells::Default;
};

void PlanKeymap(const KeyTable& table, const KeymapOptions& options, KeymapPlan& plan);

// The keymap as a file of its own (wc3270 and c3270 read comments among
// the rules), or as a resource NAME.keymap.KEYMAP whose value holds the
// rules alone, its comments above it.
void PrintKeymapFile(std::FILE* out, const KeymapPlan& plan);
void PrintKeymapResource(std::FILE* out, const char* prefix, const std::string& keymapName, const KeymapPlan& plan);
void PrintKeymapSummary(std::FILE* out, const KeymapPlan& plan, const KeymapOptions& options);
