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

inline constexpr TargetAction kTargetActions[] = {
    {"Attn", kInAll, kFromS3270},
    {"BackSpace", kInAll, kFromS3270},
    {"BackTab", kInAll, kFromS3270},
    {"Clear", kInAll, kFromS3270},
    {"Copy", kInWc3270, kFromWc3270Docs},
    {"Cut", kInWc3270, kFromWc3270Docs},
    {"Delete", kInAll, kFromS3270},
    {"DeleteWord", kInAll, kFromS3270},
    {"Disconnect", kInAll, kFromS3270},
    {"Down", kInAll, kFromS3270},
    {"Dup", kInAll, kFromS3270},
    {"Enter", kInAll, kFromS3270},
    {"EraseEOF", kInAll, kFromS3270},
    {"EraseInput", kInAll, kFromS3270},
    {"FieldEnd", kInAll, kFromS3270},
    {"FieldMark", kInAll, kFromS3270},
    {"Home", kInAll, kFromS3270},
    {"ignore", kInAll, kFromS3270},
    {"Key", kInAll, kFromS3270},
    {"Left", kInAll, kFromS3270},
    {"Left2", kInAll, kFromS3270},
    {"Newline", kInAll, kFromS3270},
    {"NextWord", kInAll, kFromS3270},
    {"PA", kInAll, kFromS3270},
    {"Paste", kInWc3270, kFromWc3270Docs},
    {"PF", kInAll, kFromS3270},
    {"PreviousWord", kInAll, kFromS3270},
    {"PrintText", kInAll, kFromS3270},
    {"Quit", kInAll, kFromS3270},
    {"Reconnect", kInAll, kFromS3270},
    {"Reset", kInAll, kFromS3270},
    {"Right", kInAll, kFromS3270},
    {"Right2", kInAll, kFromS3270},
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
    ROW_E("Backspace", "BackSpace()"),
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
    ROW_O("ExitEmulator", "Quit()"),
    ROW_O("ExitAll", "Quit()"),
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
    {13, NAMED("SNAPSHOT"), NONE(kNoTerminalKey), NAMED("Print"), false},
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

// c3270 has no Shift modifier: a shifted key is a key of its own name.
struct ShiftedCursesKey {
    const char* name;
    const char* shifted;
};
inline constexpr ShiftedCursesKey kShiftedCursesKeys[] = {
    {"F1", "F13"}, {"F2", "F14"}, {"F3", "F15"}, {"F4", "F16"}, {"F5", "F17"}, {"F6", "F18"},
    {"F7", "F19"}, {"F8", "F20"}, {"F9", "F21"}, {"F10", "F22"}, {"F11", "F23"}, {"F12", "F24"},
    {"Tab", "BTAB"},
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
