// The mapping tables of --to, as data: what each function of the function
// list becomes in the open 3270 emulators (wc3270, c3270, x3270), what each
// key of a key table is called there, each emulator's own list of actions,
// and the code pages Char bindings and session profiles name. The
// converters only walk these rows; docs/conversion.md shows them for review.
#pragma once

#include <cstdint>

#include "binding/binding_cell.h"

enum class Target : std::uint8_t { Wc3270, C3270, X3270 };
inline constexpr int kTargetCount = 3;

struct TargetRow {
    Target target;
    const char* name;  // as --to names it, and the prefix of its resources
};
inline constexpr TargetRow kTargets[kTargetCount] = {
    {Target::Wc3270, "wc3270"},
    {Target::C3270, "c3270"},
    {Target::X3270, "x3270"},
};
constexpr const char* TargetName(Target target) { return kTargets[static_cast<int>(target)].name; }

// Which emulators an action exists in, one bit per target.
inline constexpr std::uint8_t kInWc3270 = 1 << 0;
inline constexpr std::uint8_t kInC3270 = 1 << 1;
inline constexpr std::uint8_t kInX3270 = 1 << 2;
inline constexpr std::uint8_t kInAll = kInWc3270 | kInC3270 | kInX3270;
constexpr bool ActionIn(std::uint8_t targets, Target target) {
    return (targets >> static_cast<int>(target)) & 1;
}

// Every action the converters write, the emulators that have it and where
// that is known from. The end-to-end tests give each one to s3270, which
// answers an unknown action or a wrong argument with an error; the three
// that s3270 lacks are checked against this list alone.
struct TargetAction {
    const char* name;
    std::uint8_t targets;
    const char* source;
};
inline constexpr char kFromS3270[] = "s3270 4.1 accepts it; c3270 4.1 'help all' lists it";
inline constexpr char kFromWc3270Docs[] = "wc3270 documentation (clipboard actions of the Windows console)";
inline constexpr char kFromWc3270Keymap[] = "wc3270's own keymap (the fallbacks in its source package)";

inline constexpr TargetAction kTargetActions[] = {
    {"Attn", kInAll, kFromS3270},
    {"BackSpace", kInAll, kFromS3270},
    {"BackTab", kInAll, kFromS3270},
    {"Clear", kInAll, kFromS3270},
    {"Copy", kInWc3270, kFromWc3270Docs},
    {"Cut", kInWc3270, kFromWc3270Docs},
    {"Compose", kInWc3270, kFromWc3270Keymap},
    {"Delete", kInAll, kFromS3270},
    {"DeleteWord", kInAll, kFromS3270},
    {"Disconnect", kInAll, kFromS3270},
    {"Down", kInAll, kFromS3270},
    {"Dup", kInAll, kFromS3270},
    {"Enter", kInAll, kFromS3270},
    {"Erase", kInAll, kFromS3270},
    {"EraseEOF", kInAll, kFromS3270},
    {"EraseInput", kInAll, kFromS3270},
    {"Escape", kInWc3270, kFromWc3270Keymap},
    {"FieldEnd", kInAll, kFromS3270},
    {"FieldMark", kInAll, kFromS3270},
    {"Home", kInAll, kFromS3270},
    {"ignore", kInAll, kFromS3270},
    {"Key", kInAll, kFromS3270},
    {"Keypad", kInWc3270, kFromWc3270Keymap},
    {"Left", kInAll, kFromS3270},
    {"Left2", kInAll, kFromS3270},
    {"Menu", kInWc3270, kFromWc3270Keymap},
    {"Newline", kInAll, kFromS3270},
    {"NextWord", kInAll, kFromS3270},
    {"PA", kInAll, kFromS3270},
    {"Paste", kInWc3270, kFromWc3270Docs},
    {"PF", kInAll, kFromS3270},
    {"PreviousWord", kInAll, kFromS3270},
    {"PrintText", kInAll, kFromS3270},
    {"Quit", kInAll, kFromS3270},
    {"Reconnect", kInAll, kFromS3270},
    {"Redraw", kInWc3270, kFromWc3270Keymap},
    {"Reset", kInAll, kFromS3270},
    {"Right", kInAll, kFromS3270},
    {"Right2", kInAll, kFromS3270},
    {"Scroll", kInWc3270, kFromWc3270Keymap},
    {"SelectDown", kInWc3270, kFromWc3270Keymap},
    {"SelectLeft", kInWc3270, kFromWc3270Keymap},
    {"SelectRight", kInWc3270, kFromWc3270Keymap},
    {"SelectUp", kInWc3270, kFromWc3270Keymap},
    {"Set", kInAll, kFromS3270},
    {"SysReq", kInAll, kFromS3270},
    {"Tab", kInAll, kFromS3270},
    {"Toggle", kInAll, kFromS3270},
    {"Up", kInAll, kFromS3270},
};

// The resources a session file sets, and the emulators that take them
// (c3270 warns of a resource it does not know, and waits for a key).
struct SessionResource {
    const char* name;
    std::uint8_t targets;
};
inline constexpr SessionResource kSessionResources[] = {
    {"hostname", kInAll},
    {"model", kInAll},
    {"oversize", kInAll},
    {"codePage", kInAll},
    {"title", kInWc3270 | kInX3270},
    {"keymap", kInAll},
};
constexpr bool HasResource(Target target, const char* name) {
    for (const SessionResource& row : kSessionResources) {
        const char* a = row.name;
        const char* b = name;
        while (*a && *a == *b) ++a, ++b;
        if (*a == *b) return ActionIn(row.targets, target);
    }
    return false;
}

// How faithfully a row carries over.
enum class Fidelity : std::uint8_t {
    Carried,       // the same effect
    Approximated,  // a near effect; the output says how it differs
    Dropped,       // no counterpart; the output says what it was
};

// One function of the function list, found by its name in the table of
// its type, and the actions it becomes. `note` says why a row is
// approximated or dropped.
struct FunctionMapping {
    std::uint8_t type;  // kTypeAction, kTypeEdit or kTypeOper
    const char* name;
    const char* actions;  // the keymap's right-hand side; empty when dropped
    Fidelity fidelity;
    const char* note;
};

inline constexpr char kNoCounterpart[] = "no counterpart in the 3270 emulators";
inline constexpr char kNoPaLimit[] = "the emulators send PA1 to PA3 only";
inline constexpr char kNoPfLimit[] = "the emulators send PF1 to PF24 only";
inline constexpr char kLockKey[] = "the emulator leaves the lock keys to the system";
inline constexpr char kMouseOnly[] = "a mouse function; the emulators keep the mouse for themselves";
inline constexpr char kOneTap[] = "the emulators paste in one way only";

#define ROW_A(name, actions) {kTypeAction, name, actions, Fidelity::Carried, ""}
#define ROW_E(name, actions) {kTypeEdit, name, actions, Fidelity::Carried, ""}
#define ROW_O(name, actions) {kTypeOper, name, actions, Fidelity::Carried, ""}

inline constexpr FunctionMapping kFunctionMappings[] = {
    // Action: the keys that send something to the host.
    ROW_A("Attention", "Attn()"),
    ROW_A("Clear", "Clear()"),
    ROW_A("Enter", "Enter()"),
    ROW_A("PA1", "PA(1)"), ROW_A("PA2", "PA(2)"), ROW_A("PA3", "PA(3)"),
    ROW_A("PF1", "PF(1)"), ROW_A("PF2", "PF(2)"), ROW_A("PF3", "PF(3)"), ROW_A("PF4", "PF(4)"),
    ROW_A("PF5", "PF(5)"), ROW_A("PF6", "PF(6)"), ROW_A("PF7", "PF(7)"), ROW_A("PF8", "PF(8)"),
    ROW_A("PF9", "PF(9)"), ROW_A("PF10", "PF(10)"), ROW_A("PF11", "PF(11)"), ROW_A("PF12", "PF(12)"),
    ROW_A("PF13", "PF(13)"), ROW_A("PF14", "PF(14)"), ROW_A("PF15", "PF(15)"), ROW_A("PF16", "PF(16)"),
    ROW_A("PF17", "PF(17)"), ROW_A("PF18", "PF(18)"), ROW_A("PF19", "PF(19)"), ROW_A("PF20", "PF(20)"),
    ROW_A("PF21", "PF(21)"), ROW_A("PF22", "PF(22)"), ROW_A("PF23", "PF(23)"), ROW_A("PF24", "PF(24)"),
    ROW_A("SysRequest", "SysReq()"),
    {kTypeAction, "PA4", "", Fidelity::Dropped, kNoPaLimit},
    {kTypeAction, "PA5", "", Fidelity::Dropped, kNoPaLimit},
    {kTypeAction, "PA6", "", Fidelity::Dropped, kNoPaLimit},
    {kTypeAction, "PA7", "", Fidelity::Dropped, kNoPaLimit},
    {kTypeAction, "PA8", "", Fidelity::Dropped, kNoPaLimit},
    {kTypeAction, "PA9", "", Fidelity::Dropped, kNoPaLimit},
    {kTypeAction, "PA10", "", Fidelity::Dropped, kNoPaLimit},
    {kTypeAction, "PF25", "", Fidelity::Dropped, kNoPfLimit},
    {kTypeAction, "PF26", "", Fidelity::Dropped, kNoPfLimit},
    {kTypeAction, "PF27", "", Fidelity::Dropped, kNoPfLimit},
    {kTypeAction, "PF28", "", Fidelity::Dropped, kNoPfLimit},
    {kTypeAction, "PF29", "", Fidelity::Dropped, kNoPfLimit},
    {kTypeAction, "PF30", "", Fidelity::Dropped, kNoPfLimit},
    {kTypeAction, "PF31", "", Fidelity::Dropped, kNoPfLimit},
    {kTypeAction, "PF32", "", Fidelity::Dropped, kNoPfLimit},
    {kTypeAction, "PF33", "", Fidelity::Dropped, kNoPfLimit},
    {kTypeAction, "PF34", "", Fidelity::Dropped, kNoPfLimit},
    {kTypeAction, "PF35", "", Fidelity::Dropped, kNoPfLimit},
    {kTypeAction, "PF36", "", Fidelity::Dropped, kNoPfLimit},

    // Edit: the cursor and the fields.
    // The key table's Left moves the cursor left; its Backspace blanks a
    // character as it moves back, a destructive backspace: the emulators'
    // Erase(), which their own keymaps give the Backspace key (their
    // BackSpace() only moves the cursor left).
    {kTypeEdit, "Backspace", "Erase()", Fidelity::Approximated,
     "erases the character before the cursor and closes up the rest of the field, where the key table blanks it in "
     "place"},
    ROW_E("BackTab", "BackTab()"),
    {kTypeEdit, "CapsLock", "", Fidelity::Dropped, kLockKey},
    ROW_E("Copy", "Copy()"),
    ROW_E("Cut", "Cut()"),
    ROW_E("Delete", "Delete()"),
    ROW_E("DeleteWord", "DeleteWord()"),
    ROW_E("Down", "Down()"),
    ROW_E("Down2", "Down() Down()"),
    ROW_E("Dup", "Dup()"),
    ROW_E("End", "FieldEnd()"),
    ROW_E("EraseEndofField", "EraseEOF()"),
    ROW_E("EraseInput", "EraseInput()"),
    ROW_E("FieldMark", "FieldMark()"),
    ROW_E("Home", "Home()"),
    {kTypeEdit, "Insert", "Toggle(insertMode)", Fidelity::Approximated,
     "toggles insert mode, whatever the profile's Toggle Insert Key says"},
    ROW_E("Left", "Left()"),
    ROW_E("Left2", "Left2()"),
    ROW_E("NewLine", "Newline()"),
    ROW_E("NullKey", "ignore()"),
    {kTypeEdit, "PasteOverlay", "Paste()", Fidelity::Approximated, kOneTap},
    ROW_E("Reset", "Reset()"),
    ROW_E("Right", "Right()"),
    ROW_E("Right2", "Right2()"),
    {kTypeEdit, "SelectAll", "", Fidelity::Dropped, kMouseOnly},
    {kTypeEdit, "SelectField", "", Fidelity::Dropped, kMouseOnly},
    {kTypeEdit, "SelectLine", "", Fidelity::Dropped, kMouseOnly},
    {kTypeEdit, "SelectWord", "", Fidelity::Dropped, kMouseOnly},
    {kTypeEdit, "Substitute", "", Fidelity::Dropped, kNoCounterpart},
    ROW_E("Tab", "Tab()"),
    ROW_E("Up", "Up()"),
    ROW_E("Up2", "Up() Up()"),
    ROW_E("WordLeft", "PreviousWord()"),
    ROW_E("WordRight", "NextWord()"),
    {kTypeEdit, "BottomHome", "", Fidelity::Dropped, kNoCounterpart},
    {kTypeEdit, "BackNewLine", "", Fidelity::Dropped, kNoCounterpart},
    {kTypeEdit, "Undo", "", Fidelity::Dropped, kNoCounterpart},
    {kTypeEdit, "ClearBuffers", "", Fidelity::Dropped, kNoCounterpart},
    {kTypeEdit, "NumLock", "", Fidelity::Dropped, kLockKey},
    {kTypeEdit, "PasteRepeat", "Paste()", Fidelity::Approximated, kOneTap},
    {kTypeEdit, "PasteField", "Paste()", Fidelity::Approximated, kOneTap},
    ROW_E("Paste", "Paste()"),
    {kTypeEdit, "SelectLocation1", "", Fidelity::Dropped, kMouseOnly},
    {kTypeEdit, "SelectLocation2", "", Fidelity::Dropped, kMouseOnly},
    {kTypeEdit, "PasteContinue", "", Fidelity::Dropped, kOneTap},
    {kTypeEdit, "PasteWindow", "Paste()", Fidelity::Approximated, kOneTap},
    {kTypeEdit, "CopyAppend", "", Fidelity::Dropped, "the emulators' Copy() replaces the clipboard"},
    {kTypeEdit, "PopupMenu", "", Fidelity::Dropped, kMouseOnly},
    {kTypeEdit, "SelectWinUp", "", Fidelity::Dropped, kMouseOnly},
    {kTypeEdit, "SelectWinDown", "", Fidelity::Dropped, kMouseOnly},
    {kTypeEdit, "SelectWinLeft", "", Fidelity::Dropped, kMouseOnly},
    {kTypeEdit, "SelectWinRight", "", Fidelity::Dropped, kMouseOnly},
    {kTypeEdit, "SelectJCL", "", Fidelity::Dropped, kMouseOnly},
    {kTypeEdit, "SelectText", "", Fidelity::Dropped, kMouseOnly},
    {kTypeEdit, "PasteJCL", "", Fidelity::Dropped, kMouseOnly},
    {kTypeEdit, "LeftField", "", Fidelity::Dropped, kNoCounterpart},
    {kTypeEdit, "PasteInsert", "Paste()", Fidelity::Approximated, kOneTap},
    {kTypeEdit, "CopyFields", "Copy()", Fidelity::Approximated, "copies without tabs between the fields"},
    {kTypeEdit, "Find", "", Fidelity::Dropped, kNoCounterpart},
    {kTypeEdit, "FindRepeat", "", Fidelity::Dropped, kNoCounterpart},
    {kTypeEdit, "FindClear", "", Fidelity::Dropped, kNoCounterpart},
    {kTypeEdit, "PasteFlow", "Paste()", Fidelity::Approximated, kOneTap},
    {kTypeEdit, "PasteByTyping", "Paste()", Fidelity::Approximated, kOneTap},
    {kTypeEdit, "CopyAppendNoCR", "", Fidelity::Dropped, "the emulators' Copy() replaces the clipboard"},
    {kTypeEdit, "WordWrap", "", Fidelity::Dropped, kNoCounterpart},
    {kTypeEdit, "CopyTruncate", "Copy()", Fidelity::Approximated, "copies trailing blanks too"},

    // Oper: the emulator itself.
    ROW_O("PrintScreen", "PrintText()"),
    {kTypeOper, "PrintScreenAsk", "PrintText()", Fidelity::Approximated, "prints without asking first"},
    // Quit() from a key is ignored while a host is connected; the key
    // table's exit ends the emulator whatever it is doing.
    ROW_O("ExitEmulator", "Quit(-force)"),
    {kTypeOper, "ExitAll", "Quit(-force)", Fidelity::Approximated,
     "ends this emulator; one of the family holds one session, so other sessions run on"},
    ROW_O("Disconnect", "Disconnect()"),
    ROW_O("Reconnect", "Reconnect()"),
    {kTypeOper, "ReconnectAsk", "Reconnect()", Fidelity::Approximated, "reconnects without asking first"},
    {kTypeOper, "ShowKeyPad", "", Fidelity::Dropped, "opens the other emulator's popup keypad"},
    {kTypeOper, "EditKeypad", "", Fidelity::Dropped, "opens the other emulator's keypad editor"},
    {kTypeOper, "ShowToolBar", "", Fidelity::Dropped, "shows the other emulator's toolbar"},
    {kTypeOper, "EditToolbar", "", Fidelity::Dropped, "opens the other emulator's toolbar editor"},
    {kTypeOper, "EditKeyboard", "", Fidelity::Dropped, "opens the other emulator's key table editor"},
    {kTypeOper, "EditProfile", "", Fidelity::Dropped, "opens the other emulator's profile editor"},
    {kTypeOper, "ShowMenuBar", "", Fidelity::Dropped, "shows the other emulator's menu bar"},
    {kTypeOper, "MoveCursor", "", Fidelity::Dropped, kMouseOnly},
    {kTypeOper, "MoveCursorEnter", "", Fidelity::Dropped, kMouseOnly},
};

#undef ROW_A
#undef ROW_E
#undef ROW_O

// The function of `type` named `name` (as the function list names it), or
// nullptr: a function with no row is dropped as having no counterpart.
const FunctionMapping* FindFunctionMapping(std::uint8_t type, const char* name, int length);

// What one key of a key table is called in one emulator: the modifiers that
// name it (a right Ctrl, the keypad's Enter) and its key name; no name when
// the emulator cannot tell the key apart, with `note` saying why.
struct TargetKey {
    const char* modifiers;  // "" or, e.g., "RightCtrl"
    const char* name;       // "" when the key has no name there
    const char* note;       // why not, or how the name differs
};

// A key's place in the three emulators. `typed` marks the keys that type a
// printable ASCII character other than the blank, the only ones c3270 takes
// Ctrl or Alt with.
struct KeyMapping {
    std::uint8_t key;
    TargetKey wc3270;
    TargetKey c3270;
    TargetKey x3270;
    bool typed;
};

inline constexpr char kMouse[] = "a mouse button; the emulators keep the mouse for themselves";
inline constexpr char kNoTerminalKey[] = "a terminal does not send this key to c3270";
inline constexpr char kKeypadLikeGray[] =
    "the keypad key with NumLock off is named like the gray key; the two are not told apart";
inline constexpr char kLock[] = "a lock key, left to the system";
inline constexpr char kModifierKey[] = "a modifier key; a terminal never sends it alone";
inline constexpr char kLocal[] = "the Local key has no counterpart";
inline constexpr char kKeypadLikeMain[] = "a terminal sends the keypad key like the main keyboard's";
inline constexpr char kNoPrintScreen[] =
    "Windows gives a console program no key-down for Print Screen, and wc3270 acts on key-downs only";

#define KEY_ALL(key, name, typed) {key, {"", name, ""}, {"", name, ""}, {"", name, ""}, typed}
#define NONE(note) {"", "", note}
#define NAMED(name) {"", name, ""}

inline constexpr KeyMapping kKeyMappings[kKeyCount] = {
    {0, NAMED("ESCAPE"), NAMED("Escape"), NAMED("Escape"), false},
    {1, NAMED("F1"), NAMED("F1"), NAMED("F1"), false},
    {2, NAMED("F2"), NAMED("F2"), NAMED("F2"), false},
    {3, NAMED("F3"), NAMED("F3"), NAMED("F3"), false},
    {4, NAMED("F4"), NAMED("F4"), NAMED("F4"), false},
    {5, NAMED("F5"), NAMED("F5"), NAMED("F5"), false},
    {6, NAMED("F6"), NAMED("F6"), NAMED("F6"), false},
    {7, NAMED("F7"), NAMED("F7"), NAMED("F7"), false},
    {8, NAMED("F8"), NAMED("F8"), NAMED("F8"), false},
    {9, NAMED("F9"), NAMED("F9"), NAMED("F9"), false},
    {10, NAMED("F10"), NAMED("F10"), NAMED("F10"), false},
    {11, NAMED("F11"), NAMED("F11"), NAMED("F11"), false},
    {12, NAMED("F12"), NAMED("F12"), NAMED("F12"), false},
    {13, NONE(kNoPrintScreen), NONE(kNoTerminalKey), NAMED("Print"), false},
    {14, NAMED("SCROLL"), NONE(kNoTerminalKey), NAMED("Scroll_Lock"), false},
    {15, NAMED("PAUSE"), NONE(kNoTerminalKey), NAMED("Pause"), false},
    KEY_ALL(16, "grave", true),
    KEY_ALL(17, "1", true), KEY_ALL(18, "2", true), KEY_ALL(19, "3", true), KEY_ALL(20, "4", true),
    KEY_ALL(21, "5", true), KEY_ALL(22, "6", true), KEY_ALL(23, "7", true), KEY_ALL(24, "8", true),
    KEY_ALL(25, "9", true), KEY_ALL(26, "0", true),
    KEY_ALL(27, "minus", true),
    KEY_ALL(28, "equal", true),
    {29, NAMED("BACK"), NAMED("BACKSPACE"), NAMED("BackSpace"), false},
    {30, NAMED("INSERT"), NAMED("IC"), NAMED("Insert"), false},
    {31, NAMED("HOME"), NAMED("HOME"), NAMED("Home"), false},
    {32, NAMED("PRIOR"), NAMED("PPAGE"), NAMED("Prior"), false},
    {33, NONE(kLock), NONE(kLock), NAMED("Num_Lock"), false},
    {34, NAMED("DIVIDE"), NONE(kKeypadLikeMain), NAMED("KP_Divide"), false},
    {35, NAMED("MULTIPLY"), NONE(kKeypadLikeMain), NAMED("KP_Multiply"), false},
    {36, NAMED("SUBTRACT"), NONE(kKeypadLikeMain), NAMED("KP_Subtract"), false},
    {37, NAMED("TAB"), NAMED("Tab"), NAMED("Tab"), false},
    KEY_ALL(38, "q", true), KEY_ALL(39, "w", true), KEY_ALL(40, "e", true), KEY_ALL(41, "r", true),
    KEY_ALL(42, "t", true), KEY_ALL(43, "y", true), KEY_ALL(44, "u", true), KEY_ALL(45, "i", true),
    KEY_ALL(46, "o", true), KEY_ALL(47, "p", true),
    KEY_ALL(48, "bracketleft", true),
    KEY_ALL(49, "bracketright", true),
    KEY_ALL(50, "backslash", true),
    {51, NAMED("DELETE"), NAMED("DC"), NAMED("Delete"), false},
    {52, NAMED("END"), NAMED("END"), NAMED("End"), false},
    {53, NAMED("NEXT"), NAMED("NPAGE"), NAMED("Next"), false},
    {54, NONE(kKeypadLikeGray), NONE(kKeypadLikeGray), NAMED("KP_Home"), false},
    {55, NONE(kKeypadLikeGray), NONE(kKeypadLikeGray), NAMED("KP_Up"), false},
    {56, NONE(kKeypadLikeGray), NONE(kKeypadLikeGray), NAMED("KP_Prior"), false},
    {57, NAMED("ADD"), NONE(kKeypadLikeMain), NAMED("KP_Add"), false},
    {58, NONE(kLock), NONE(kLock), NAMED("Caps_Lock"), false},
    KEY_ALL(59, "a", true), KEY_ALL(60, "s", true), KEY_ALL(61, "d", true), KEY_ALL(62, "f", true),
    KEY_ALL(63, "g", true), KEY_ALL(64, "h", true), KEY_ALL(65, "j", true), KEY_ALL(66, "k", true),
    KEY_ALL(67, "l", true),
    KEY_ALL(68, "semicolon", true),
    KEY_ALL(69, "apostrophe", true),
    {70, NAMED("RETURN"), NAMED("Return"), NAMED("Return"), false},
    {71, NONE(kKeypadLikeGray), NONE(kKeypadLikeGray), NAMED("KP_Left"), false},
    {72, NONE(kKeypadLikeGray), NONE(kKeypadLikeGray), NAMED("KP_Begin"), false},
    {73, NONE(kKeypadLikeGray), NONE(kKeypadLikeGray), NAMED("KP_Right"), false},
    {74, {"", "SHIFT", "either Shift key: wc3270 does not tell left from right Shift"}, NONE(kModifierKey),
     NAMED("Shift_L"), false},
    KEY_ALL(75, "z", true), KEY_ALL(76, "x", true), KEY_ALL(77, "c", true), KEY_ALL(78, "v", true),
    KEY_ALL(79, "b", true), KEY_ALL(80, "n", true), KEY_ALL(81, "m", true),
    KEY_ALL(82, "comma", true),
    KEY_ALL(83, "period", true),
    KEY_ALL(84, "slash", true),
    {85, {"", "SHIFT", "either Shift key: wc3270 does not tell left from right Shift"}, NONE(kModifierKey),
     NAMED("Shift_R"), false},
    {86, NAMED("UP"), NAMED("UP"), NAMED("Up"), false},
    {87, NONE(kKeypadLikeGray), NONE(kKeypadLikeGray), NAMED("KP_End"), false},
    {88, NONE(kKeypadLikeGray), NONE(kKeypadLikeGray), NAMED("KP_Down"), false},
    {89, NONE(kKeypadLikeGray), NONE(kKeypadLikeGray), NAMED("KP_Next"), false},
    {90, {"Enhanced", "RETURN", ""}, NAMED("ENTER"), NAMED("KP_Enter"), false},
    {91, {"LeftCtrl", "CTRL", ""}, NONE(kModifierKey), NAMED("Control_L"), false},
    {92, {"LeftAlt", "ALT", ""}, NONE(kModifierKey), NAMED("Alt_L"), false},
    KEY_ALL(93, "space", false),  // c3270 takes no Ctrl with the space bar
    {94, {"RightAlt", "ALT", ""}, NONE(kModifierKey), NAMED("Alt_R"), false},
    {95, {"RightCtrl", "CTRL", ""}, NONE(kModifierKey), NAMED("Control_R"), false},
    {96, NAMED("LEFT"), NAMED("LEFT"), NAMED("Left"), false},
    {97, NAMED("DOWN"), NAMED("DOWN"), NAMED("Down"), false},
    {98, NAMED("RIGHT"), NAMED("RIGHT"), NAMED("Right"), false},
    {99, NONE(kKeypadLikeGray), NONE(kKeypadLikeGray), NAMED("KP_Insert"), false},
    {100, NONE(kKeypadLikeGray), NONE(kKeypadLikeGray), NAMED("KP_Delete"), false},
    {101, NONE(kMouse), NONE(kMouse), NONE(kMouse), false},
    {102, NONE(kMouse), NONE(kMouse), NONE(kMouse), false},
    {103, NONE(kMouse), NONE(kMouse), NONE(kMouse), false},
    {104, NONE(kMouse), NONE(kMouse), NONE(kMouse), false},
    {105, NAMED("NUMPAD7"), NONE(kKeypadLikeMain), NAMED("KP_7"), false},
    {106, NAMED("NUMPAD8"), NONE(kKeypadLikeMain), NAMED("KP_8"), false},
    {107, NAMED("NUMPAD9"), NONE(kKeypadLikeMain), NAMED("KP_9"), false},
    {108, NAMED("NUMPAD4"), NONE(kKeypadLikeMain), NAMED("KP_4"), false},
    {109, NAMED("NUMPAD5"), NONE(kKeypadLikeMain), NAMED("KP_5"), false},
    {110, NAMED("NUMPAD6"), NONE(kKeypadLikeMain), NAMED("KP_6"), false},
    {111, NAMED("NUMPAD1"), NONE(kKeypadLikeMain), NAMED("KP_1"), false},
    {112, NAMED("NUMPAD2"), NONE(kKeypadLikeMain), NAMED("KP_2"), false},
    {113, NAMED("NUMPAD3"), NONE(kKeypadLikeMain), NAMED("KP_3"), false},
    {114, NAMED("NUMPAD0"), NONE(kKeypadLikeMain), NAMED("KP_0"), false},
    {115, NAMED("DECIMAL"), NONE(kKeypadLikeMain), NAMED("KP_Decimal"), false},
    {116, NONE(kMouse), NONE(kMouse), NONE(kMouse), false},
    {117, NONE(kMouse), NONE(kMouse), NONE(kMouse), false},
    {118, NONE(kLocal), NONE(kLocal), NONE(kLocal), false},
};

#undef KEY_ALL
#undef NONE
#undef NAMED

namespace convert_table_checks {

consteval bool KeysInOrder() {
    for (int key = 0; key < kKeyCount; ++key) {
        if (kKeyMappings[key].key != key) return false;
    }
    return true;
}
static_assert(KeysInOrder());

consteval bool TargetsInOrder() {
    for (int at = 0; at < kTargetCount; ++at) {
        if (static_cast<int>(kTargets[at].target) != at) return false;
    }
    return true;
}
static_assert(TargetsInOrder());

// A dropped row says why; a row that is carried needs no word.
consteval bool EveryRowExplained() {
    for (const FunctionMapping& row : kFunctionMappings) {
        bool hasActions = row.actions[0] != 0;
        bool hasNote = row.note[0] != 0;
        if ((row.fidelity == Fidelity::Dropped) == hasActions) return false;
        if ((row.fidelity != Fidelity::Carried) != hasNote) return false;
    }
    return true;
}
static_assert(EveryRowExplained());

}  // namespace convert_table_checks

// wc3270 and c3270 find a key that types a character by the character it
// types (a US layout), so a shifted key is named by its shifted character.
// In wc3270 with Ctrl a letter types a control character (Ctrl<Key>x names
// it), a digit its digit, [ ] and \ their control characters; the other
// keys type nothing and are named by their virtual key.
struct TypedKey {
    std::uint8_t key;
    const char* shifted;
    const char* wc3270Ctrl;
};
inline constexpr TypedKey kTypedKeys[] = {
    {16, "asciitilde", "VKEY-0xc0"},
    {17, "exclam", "1"}, {18, "at", "2"}, {19, "numbersign", "3"}, {20, "dollar", "4"}, {21, "percent", "5"},
    {22, "asciicircum", "6"}, {23, "ampersand", "7"}, {24, "asterisk", "8"}, {25, "parenleft", "9"},
    {26, "parenright", "0"},
    {27, "underscore", "VKEY-0xbd"}, {28, "plus", "VKEY-0xbb"},
    {38, "Q", "q"}, {39, "W", "w"}, {40, "E", "e"}, {41, "R", "r"}, {42, "T", "t"}, {43, "Y", "y"},
    {44, "U", "u"}, {45, "I", "i"}, {46, "O", "o"}, {47, "P", "p"},
    {48, "braceleft", "bracketleft"}, {49, "braceright", "bracketright"}, {50, "bar", "backslash"},
    {59, "A", "a"}, {60, "S", "s"}, {61, "D", "d"}, {62, "F", "f"}, {63, "G", "g"}, {64, "H", "h"},
    {65, "J", "j"}, {66, "K", "k"}, {67, "L", "l"},
    {68, "colon", "VKEY-0xba"}, {69, "quotedbl", "VKEY-0xde"},
    {75, "Z", "z"}, {76, "X", "x"}, {77, "C", "c"}, {78, "V", "v"}, {79, "B", "b"}, {80, "N", "n"},
    {81, "M", "m"},
    {82, "less", "VKEY-0xbc"}, {83, "greater", "VKEY-0xbe"}, {84, "question", "VKEY-0xbf"},
};

// What wc3270 does by itself with a key in the Normal, Shift, Ctrl and Alt
// states: the rule of its own keymap (the fallbacks in its source
// package), else its built-in handling of the key; "" where it does
// nothing. wc3270 takes a rule whatever other modifiers are down, so a rule
// for a key alone would also take the states listed here; a state whose
// cell is left to wc3270 gets this written out ahead of it. nullptr: a
// state the rule for the key alone does not take (the key types another
// character there, or it is the modifier's own state).
struct Wc3270OwnKey {
    std::uint8_t key;
    const char* actions[4];
};

#define FKEY(n, shifted) {n, {nullptr, "PF(" #shifted ")", "PF(" #n ")", "PF(" #n ")"}}
#define SAME3(key, action) {key, {nullptr, action, action, action}}
#define ALT_ONLY(key, action) {key, {nullptr, nullptr, nullptr, action}}
#define DIGIT(key, alt) {key, {nullptr, nullptr, "", alt}}

inline constexpr Wc3270OwnKey kWc3270OwnKeys[] = {
    {0, {nullptr, "Key(0x1d)", "Escape()", "Escape()"}},
    FKEY(1, 13), FKEY(2, 14), FKEY(3, 15), FKEY(4, 16), FKEY(5, 17), FKEY(6, 18),
    FKEY(7, 19), FKEY(8, 20), FKEY(9, 21), FKEY(10, 22), FKEY(11, 23), FKEY(12, 24),
    SAME3(14, ""), SAME3(15, ""),
    ALT_ONLY(16, "Key(U+0060)"),
    DIGIT(17, "PA(1)"), DIGIT(18, "PA(2)"), DIGIT(19, "PA(3)"), DIGIT(20, "Key(U+0034)"), DIGIT(21, "Key(U+0035)"),
    DIGIT(22, "Key(U+0036)"), DIGIT(23, "Key(U+0037)"), DIGIT(24, "Key(U+0038)"), DIGIT(25, "Key(U+0039)"),
    DIGIT(26, "Key(U+0030)"),
    ALT_ONLY(27, "Key(U+002D)"), ALT_ONLY(28, "Key(U+003D)"),
    SAME3(29, "Erase()"), SAME3(30, "Toggle(insertMode)"), SAME3(31, "Home()"), SAME3(32, "Scroll(backward)"),
    SAME3(34, "Key(U+002F)"), SAME3(35, "Key(U+002A)"), SAME3(36, "Key(U+002D)"),
    {37, {nullptr, "BackTab()", "Tab()", "Tab()"}},
    ALT_ONLY(38, "Quit()"), ALT_ONLY(39, "Key(U+0077)"), ALT_ONLY(40, "Key(U+0065)"), ALT_ONLY(41, "Reset()"),
    ALT_ONLY(42, "Key(U+0074)"), ALT_ONLY(43, "Key(U+0079)"), ALT_ONLY(44, "Key(U+0075)"),
    ALT_ONLY(45, "Set(insertMode,true)"), ALT_ONLY(46, "Key(U+006F)"), ALT_ONLY(47, "PrintText()"),
    ALT_ONLY(48, "Key(U+005B)"), ALT_ONLY(49, "Key(U+005D)"), ALT_ONLY(50, "Key(U+005C)"),
    SAME3(51, "Delete()"),
    {52, {nullptr, "EraseEOF()", "FieldEnd()", "FieldEnd()"}},
    SAME3(53, "Scroll(forward)"),
    SAME3(57, "Key(U+002B)"),
    ALT_ONLY(59, "Attn()"), ALT_ONLY(60, "Key(U+0073)"), ALT_ONLY(61, "Dup()"), ALT_ONLY(62, "FieldMark()"),
    ALT_ONLY(63, "Key(U+0067)"), ALT_ONLY(64, "Key(U+0068)"), ALT_ONLY(65, "Key(U+006A)"), ALT_ONLY(66, "Keypad()"),
    ALT_ONLY(67, "Redraw()"), ALT_ONLY(68, "Key(U+003B)"), ALT_ONLY(69, "Key(U+0027)"),
    {70, {nullptr, "Enter()", nullptr, "Enter()"}},
    {74, {nullptr, nullptr, "", ""}},
    ALT_ONLY(75, "Key(U+007A)"), ALT_ONLY(76, "Key(U+0078)"), ALT_ONLY(77, "Clear()"), ALT_ONLY(78, "Key(U+0076)"),
    ALT_ONLY(79, "Key(U+0062)"), ALT_ONLY(80, "Menu()"), ALT_ONLY(81, "Compose()"),
    ALT_ONLY(82, "Key(U+002C)"), ALT_ONLY(83, "Key(U+002E)"), ALT_ONLY(84, "Key(U+002F)"),
    {85, {nullptr, nullptr, "", ""}},
    {86, {nullptr, "SelectUp()", "Up()", "Up()"}},
    {90, {"Enter()", "Enter()", "Enter()", "Enter()"}},
    {91, {nullptr, "", nullptr, ""}}, {92, {nullptr, "", "", nullptr}},
    SAME3(93, "Key(U+0020)"),
    {94, {nullptr, "", "", nullptr}}, {95, {nullptr, "", nullptr, ""}},
    {96, {nullptr, "SelectLeft()", "PreviousWord()", "Left()"}},
    {97, {nullptr, "SelectDown()", "Down()", "Down()"}},
    {98, {nullptr, "SelectRight()", "NextWord()", "Right()"}},
    DIGIT(105, "Key(U+0037)"), DIGIT(106, "Key(U+0038)"), DIGIT(107, "Key(U+0039)"), DIGIT(108, "Key(U+0034)"),
    DIGIT(109, "Key(U+0035)"), DIGIT(110, "Key(U+0036)"), DIGIT(111, "Key(U+0031)"), DIGIT(112, "Key(U+0032)"),
    DIGIT(113, "Key(U+0033)"), DIGIT(114, "Key(U+0030)"), DIGIT(115, "Key(U+002E)"),
};

#undef FKEY
#undef SAME3
#undef ALT_ONLY
#undef DIGIT

// The keypad's Enter is wc3270's RETURN with Enhanced: a rule for the main
// Enter (without Enhanced) takes it too.
inline constexpr int kWc3270EnterKey = 70;
inline constexpr int kWc3270KeypadEnterKey = 90;

namespace convert_table_checks {

// One row a key, in key order; the typed keys are the keys that type a
// character; wc3270's own keys are keys it names.
consteval bool TypedKeysAreTheTypingKeys() {
    int next = 0;
    for (const TypedKey& row : kTypedKeys) {
        if (row.key < next || row.key >= kKeyCount || !kKeyMappings[row.key].typed) return false;
        next = row.key + 1;
    }
    int typed = 0;
    for (const KeyMapping& row : kKeyMappings) typed += row.typed ? 1 : 0;
    return typed == static_cast<int>(sizeof kTypedKeys / sizeof kTypedKeys[0]);
}
static_assert(TypedKeysAreTheTypingKeys());

consteval bool Wc3270OwnKeysAreNamed() {
    int next = 0;
    for (const Wc3270OwnKey& row : kWc3270OwnKeys) {
        if (row.key < next || row.key >= kKeyCount || !*kKeyMappings[row.key].wc3270.name) return false;
        next = row.key + 1;
    }
    return true;
}
static_assert(Wc3270OwnKeysAreNamed());

}  // namespace convert_table_checks

// The modifier names of each emulator for the three shift states of a key
// table (Normal has none).
struct ShiftModifiers {
    const char* shift;
    const char* ctrl;
    const char* alt;
};
inline constexpr ShiftModifiers kShiftModifiers[kTargetCount] = {
    {"Shift", "Ctrl", "Alt"},  // wc3270
    {"", "Ctrl", "Alt"},       // c3270: Shift only through the shifted key's own name
    {"Shift", "Ctrl", "Meta"}, // x3270
};

// c3270 has no Shift modifier, and takes no Ctrl or Alt with a curses key:
// a function key with a modifier is a key of its own name, as the terminals
// of the xterm family send it (Shift-F1 is F13, Ctrl-F1 F25, Alt-F1 F49);
// Shift-Tab is BTAB. "" where the state has no name.
struct ShiftedCursesKey {
    const char* name;
    const char* shifted;
    const char* ctrl;
    const char* alt;
};
inline constexpr ShiftedCursesKey kShiftedCursesKeys[] = {
    {"F1", "F13", "F25", "F49"}, {"F2", "F14", "F26", "F50"}, {"F3", "F15", "F27", "F51"},
    {"F4", "F16", "F28", "F52"}, {"F5", "F17", "F29", "F53"}, {"F6", "F18", "F30", "F54"},
    {"F7", "F19", "F31", "F55"}, {"F8", "F20", "F32", "F56"}, {"F9", "F21", "F33", "F57"},
    {"F10", "F22", "F34", "F58"}, {"F11", "F23", "F35", "F59"}, {"F12", "F24", "F36", "F60"},
    {"Tab", "BTAB", "", ""},
};

// The PC code pages Char bindings are read through (code_pages.cpp).
struct PcCodePage {
    const char* name;
    const char* aliases[3];
    const std::uint16_t* high;  // 0x80-0xFF; 0 where the page has no character
};
inline constexpr int kPcCodePageCount = 4;
extern const PcCodePage kPcCodePages[kPcCodePageCount];
const PcCodePage* FindPcCodePage(const char* name);
std::uint32_t CodePointOf(const PcCodePage& page, std::uint8_t byte);

// The host code pages of the emulators (c3270 -v lists the same), for a
// session profile's Screen Code Page: its number, the name the emulators
// take.
struct HostCodePage {
    const char* number;
    const char* name;
};
inline constexpr HostCodePage kHostCodePages[] = {
    {"037", "cp037"},   {"37", "cp037"},     {"273", "cp273"},   {"275", "cp275"},   {"277", "cp277"},
    {"278", "cp278"},   {"280", "cp280"},    {"284", "cp284"},   {"285", "cp285"},   {"297", "cp297"},
    {"424", "cp424"},   {"500", "cp500"},    {"803", "cp803"},   {"870", "cp870"},   {"871", "cp871"},
    {"875", "cp875"},   {"880", "cp880"},    {"1026", "cp1026"}, {"1047", "cp1047"}, {"1140", "cp1140"},
    {"1141", "cp1141"}, {"1142", "cp1142"},  {"1143", "cp1143"}, {"1144", "cp1144"}, {"1145", "cp1145"},
    {"1146", "cp1146"}, {"1147", "cp1147"},  {"1148", "cp1148"}, {"1149", "cp1149"}, {"1160", "cp1160"},
};
