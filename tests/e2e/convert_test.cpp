// --to: key tables as the keymaps of wc3270, c3270 and x3270, and session
// profiles as wc3270 session files. Whole outputs are compared: the bundled
// examples with goldens, small tables written from descriptions with the
// text spelled out here. The real clients read these outputs in
// tests/convert (ctest convert.*).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "key_table_builder.h"
#include "named_cases.h"
#include "session_builder.h"
#include "tool_runner.h"

namespace {

Bytes Example(const std::string& name) {
    std::ifstream file(std::string(RAREDUZUVER_GOLDEN_DIR) + "/../../examples/" + name, std::ios::binary);
    if (!file) ADD_FAILURE() << "missing example " << name;
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const std::string kBuiltInNames =
    "! Function names come from the built-in list (no key.lst at c:\\Program Files (x86)\\Olverun\\TarnuTN3270\\key.lst).\n";

// How each target loads the keymap of t.key, as the heading says.
std::string HowToUse(const std::string& target) {
    if (target == "x3270") {
        return "! To use it: xrdb -nocpp -merge FILE, FILE being this output (or append it to ~/.x3270pro),\n"
               "! then start x3270 -keymap t.\n";
    }
    if (target == "wc3270") {
        return "! To use it: save it as t.wc3270km in Documents\\wc3270, then start wc3270 -keymap t\n"
               "! (or name it in a session file: wc3270.keymap: t).\n";
    }
    return "! To use it: save it as FILE, then start c3270 -keymap FILE (the file's path).\n";
}

std::string Heading(const std::string& target, const std::string& file, const std::string& page = "windows-1252",
                    const std::string& why = "the default") {
    return "! " + target + " keymap converted from " + file + " by rareduzuver 1.0.\n" +
           "! Characters are read through " + page + " (" + why + ").\n" + kBuiltInNames + HowToUse(target);
}

std::string Summary(const std::string& target, int carried, int approximated, int notCarried, int zeroCells,
                    int ownRules = 0) {
    std::string own;
    if (ownRules > 0) {
        own = "! " + std::to_string(ownRules) + " rules of " + target + "'s own keymap are written out: " + target +
              " takes a rule for a key alone whatever\n! modifiers are down, so each state left to it that such a "
              "rule would take gets its own rule.\n";
    }
    return "! Summary: " + std::to_string(carried) + " bindings carried, " + std::to_string(approximated) +
           " approximated, " + std::to_string(notCarried) + " not carried (each named above).\n" + own + "! " +
           std::to_string(zeroCells) + " all-zero cells (listed as Action Attention) are left to " + target +
           "'s own keymap;\n! --zero-cells attn binds them to Attn(), --zero-cells ignore to ignore().\n";
}

// A V1.26 table has 119 keys of four cells; `bound` of them are not zero.
int ZeroCellsBeside(int bound) { return 119 * 4 - bound; }

// The bundled examples, as a site converts them.
struct ExampleCase : NamedCase {
    std::vector<std::string> files;  // written into the sandbox; the first is converted
    std::string target;
    std::string golden;
};

class ConvertExamples : public testing::TestWithParam<ExampleCase> {};

TEST_P(ConvertExamples, MatchTheirGoldens) {
    const ExampleCase& c = GetParam();
    Sandbox sandbox;
    for (const std::string& file : c.files) sandbox.Write(file, Example(file));
    ExpectRun(sandbox.Run({"--to", c.target, c.files[0]}), Golden("convert/" + c.golden), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Convert, ConvertExamples,
    testing::Values(ExampleCase{{"office key for wc3270"}, {"office.key"}, "wc3270", "office_wc3270.txt"},
                    ExampleCase{{"office key for c3270"}, {"office.key"}, "c3270", "office_c3270.txt"},
                    ExampleCase{{"office key for x3270"}, {"office.key"}, "x3270", "office_x3270.txt"},
                    ExampleCase{{"branch key for wc3270"}, {"branch.key"}, "wc3270", "branch_wc3270.txt"},
                    ExampleCase{{"legacy V1.00 key for c3270"}, {"legacy.key"}, "c3270", "legacy_c3270.txt"},
                    ExampleCase{{"office profile with its key table"}, {"office.ses", "office.key"}, "wc3270",
                                "office_session_wc3270.txt"}),
    CaseName());

// Small tables, each showing one rule of the mapping: its whole output.
struct KeymapCase : NamedCase {
    std::vector<std::string> options;  // before the file name
    KeyTableBuilder table;
    std::string body;    // between the heading and the summary
    std::string target;
    int carried, approximated, notCarried;
    int ownRules = 0;  // wc3270's own rules written out
    std::string page = "windows-1252";
    std::string pageWhy = "the default";
};

class ConvertKeymaps : public testing::TestWithParam<KeymapCase> {};

TEST_P(ConvertKeymaps, WholeOutput) {
    const KeymapCase& c = GetParam();
    Sandbox sandbox;
    sandbox.Write("t.key", c.table.Build());
    std::vector<std::string> arguments = c.options;
    arguments.push_back("t.key");
    int bound = c.carried + c.approximated + c.notCarried;
    ExpectRun(sandbox.Run(arguments),
              Heading(c.target, "t.key", c.page, c.pageWhy) + c.body +
                  Summary(c.target, c.carried, c.approximated, c.notCarried, ZeroCellsBeside(bound), c.ownRules),
              0);
}

// Keys by their numbers in a key table.
enum : int {
    kEscape = 0, kF1 = 1, kF4 = 4, kInsert = 30, kPageUp = 32, kTab = 37, kQ = 38, kA = 59, kEnter = 70,
    kNum4 = 71, kShiftL = 74, kShiftR = 85, kEnterR = 90, kCtrlL = 91, kCtrlR = 95, kClickL = 101, kLock7 = 105,
    kLocal = 118,
};

KeyTableBuilder Table() { return KeyTableBuilder(KeyVersion::V1_26); }

// Rules wc3270 gets for the states of a key left to it when the key alone
// is bound: wc3270 takes a rule whatever other modifiers are down.
const std::string kWc3270OwnRightCtrl = "Shift RightCtrl<Key>CTRL: ignore()\n"
                                        "Alt RightCtrl<Key>CTRL: ignore()\n";
const std::string kWc3270RightCtrlNote =
    "! approximated: Ctrl-R Normal: Action Enter - wc3270 acts as the key goes down: held with another key it acts "
    "before that key, and held down it acts again and again\n";

INSTANTIATE_TEST_SUITE_P(
    Convert, ConvertKeymaps,
    testing::Values(
        // The requests of sites: right Ctrl as Enter, Enter as Newline,
        // PA1 and PA2 on PageUp and PageDown, Clear on Pause. The states
        // these keys leave to wc3270 get its own rules.
        KeymapCase{{"what sites ask for, for wc3270"},
                   {"--to", "wc3270"},
                   Table().Bind(kCtrlR, Shift::Normal, Action(2)).Bind(kEnter, Shift::Normal, Edit(18))
                       .Bind(kPageUp, Shift::Normal, Action(3)).Bind(53, Shift::Normal, Action(4))
                       .Bind(15, Shift::Normal, Action(1)).Bind(kEnterR, Shift::Normal, Action(2)),
                   "Shift Enhanced<Key>RETURN: Enter()\n"
                   "Ctrl Enhanced<Key>RETURN: Enter()\n"
                   "Alt Enhanced<Key>RETURN: Enter()\n" +
                       kWc3270OwnRightCtrl +
                       "Enhanced<Key>RETURN: Enter()\n" + kWc3270RightCtrlNote +
                       "RightCtrl<Key>CTRL: Enter()\n"
                       "Shift<Key>PAUSE: ignore()\n"
                       "Ctrl<Key>PAUSE: ignore()\n"
                       "Alt<Key>PAUSE: ignore()\n"
                       "Shift<Key>PRIOR: Scroll(backward)\n"
                       "Ctrl<Key>PRIOR: Scroll(backward)\n"
                       "Alt<Key>PRIOR: Scroll(backward)\n"
                       "Shift<Key>NEXT: Scroll(forward)\n"
                       "Ctrl<Key>NEXT: Scroll(forward)\n"
                       "Alt<Key>NEXT: Scroll(forward)\n"
                       "Shift<Key>RETURN: Enter()\n"
                       "Alt<Key>RETURN: Enter()\n"
                       "<Key>PAUSE: Clear()\n"
                       "<Key>PRIOR: PA(1)\n"
                       "<Key>NEXT: PA(2)\n"
                       "<Key>RETURN: Newline()\n",
                   "wc3270", 5, 1, 0, 16},
        // A rule with more modifiers stands before one with fewer, whatever
        // the order of the keys and shift states in the table; F1's Ctrl
        // state, left to wc3270, is its PF1.
        KeymapCase{{"more specific rules first"},
                   {"--to", "wc3270"},
                   Table().Bind(kF1, Shift::Normal, Action(6)).Bind(kF1, Shift::Shift, Action(18))
                       .Bind(kF1, Shift::Alt, Action(7)).Bind(kA, Shift::Ctrl, Action(0).WithI())
                       .Bind(kCtrlL, Shift::Normal, Edit(21)),
                   "Shift LeftCtrl<Key>CTRL: ignore()\n"
                   "Alt LeftCtrl<Key>CTRL: ignore()\n"
                   "Shift<Key>F1: PF(13)\n"
                   "Alt<Key>F1: PF(2)\n"
                   "Ctrl<Key>a: Attn()\n"
                   "! approximated: Ctrl-L Normal: Edit Reset - wc3270 acts as the key goes down: held with another "
                   "key it acts before that key, and held down it acts again and again\n"
                   "LeftCtrl<Key>CTRL: Reset()\n"
                   "Ctrl<Key>F1: PF(1)\n"
                   "<Key>F1: PF(1)\n",
                   "wc3270", 4, 1, 0, 3},
        // wc3270 finds a key that types a character by the character: the
        // shifted key by its shifted character, Ctrl with a digit by the
        // digit, with a key that types nothing by its virtual key.
        KeymapCase{{"wc3270 keys by the character they type"},
                   {"--to", "wc3270"},
                   Table().Bind(16, Shift::Shift, Action(10)).Bind(16, Shift::Ctrl, Action(7))
                       .Bind(17, Shift::Ctrl, Action(6)).Bind(kQ, Shift::Shift, Char('e'))
                       .Bind(kQ, Shift::Alt, Action(3)).Bind(48, Shift::Ctrl, Action(8)),
                   "Shift<Key>asciitilde: PF(5)\n"
                   "Ctrl<Key>VKEY-0xc0: PF(2)\n"
                   "Ctrl<Key>1: PF(1)\n"
                   "Shift<Key>Q: Key(U+0065)\n"
                   "Alt<Key>q: PA(1)\n"
                   "Ctrl<Key>bracketleft: PF(3)\n",
                   "wc3270", 6, 0, 0},
        // c3270: Shift as F13-F24, BTAB and the shifted characters; Ctrl and
        // Alt with printable characters and as F25-F36 and F49-F60; no left
        // or right modifier keys. The exit ends c3270 even while connected;
        // Backspace erases.
        KeymapCase{{"c3270 keys and their limits"},
                   {"--to", "c3270"},
                   Table().Bind(kF1, Shift::Shift, Action(18)).Bind(kTab, Shift::Shift, Edit(1))
                       .Bind(kQ, Shift::Shift, Char('Q')).Bind(kQ, Shift::Ctrl, Action(1))
                       .Bind(kPageUp, Shift::Ctrl, Action(12)).Bind(kEscape, Shift::Shift, Action(1))
                       .Bind(kCtrlR, Shift::Normal, Action(2)).Bind(kNum4, Shift::Normal, Action(6))
                       .Bind(kF4, Shift::Alt, Oper(3)).Bind(kF4, Shift::Ctrl, Oper(31)).Bind(29, Shift::Normal, Edit(0))
                       .Bind(16, Shift::Shift, Char('~')),
                   "Ctrl<Key>q: Clear()\n"
                   "<Key>F13: PF(13)\n"
                   "! approximated: F4 Ctrl: Oper ExitAll - ends this emulator; one of the family holds one session, "
                   "so other sessions run on\n"
                   "<Key>F28: Quit(-force)\n"
                   "<Key>F52: Quit(-force)\n"
                   "<Key>asciitilde: Key(U+007E)\n"
                   "! approximated: BackSp Normal: Edit Backspace - erases the character before the cursor and closes "
                   "up the rest of the field, where the key table blanks it in place\n"
                   "<Key>BACKSPACE: Erase()\n"
                   "<Key>BTAB: BackTab()\n"
                   "<Key>Q: Key(U+0051)\n"
                   "! not carried: Escape Shift: Action Clear - c3270 takes Shift only as F13 to F24, BTAB and the "
                   "characters of shifted keys\n"
                   "! not carried: PageUp Ctrl: Action PF7 - c3270 takes Ctrl and Alt with printable characters and F1 "
                   "to F12 only\n"
                   "! not carried: Num-4 Normal: Action PF1 - the keypad key with NumLock off is named like the gray "
                   "key; the two are not told apart\n"
                   "! not carried: Ctrl-R Normal: Action Enter - a modifier key; a terminal never sends it alone\n",
                   "c3270", 6, 2, 4},
        // x3270 tells every key apart by its keysym, the keypad too; a rule
        // names every modifier, down or not, and Alt as Meta and as Alt; a
        // modifier key acts as it is let go.
        KeymapCase{{"x3270 keysyms"},
                   {"--to", "x3270"},
                   Table().Bind(kNum4, Shift::Normal, Action(6)).Bind(kLock7, Shift::Normal, Char('7'))
                       .Bind(kShiftR, Shift::Normal, Edit(19)).Bind(kA, Shift::Alt, Action(3)),
                   "! approximated: Shift-R Normal: Edit NullKey - x3270 acts as the key is let go, also when another "
                   "key was pressed while it was held\n"
                   "x3270.keymap.t: \\\n"
                   "\t~Shift ~Ctrl Meta<Key>a: PA(1)\\n\\\n"
                   "\t~Shift ~Ctrl Alt<Key>a: PA(1)\\n\\\n"
                   "\t~Shift ~Ctrl ~Meta ~Alt<Key>KP_Left: PF(1)\\n\\\n"
                   "\t~Ctrl ~Meta ~Alt<KeyUp>Shift_R: ignore()\\n\\\n"
                   "\t~Shift ~Ctrl ~Meta ~Alt<Key>KP_7: Key(U+0037)\n",
                   "x3270", 3, 1, 0},
        // What cannot be said is named, with the reason, and counted. Print
        // Screen never reaches wc3270 as a key going down.
        KeymapCase{{"what does not carry over"},
                   {"--to", "wc3270"},
                   Table().Bind(kF4, Shift::Normal, Action(31)).Bind(kF4, Shift::Shift, Action(40))
                       .Bind(kF4, Shift::Ctrl, Macro(1)).Bind(kF4, Shift::Alt, OfType(15))
                       .Bind(kClickL, Shift::Normal, Oper(13)).Bind(kLocal, Shift::Normal, Action(2))
                       .Bind(kQ, Shift::Normal, OfType(9, 3)).Bind(kQ, Shift::Shift, Char(0x81))
                       .Bind(kQ, Shift::Alt, Char(0x0D)).Bind(kA, Shift::Normal, Oper(49))
                       .Bind(kInsert, Shift::Normal, Edit(15)).Bind(kInsert, Shift::Shift, Edit(20))
                       .Bind(13, Shift::Normal, Oper(17))
                       .Macros({"logon", "logoff"}),
                   "! approximated: Insert Shift: Edit PasteOverlay - the emulators paste in one way only\n"
                   "Shift<Key>INSERT: Paste()\n"
                   "Ctrl<Key>INSERT: Toggle(insertMode)\n"
                   "Alt<Key>INSERT: Toggle(insertMode)\n"
                   "! approximated: Insert Normal: Edit Insert - toggles insert mode, whatever the profile's Toggle Insert Key says\n"
                   "<Key>INSERT: Toggle(insertMode)\n"
                   "! not carried: F4 Normal: Action PA4 - the emulators send PA1 to PA3 only\n"
                   "! not carried: F4 Shift: Action PF27 - the emulators send PF1 to PF24 only\n"
                   "! not carried: F4 Ctrl: Macro logoff.mac - a macro, kept in the other emulator's own format; rewritten as a script, Source() could run it\n"
                   "! not carried: F4 Alt: <Shift> - marks a shift key; the emulator's own Shift, Ctrl and Alt apply\n"
                   "! not carried: Print Normal: Oper PrintScreen - Windows gives a console program no key-down for "
                   "Print Screen, and wc3270 acts on key-downs only\n"
                   "! not carried: Q Normal: type 9 - this function type names nothing\n"
                   "! not carried: Q Shift: Char 0x81 - byte 0x81 is no character in windows-1252\n"
                   "! not carried: Q Alt: Char 0x0D - a control character\n"
                   "! not carried: A Normal: Oper ShowKeyPad - opens the other emulator's popup keypad\n"
                   "! not carried: Click-L Normal: Oper MoveCursor - a mouse function; the emulators keep the mouse for themselves\n"
                   "! not carried: Local Normal: Action Enter - the Local key has no counterpart\n",
                   "wc3270", 0, 2, 11, 2},
        // The same byte is another character in another code page.
        KeymapCase{{"Char through ibm437"},
                   {"--to", "wc3270", "--code-page", "437"},
                   Table().Bind(kQ, Shift::Normal, Char(0x82)).Bind(kQ, Shift::Shift, Char(0x90)),
                   "Shift<Key>Q: Key(U+00C9)\n"
                   "Alt<Key>q: Quit()\n"
                   "<Key>q: Key(U+00E9)\n",
                   "wc3270", 2, 0, 0, 1, "ibm437", "chosen with --code-page"},
        // wc3270 does not tell left Shift from right: the first binding
        // takes the name, the second is named as not carried.
        KeymapCase{{"two keys of one name"},
                   {"--to", "wc3270"},
                   Table().Bind(kShiftL, Shift::Normal, Action(6)).Bind(kShiftR, Shift::Normal, Action(7)),
                   "Ctrl<Key>SHIFT: ignore()\n"
                   "Alt<Key>SHIFT: ignore()\n"
                   "! approximated: Shift-L Normal: Action PF1 - wc3270 acts as the key goes down: held with another "
                   "key it acts before that key, and held down it acts again and again\n"
                   "<Key>SHIFT: PF(1)\n"
                   "! not carried: Shift-R Normal: Action PF2 - the same key as an earlier binding in wc3270 (<Key>SHIFT)\n",
                   "wc3270", 0, 1, 1, 2}),
    CaseName());

// The all-zero cell, listed as Action Attention, on hundreds of keys:
// left to the emulator by default, bound to ignore() or to Attn() on request.
TEST(Convert, AllZeroCellsAreLeftToTheEmulatorUnlessAsked) {
    Sandbox sandbox;
    sandbox.Write("t.key", KeyTableBuilder(KeyVersion::V1_00).Build());
    const ToolRun left = sandbox.Run({"--to", "c3270", "t.key"});
    ExpectRun(left, Heading("c3270", "t.key") + Summary("c3270", 0, 0, 0, 116 * 4), 0);
    const ToolRun ignored = sandbox.Run({"--to", "c3270", "--zero-cells", "ignore", "t.key"});
    EXPECT_EQ(ignored.status, 0);
    EXPECT_NE(ignored.out.find("\n<Key>F13: ignore()\n"), std::string::npos) << ignored.out;
    EXPECT_NE(ignored.out.find("\n! 464 all-zero cells (listed as Action Attention) are bound to ignore().\n"),
              std::string::npos);
    EXPECT_EQ(ignored.out.find("Attn()"), std::string::npos);
    const ToolRun faithful = sandbox.Run({"--to", "c3270", "--zero-cells", "attn", "t.key"});
    EXPECT_EQ(faithful.status, 0);
    EXPECT_NE(faithful.out.find("\n<Key>F1: Attn()\n"), std::string::npos) << faithful.out;
    EXPECT_NE(faithful.out.find("\n! 464 all-zero cells (listed as Action Attention) are converted as they are listed.\n"),
              std::string::npos);
}

// Refusals: one line, status 8, nothing else.
struct RefusalCase : NamedCase {
    std::vector<std::string> arguments;
    std::string out;
};

class ConvertRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(ConvertRefusals, OneLineAndStatus8) {
    Sandbox sandbox;
    sandbox.Write("t.key", KeyTableBuilder().Build());
    sandbox.Write("old.key", KeyTableBuilder().VersionText("Tarnu Keytable V9.99").Build());
    sandbox.Write("t.ses", SessionBuilder().Build());
    sandbox.Write("t.bar", Bytes{});
    ExpectRun(sandbox.Run(GetParam().arguments), GetParam().out, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Convert, ConvertRefusals,
    testing::Values(
        RefusalCase{{"unknown target"}, {"--to", "pandoc", "t.key"},
                    "rareduzuver: --to takes wc3270, c3270 or x3270, not pandoc (see rareduzuver --help)\n"},
        RefusalCase{{"unknown code page"}, {"--to", "c3270", "--code-page", "koi8-r", "t.key"},
                    "rareduzuver: --code-page takes windows-1252, ibm437, ibm850 or iso-8859-1, not koi8-r\n"},
        RefusalCase{{"unknown zero cell choice"}, {"--to", "c3270", "--zero-cells", "all", "t.key"},
                    "rareduzuver: --zero-cells takes default, ignore or attn, not all\n"},
        RefusalCase{{"code page without to"}, {"--code-page", "437", "t.key"},
                    "rareduzuver: --code-page goes with --to (see rareduzuver --help)\n"},
        RefusalCase{{"two files"}, {"--to", "c3270", "t.key", "old.key"},
                    "rareduzuver: --to converts one key table or session profile (see rareduzuver --help)\n"},
        RefusalCase{{"a toolbar"}, {"--to", "c3270", "t.bar"},
                    "rareduzuver: --to converts key tables (.key) and session profiles (.ses), not t.bar\n"},
        RefusalCase{{"with json"}, {"--json", "--to", "c3270", "t.key"},
                    "{\n  \"schema\": 1,\n  \"error\": \"rareduzuver: --json goes with one or two files, --check, --table, "
                    "--get or --set (see rareduzuver --help)\\n\",\n  \"status\": 8\n}\n"},
        RefusalCase{{"unknown key table version"}, {"--to", "c3270", "old.key"},
                    "Error, Keyfile version not known for old.key\n"}),
    CaseName());

// A file that cannot be opened gets the listings' message, with the
// system's code.
TEST(Convert, MissingFileIsAnOpenError) {
    Sandbox sandbox;
    ToolRun missing = sandbox.Run({"--to", "c3270", "none.key"});
    EXPECT_EQ(missing.status, 8);
    EXPECT_TRUE(missing.err.empty());
    EXPECT_EQ(missing.out.rfind("Error opening file none.key\nrc=2 msg=", 0), 0u) << missing.out;
}

// A session file: the address, the screen, the code page and title; what
// has no counterpart is listed setting by setting.
struct SessionCase : NamedCase {
    SessionBuilder profile;
    std::vector<std::string> lines;  // each must stand in the output, whole
};

class ConvertSessions : public testing::TestWithParam<SessionCase> {};

TEST_P(ConvertSessions, AddressAndScreen) {
    Sandbox sandbox;
    sandbox.Write("s.ses", GetParam().profile.Build());
    const ToolRun run = sandbox.Run({"--to", "wc3270", "s.ses"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const std::string& line : GetParam().lines) {
        EXPECT_NE(run.out.find("\n" + line), std::string::npos) << line << run.out;
    }
    EXPECT_TRUE(run.out.ends_with(" settings carried, 153 not carried (each named above).\n")) << run.out;
}

std::vector<SessionCase> SessionCases() {
    SessionBuilder plain;
    plain.Text("Last Used Host Name", "mvs9.example.org").Set("Last Used Port", 23).Set("Last Used TN3270E", 1);
    SessionBuilder secure = plain;
    secure.Set("Last Used SSL Mode", 3).Text("Last Used LUName", "LU01").Set("Last Used TN3270E", 0);
    SessionBuilder ipOnly;
    ipOnly.Text("Last Used IP Name", "192.0.2.9").Set("Last Used TN3270E", 1);
    SessionBuilder user = plain;
    user.Set("Terminal Type", 4).Set("User Specified Screen Width", 160).Set("User Specified Screen Height", 62);
    SessionBuilder small = plain;
    small.Set("Terminal Type", 4).Set("User Specified Screen Width", 40).Set("User Specified Screen Height", 12);
    SessionBuilder pages = plain;
    pages.Text("Screen Code Page", "1141").Text("Window Title", "A \\ B");
    SessionBuilder oddPage = plain;
    oddPage.Text("Screen Code Page", "9999");
    return {
        {"plain TN3270E", plain, {"wc3270.hostname: mvs9.example.org:23\n", "wc3270.model: 2\n"}},
        {"TLS, an LU, no TN3270E", secure,
         {"wc3270.hostname: L:N:LU01@mvs9.example.org:23\n",
          "! Last Used SSL Mode TLS1.0: L: connects with TLS; the emulator chooses the protocol version.\n"}},
        {"no host name: the IP name", ipOnly,
         {"! The address is the profile's Last Used IP Name (the profile holds no host name).\n",
          "wc3270.hostname: 192.0.2.9\n"}},
        {"a user-specified screen", user, {"wc3270.model: 5\n", "wc3270.oversize: 160x62\n"}},
        {"a screen smaller than any model", small,
         {"wc3270.model: 2\n", "! User Specified Screen 40x12 is smaller than model 2's 80x24: not carried.\n"}},
        {"code page and title", pages, {"wc3270.codePage: cp1141\n", "wc3270.title: A \\\\ B\n"}},
        {"an unknown code page", oddPage,
         {"! Screen Code Page 9999 is none the emulators know: wc3270.codePage is left out.\n"}},
    };
}

INSTANTIATE_TEST_SUITE_P(Convert, ConvertSessions, testing::ValuesIn(SessionCases()), CaseName());

TEST(Convert, SessionTellsAMissingKeyTable) {
    Sandbox sandbox;
    SessionBuilder profile;
    profile.Text("Last Used Host Name", "h").Text("Key File Name", "C:\\Tarnu\\gone.key");
    sandbox.Write("s.ses", profile.Build());
    const ToolRun run = sandbox.Run({"--to", "wc3270", "s.ses"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\n! Key File Name C:\\Tarnu\\gone.key: no gone.key beside the profile; no keymap is embedded.\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find(".keymap"), std::string::npos);
}

// The key table a profile names is looked for in the profile's own folder,
// which is split from its name as the system splits paths.
struct KeyTableBeside : NamedCase {
    std::string folder;   // made first, or ""
    std::string profile;  // as named on the command line
    std::string table;    // where the key table is written, and how the output names it
    bool posixOnly;       // a name the Windows build reads as a path through a folder
};

class KeyTablesBeside : public testing::TestWithParam<KeyTableBeside> {};

TEST_P(KeyTablesBeside, AreEmbedded) {
    const KeyTableBeside& c = GetParam();
    if (c.posixOnly && TestingWindowsBuild()) GTEST_SKIP() << "\\ separates a folder on Windows";
    Sandbox sandbox;
    if (!c.folder.empty()) sandbox.MakeFolder(c.folder);
    SessionBuilder profile;
    profile.Text("Last Used Host Name", "h").Text("Key File Name", "C:\\Tarnu\\k.key");
    sandbox.Write(c.profile, profile.Build());
    sandbox.Write(c.table, KeyTableBuilder().Build());
    const ToolRun run = sandbox.Run({"--to", "wc3270", c.profile});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("\nwc3270.keymap: k\n! wc3270 keymap converted from " + c.table + " by "), std::string::npos)
        << run.out;
}

INSTANTIATE_TEST_SUITE_P(Convert, KeyTablesBeside,
                         testing::Values(KeyTableBeside{{"a bare name"}, "", "s.ses", "k.key", false},
                                         KeyTableBeside{{"a folder"}, "sub", "sub/s.ses", "sub/k.key", false},
                                         KeyTableBeside{{"a backslash in a POSIX name"}, "", "a\\s.ses", "k.key",
                                                        true}),
                         CaseName());

}  // namespace
