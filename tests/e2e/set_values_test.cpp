// --set: a value written by its path into one or more files. Each change is
// checked against the whole file afterwards (only the field's bytes may
// differ from the file the builders make with the new value), against what
// --get shows, and against the output, which is what the comparison of the
// file before and after prints.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "edited_files.h"
#include "key_list_builder.h"
#include "key_table_builder.h"
#include "named_cases.h"
#include "panel_builder.h"
#include "session_builder.h"
#include "tool_runner.h"

namespace {

// Closes the expected output of each refusal built with `refused` or `listed`. The argument-shape
// refusals ("no file", the `--csv` case) end without it, since they stop before any file is looked
// at.
const std::string kNothingChanged = "No file was changed.\n";
// Tail of the refusal a panel gets when two button records overlap in the file, so writing one
// field would also rewrite another button's field. The cases expect it after "a.bar: 00:Normal: "
// and similar heads.
const std::string kSharedBytes =
    "the field shares its bytes with another value of the file (its records overlap): this change would change both";

// The room of a text setting, zeroed: --set writes a text with its NUL and
// clears what follows it.
SessionBuilder& ClearRoom(SessionBuilder& profile, const std::string& label) {
    // Looks the field up by its label; its offset and room give the span that the tool clears when
    // it writes a text.
    const SessionField& field = SessionFieldNamed(label);
    // Zeroing the whole room first, before the caller writes the new text over it, gives the
    // expected image the tool must produce. For a 40-character Session Name, the old NUL and any
    // junk after it are gone too.
    profile.Image().Fill(static_cast<std::size_t>(field.offset), static_cast<std::size_t>(field.room), 0);
    return profile;
}

// Expected session image: the full profile with only the caller's change applied. Comparing whole
// files then fails on any byte the tool writes outside the field.
Bytes Profile(const std::function<void(SessionBuilder&)>& change) {
    SessionBuilder profile = FullSessionProfile();
    change(profile);
    return profile.Build();
}

// A key table with flags, spare bits, a <Shift> binding with an index
// behind it, and two macros of the same name.
KeyTableBuilder OfficeKeys(KeyVersion version = KeyVersion::V1_26) {
    // The version picks the table's layout. The V1_00 cases use it both for the last key that
    // version has and for a key it lacks.
    KeyTableBuilder keys(version);
    keys.Bind(12, Shift::Shift, Action(18).WithI().WithBits(0xA0))  // F12: PF13
        .Bind(37, Shift::Ctrl, Oper(5))                              // Tab: FontNarrower
        .Bind(28, Shift::Normal, Char('x'))                          // =
        .Bind(1, Shift::Normal, Macro(1))                            // F1: logoff
        .Bind(2, Shift::Normal, OfType(15, 7))                       // F2: <Shift>
        .Bind(3, Shift::Normal, Macro(2))                            // F3: the second logon
        .Macros({"logon", "logoff", "logon"});
    // The builder is returned unbuilt so Keys can apply one more binding before Build, giving an
    // image of the same layout.
    return keys;
}

// Same pattern as Profile for key tables. The version must match the one the before image used, or
// the expected image would have another layout.
Bytes Keys(const std::function<void(KeyTableBuilder&)>& change, KeyVersion version = KeyVersion::V1_26) {
    KeyTableBuilder keys = OfficeKeys(version);
    change(keys);
    return keys.Build();
}

// Three fixed buttons: 0 with an Action, 1 a separator (which refuses bindings), and 2 with a
// negative x and both a Normal and an Alt binding.
Button ToolbarButton(int number) {

    switch (number) {
        // Button 0 has x 10, which the Loc case shows as the old side of "00:loc: 10 : -32768".
        case 0: return {.x = 10, .width = 40, .normal = Action(2)};
        case 1: return {.x = 55, .width = 8, .kind = kSeparator};
        // Any number past 1 gives this button. Its Alt binding has the R flag, listed as "Char 0 1
        // A", which a new macro binding must keep.
        default: return {.x = -5, .width = 24, .normal = Macro(0), .alt = Char('A').WithR()};
    }
}

// The caller edits the button values before they are added, so before and after share one layout.
// The macro order makes logon index 0 and logoff index 1, which "Macro logoff" resolves to.
Bytes Toolbar(const std::function<void(std::vector<Button>&)>& change) {
    std::vector<Button> buttons = {ToolbarButton(0), ToolbarButton(1), ToolbarButton(2)};
    change(buttons);
    PanelBuilder toolbar = PanelBuilder::Toolbar();
    for (const Button& button : buttons) toolbar.Add(button);
    return toolbar.Macros({"logon", "logoff"}).Build();
}

// A keypad of one button whose Shift binding is left unset. The listing shows that unset binding
// as "Action 0 0 Attention" on the old side of the keypad case.
Bytes Keypad(const std::function<void(Button&)>& change) {
    Button button = {.x = 1, .y = 2, .width = 30, .normal = Edit(0)};
    change(button);
    return PanelBuilder::Keypad().Add(button).Build();
}

// One successful run: the file is written, --set applied, then the output, the whole file, the
// backup and each --get are checked.
struct SetCase : NamedCase {
    // The extension decides the kind, the comparison heading and whether the function list is
    // loaded.
    std::string file;
    // Written into the sandbox before the run. It must reappear as file.bak afterwards only when
    // it differs from `after`.
    Bytes before;
    std::vector<std::string> sets;   // path, value, path, value, ...
    Bytes after;                     // the whole file as it must be afterwards
    std::vector<std::string> shown;  // what --get shows for each path afterwards
    std::string panelChanges = {};   // toolbars and keypads: the lines of their change
    Bytes keyList = {};              // an installed key.lst, else the built-in list
    bool posixOnly = false;          // a UTF-8 argument: Windows takes argument bytes as they are
};

// Each `after` is the `before` image rebuilt through the same builders with only the expected
// change. Where `after` equals `before`, the case expects no write and no backup.
std::vector<SetCase> Cases() {
    // Built once and shared as the before image of every session case. "a flag already Yes" reuses
    // it unchanged as its `after`.
    const Bytes profile = FullSessionProfile().Build();
    // The before image of most key cases. The F3 case expects a value equal to what --get already
    // shows to leave index 2 in place, though name lookup alone would give index 0.
    const Bytes keys = OfficeKeys().Build();
    const Bytes toolbar = Toolbar([](auto&) {});
    const Bytes keypad = Keypad([](auto&) {});
    // Sixteen bytes for the print setup case, in the four groups of four that its value string
    // lists: 1,2,3,4 5,6,7,8 and so on.
    const std::array<std::uint8_t, 16> values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    return {
        {"a text: its NUL, then the rest of its room zeroed", "office.ses", profile,
         {"Last Used Host Name", "new.example.org"},
         Profile([](auto& p) { ClearRoom(p, "Last Used Host Name").Text("Last Used Host Name", "new.example.org"); }),
         {"new.example.org"}},
        {"a text that fills its room but for the NUL; the junk after the old NUL goes", "office.ses", profile,
         {"Session Name", std::string(40, 'S')},
         Profile([](auto& p) { ClearRoom(p, "Session Name").Text("Session Name", std::string(40, 'S')); }),
         {std::string(40, 'S')}},
        {"an empty text", "office.ses", profile, {"Status Line", ""},
         Profile([](auto& p) { ClearRoom(p, "Status Line"); }), {""}},
        {"a UTF-8 argument becomes ISO-8859-1 bytes", "office.ses", profile, {"Window Title", "Caf\xC3\xA9 \xC2\xBD"},
         Profile([](auto& p) { ClearRoom(p, "Window Title").Text("Window Title", "Caf\xE9 \xBD"); }),
         {"Caf\xE9 \xBD"}, {}, {}, true},
        {"a flag set to No", "office.ses", profile, {"Show Tool Bar", "No"},
         Profile([](auto& p) { p.Set("Show Tool Bar", 0); }), {"No"}},
        {"a flag set to Yes is 1", "office.ses", profile, {"Ask Before Closing", "yes"},
         Profile([](auto& p) { p.Set("Ask Before Closing", 1); }), {"Yes"}},
        {"a flag already Yes keeps its byte", "office.ses", profile, {"Show Menu Bar", "Yes"}, profile, {"Yes"}},
        {"a find flag sets its bit and keeps its neighbours", "office.ses", profile, {"Find Match CAse", "Yes"},
         Profile([](auto& p) { p.FindByte(0xFF); }), {"Yes"}},
        {"a find flag clears its bit only", "office.ses", profile, {"Find Words", "No"},
         Profile([](auto& p) { p.FindByte(0xFC); }), {"No"}},
        {"an 8-bit number at its top", "office.ses", profile, {"Brightness", "255"},
         Profile([](auto& p) { p.Set("Brightness", 255); }), {"255"}},
        {"a 16-bit number", "office.ses", profile, {"Last Used Port", "65535"},
         Profile([](auto& p) { p.Set("Last Used Port", 65535); }), {"65535"}},
        {"a 32-bit number at its bottom", "office.ses", profile, {"Keypad Location X", "-2147483648"},
         Profile([](auto& p) { p.Set("Keypad Location X", -2147483648LL); }), {"-2147483648"}},
        {"the Icon Number keeps its top bit", "office.ses", profile, {"Icon Number", "127"},
         Profile([](auto& p) { p.Set("Icon Number", 0xFF); }), {"127"}},
        {"a list item, in any letter case", "office.ses", profile, {"Terminal Type", "mod-3"},
         Profile([](auto& p) { p.Set("Terminal Type", 1); }), {"Mod-3"}},
        {"a dialog position", "office.ses", profile, {"Find Dialog Position", "-1,2147483647"},
         Profile([](auto& p) { p.Pair("Find Dialog Position", -1, 2147483647); }), {"-1,2147483647"}},
        {"a colour pair: one byte in each array", "office.ses", profile, {"Blue", "0,255"},
         Profile([](auto& p) { p.Pair("Blue", 0, 255); }), {"0,255"}},
        {"a swatch: bytes 2, 1, 0; byte 3 kept", "office.ses", profile, {"Color swatch 3", "1,2,3"},
         Profile([](auto& p) { p.Swatch(3, {3, 2, 1, 0xEE}); }), {"1,2,3"}},
        {"a print setup; its name holds a quote", "office.ses", profile,
         {"Mod 3", "'O'Brien' orient=2 twoup=0 1,2,3,4 5,6,7,8 9,10,11,12 13,14,15,16"},
         Profile([&](auto& p) {
             // Clears 33 bytes from the setting's offset before PrintSetup writes, so none of the
             // old value's bytes remain around the new name.
             p.Image().Fill(static_cast<std::size_t>(SessionFieldNamed("Mod 3").offset), 33, 0);
             // The name is passed without its outer quotes. Parsing "'O'Brien' ..." must take the
             // first and last quote around the name as delimiters and keep the one inside.
             p.PrintSetup("Mod 3", "O'Brien", 2, 0, values);
         }),
         {"'O'Brien' orient=2 twoup=0 1,2,3,4 5,6,7,8 9,10,11,12 13,14,15,16"}},
        {"a label in other letters, with the listing's colon; two changes", "office.ses", profile,
         {"last used port:", "24", "Upload Data Mode", "Text"},
         Profile([](auto& p) { p.Set("Last Used Port", 24).Set("Upload Data Mode", 0); }), {"24", "Text"}},

        {"a binding keeps its flags and spare bits", "office.key", keys, {"F12:Shift", "Oper PrintScreen"},
         Keys([](auto& k) { k.Bind(12, Shift::Shift, Oper(17).WithI().WithBits(0xA0)); }),
         {"Oper 1 0 PrintScreen"}},
        {"a key by its number, flags set by the value", "office.key", keys, {"37:Ctrl", "Action 0 1 PF3"},
         Keys([](auto& k) { k.Bind(37, Shift::Ctrl, Action(8).WithR()); }), {"Action 0 1 PF3"}},
        {"a character key", "office.key", keys, {"=:Normal", "Char A"},
         Keys([](auto& k) { k.Bind(28, Shift::Normal, Char('A')); }), {"Char 0 0 A"}},
        {"a character 0, flags set", "office.key", keys, {"space:normal", "Char 1 1"},
         Keys([](auto& k) { k.Bind(93, Shift::Normal, Char(0).WithI().WithR()); }), {"Char 1 1"}},
        {"an Edit function in other letters", "office.key", keys, {"F2:Normal", "edit tab"},
         Keys([](auto& k) { k.Bind(2, Shift::Normal, Edit(29)); }), {"Edit 0 0 Tab"}},
        {"a macro by name, the first of that name", "office.key", keys, {"F1:Normal", "Macro logon"},
         Keys([](auto& k) { k.Bind(1, Shift::Normal, Macro(0)); }), {"Macro 0 0 logon.mac"}},
        {"a macro as listed, already shown: nothing changes", "office.key", keys, {"F3:Normal", "Macro logon.mac"},
         keys, {"Macro 0 0 logon.mac"}},
        {"<Shift> keeps the index behind it", "office.key", keys, {"F2:Normal", "<Shift>"}, keys, {"<Shift> 0 0"}},
        {"the last key of a V1.00 table", "legacy.key", OfficeKeys(KeyVersion::V1_00).Build(),
         {"Lock-Dot:Alt", "Char z"},
         Keys([](auto& k) { k.Bind(115, Shift::Alt, Char('z')); }, KeyVersion::V1_00), {"Char 0 0 z"}},
        {"a function of the installed key.lst", "office.key", keys, {"F5:Normal", "Oper Again"},
         Keys([](auto& k) { k.Bind(5, Shift::Normal, Oper(1)); }), {"Oper 0 0 Again"}, {},
         KeyListBuilder().Action({"Hello"}).Oper({"Quit", "Again"}).Build()},

        {"a toolbar button's Loc and Width", "office.bar", toolbar, {"00:loc", "-32768", "2:WIDTH", "100000"},
         Toolbar([](auto& b) {
             // -32768 is the bottom of the Loc range that the "a Loc too large" refusal states
             // (-32768 to 32767).
             b[0].x = -32768;
             // 100000 is accepted for Width, while 32768 is refused for Loc below, so Width takes
             // a wider range.
             b[2].width = 100000;
         }),
         {"-32768", "100000"}, "00:loc: 10 : -32768\n02:width: 24 : 100000\n"},
        {"a toolbar binding keeps its R flag", "office.bar", toolbar, {"02:Alt", "Macro logoff"},
         Toolbar([](auto& b) { b[2].alt = Macro(1).WithR(); }), {"Macro 0 1 logoff.mac"},
         "02:Alt: Char 0 1 A : Macro 0 1 logoff.mac\n"},
        {"a separator's position", "office.bar", toolbar, {"01:loc", "60"},
         Toolbar([](auto& b) { b[1].x = 60; }), {"60"}, "01:loc: 55 : 60\n"},
        {"a keypad button's X, Y, Width and a binding", "office.pad", keypad,
         {"0:x", "7", "0:y", "-7", "0:width", "0", "0:Shift", "Edit 1 0 Tab"},
         Keypad([](auto& b) {
             // The keypad's x and y take the same kind of signed value; -7 for y shows the
             // negative side.
             b.x = 7;
             b.y = -7;
             // A width of 0 is accepted and shows in the change lines as "00:width: 30 : 0".
             b.width = 0;
             // Edit(29) is the function the value names Tab, as in the "edit tab" key case. WithI
             // sets the first flag, the 1 in "Edit 1 0 Tab".
             b.shift = Edit(29).WithI();
         }),
         {"7", "-7", "0", "Edit 1 0 Tab"},
         "00:x: 1 : 7\n00:y: 2 : -7\n00:width: 30 : 0\n00:Shift: Action 0 0 Attention : Edit 1 0 Tab\n"},
    };
}

// Text after the last dot. "office.key.bak" gives "bak". With no dot, rfind gives npos, and npos +
// 1 wraps to 0, so the whole name comes back.
std::string Extension(const std::string& name) { return name.substr(name.rfind('.') + 1); }

// Every kind but session files names functions, so runs on KEY, BAR and PAD files load the
// function list. Without an installed key.lst, they print kNoKeyList first.
bool UsesFunctionList(const std::string& name) { return Extension(name) != "ses"; }

// Turns the path/value pairs into one --set triple each, with the file last. {"0:x", "7", "0:y",
// "-7"} on office.pad gives --set 0:x 7 --set 0:y -7 office.pad.
std::vector<std::string> SetArguments(const SetCase& c) {
    std::vector<std::string> arguments;
    for (std::size_t i = 0; i < c.sets.size(); i += 2) {
        arguments.insert(arguments.end(), {"--set", c.sets[i], c.sets[i + 1]});
    }
    arguments.push_back(c.file);
    return arguments;
}

// What the comparison of the two files prints, headed with the names --set
// uses: the tool compares the two in `sandbox` as a.EXT and b.EXT.
std::string ExpectedChange(const Sandbox& sandbox, const SetCase& c, const std::string& beforeName) {
    // The function-list notice heads the expected output for non-session files when the case
    // installs no key.lst.
    std::string notice = UsesFunctionList(c.file) && c.keyList.empty() ? kNoKeyList : "";
    // Only BAR and PAD files that changed with given lines, or did not change, get their output
    // spelled out here. Unchanged session and key files fall through to ComparePair like the rest.
    if (!c.panelChanges.empty() || c.before == c.after) {
        if (Extension(c.file) == "bar" || Extension(c.file) == "pad") {
            std::string kind = Extension(c.file) == "bar" ? "BAR" : "PAD";
            return notice + "\nComparing " + kind + " files " + beforeName + " : " + c.file + "\n\n" +
                   (c.panelChanges.empty() ? "Files are identical\n" : c.panelChanges);
        }
    }
    std::string extension = Extension(c.file);
    // For the other cases, the expected text is what the tool's own comparison prints for before
    // and after, written into the sandbox as a.EXT and b.EXT.
    ToolRun run = ComparePair(sandbox, extension, c.before, c.after);
    std::string heading = "a." + extension + " : b." + extension;
    std::string out = run.out;
    // Only the first heading is renamed, to the names the --set run prints: the backup (or the
    // file itself when unchanged), then the file. find must succeed, as every comparison printed
    // here has the heading.
    out.replace(out.find(heading), heading.size(), beforeName + " : " + c.file);
    return out;
}

// Parameterised over SetCase. CaseName turns each case's name into the instance name.
class SetValue : public testing::TestWithParam<SetCase> {};

TEST_P(SetValue, ChangesOnlyTheFieldAndTheListingShowsTheValue) {
    const SetCase& c = GetParam();
    if (c.posixOnly && TestingWindowsBuild()) GTEST_SKIP() << "Windows takes the argument's bytes as they are";
    Sandbox sandbox;
    if (!c.keyList.empty()) sandbox.WriteKeyList(c.keyList);
    sandbox.Write(c.file, c.before);
    // Decides both the left-hand name in the heading and whether a backup must exist afterwards.
    bool changes = c.before != c.after;
    // A changed file is compared as file.bak : file, since the backup holds the before bytes. An
    // unchanged one is compared as file : file.
    std::string expected = ExpectedChange(sandbox, c, changes ? c.file + ".bak" : c.file);
    // Exit status 0 marks success; the whole output must match.
    ExpectRun(sandbox.Run(SetArguments(c)), expected, 0);
    EXPECT_EQ(ReadBack(sandbox, c.file), c.after);
    // The original is kept beside the file, only when the file changed.
    EXPECT_EQ(FileExists(sandbox, c.file + ".bak"), changes);
    if (changes) {
        EXPECT_EQ(ReadBack(sandbox, c.file + ".bak"), c.before);
    }
    std::string notice = UsesFunctionList(c.file) && c.keyList.empty() ? kNoKeyList : "";
    // The i-th shown value belongs to the i-th path, the even entries of sets. For "last used
    // port:" and "Upload Data Mode", --get must print 24 and Text.
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
        ExpectRun(sandbox.Run({"--get", c.sets[2 * i], c.file}), notice + c.file + ": " + c.shown[i] + "\n", 0);
    }
}

// CaseName() gives each instance the NamedCase's name, so a failure names its case.
INSTANTIATE_TEST_SUITE_P(SetValues, SetValue, testing::ValuesIn(Cases()), CaseName());

// Two files get the same change. The dry run must leave the folder as it was, and print what the
// real run prints plus one closing line.
TEST(SetValues, DryRunPrintsTheSameChangesAndWritesNothing) {
    Sandbox sandbox;
    Bytes profile = FullSessionProfile().Build();
    sandbox.Write("office.ses", profile);
    sandbox.Write("branch.ses", profile);
    // A snapshot of the folder's names and contents. Comparing it after a run shows that no file
    // or backup was created or changed.
    std::string folder = FolderPicture(sandbox);
    // The dry run goes first, so the real run starts from the same untouched files.
    ToolRun dry = sandbox.Run({"--dry-run", "--set", "Last Used Port", "24", "office.ses", "branch.ses"});
    EXPECT_EQ(FolderPicture(sandbox), folder);
    ToolRun real = sandbox.Run({"--set", "Last Used Port", "24", "office.ses", "branch.ses"});
    // One block per file in argument order, each headed with its backup. 23 is the port that
    // FullSessionProfile holds.
    ExpectRun(real,
              "\nComparing SES files office.ses.bak : office.ses\n"
              "\nGeneral Options ----------------------------------------\n\n"
              "Last Used Port:                23 : 24\n"
              "\nComparing SES files branch.ses.bak : branch.ses\n"
              "\nGeneral Options ----------------------------------------\n\n"
              "Last Used Port:                23 : 24\n",
              0);
    // The dry run names backups it never wrote, so its output matches the real run's line for
    // line.
    ExpectRun(dry, real.out + "\nDry run: no file was written.\n", 0);
}

// A second run with the same value finds the field already equal. Nothing is written, and the
// backup still holds the first original, not the once-changed file.
TEST(SetValues, ASecondIdenticalSetChangesNoByteAndKeepsTheFirstBackup) {
    Sandbox sandbox;
    Bytes original = OfficeKeys().Build();
    sandbox.Write("office.key", original);
    ASSERT_EQ(sandbox.Run({"--set", "F12:Shift", "Oper PrintScreen", "office.key"}).status, 0);
    std::string folder = FolderPicture(sandbox);
    // An unchanged file is compared with itself and, being a key file, is preceded by the
    // function-list notice.
    ExpectRun(sandbox.Run({"--set", "F12:Shift", "Oper PrintScreen", "office.key"}),
              kNoKeyList + "\nComparing KEY files office.key : office.key\n\nFiles are identical\n", 0);
    EXPECT_EQ(FolderPicture(sandbox), folder);
    // Had the second run backed up again, this would hold the changed file.
    EXPECT_EQ(ReadBack(sandbox, "office.key.bak"), original);
}

// With --no-backup, the heading names the file on both sides, as no .bak exists to compare.
TEST(SetValues, NoBackupKeepsNoCopy) {
    Sandbox sandbox;
    sandbox.Write("office.ses", FullSessionProfile().Build());
    // 200 is the Brightness the full profile holds.
    ExpectRun(sandbox.Run({"--no-backup", "--set", "Brightness", "1", "office.ses"}),
              "\nComparing SES files office.ses : office.ses\n"
              "\nColor Options ------------------------------------------\n\n"
              "Brightness:                    200 : 1\n",
              0);
    EXPECT_FALSE(FileExists(sandbox, "office.ses.bak"));
    // Only the Brightness field may differ from the full profile.
    EXPECT_EQ(ReadBack(sandbox, "office.ses"), Profile([](auto& p) { p.Set("Brightness", 1); }));
}

// The file's mode, owner read/write plus group read, must survive the rewrite and be copied to the
// backup.
TEST(SetValues, TheFileAndItsBackupKeepItsPermissions) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "POSIX permissions";
    namespace fs = std::filesystem;
    Sandbox sandbox;
    sandbox.Write("office.ses", FullSessionProfile().Build());
    fs::path file = fs::path(sandbox.Folder()) / "office.ses";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(sandbox.Run({"--set", "Brightness", "1", "office.ses"}).status, 0);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fs::status(fs::path(sandbox.Folder()) / "office.ses.bak").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SetValues, AShortFileGrowsWithZerosUpToTheFieldOnlyWhenItChanges) {
    Sandbox sandbox;
    Bytes versionOnly = SessionBuilder().Build();
    // A file holding only its version part: 20 bytes, far short of the fields set below.
    ASSERT_EQ(versionOnly.size(), 20u);
    sandbox.Write("short.ses", versionOnly);
    // Already shown as 0: nothing to write, and the file stays short.
    ASSERT_EQ(sandbox.Run({"--set", "Last Used Port", "0", "short.ses"}).status, 0);
    EXPECT_EQ(ReadBack(sandbox, "short.ses"), versionOnly);
    // Setting 992 must add zeros from byte 20 up to the port's two bytes at 98 and write the value
    // there, and nothing beyond.
    ASSERT_EQ(sandbox.Run({"--set", "Last Used Port", "992", "short.ses"}).status, 0);
    EXPECT_EQ(ReadBack(sandbox, "short.ses"), ImageBuilder().Raw(0, versionOnly).U16(98, 992).Build());
    // A text reaches the end of its room.
    ASSERT_EQ(sandbox.Run({"--set", "Session Name", "x", "short.ses"}).status, 0);
    // Session Name starts at 301 and, as the 40-character case shows, its room holds 40 characters
    // plus the NUL. The file therefore ends at 301 + 41 = 342, not right after "x".
    EXPECT_EQ(ReadBack(sandbox, "short.ses"),
              ImageBuilder().Raw(0, versionOnly).U16(98, 992).Text(301, "x").Resize(342).Build());
}

// Bytes 99990 to 150009 hold 0x5A, straddling the 100000-byte limit the refusals name. The rewrite
// must keep every byte beyond what the tool reads.
TEST(SetValues, BytesPastTheFirst100000AreKept) {
    Sandbox sandbox;
    Bytes keys = ImageBuilder().Raw(0, OfficeKeys().Build()).Fill(99990, 50020, 0x5A).Build();
    sandbox.Write("long.key", keys);
    ASSERT_EQ(sandbox.Run({"--set", "F12:Shift", "Char Z", "long.key"}).status, 0);
    Bytes expected = ImageBuilder()
                         .Raw(0, Keys([](auto& k) { k.Bind(12, Shift::Shift, Char('Z').WithI().WithBits(0xA0)); }))
                         .Fill(99990, 50020, 0x5A)
                         .Build();
    EXPECT_EQ(ReadBack(sandbox, "long.key"), expected);
}

// ---- Refusals: every file stays as it was, byte for byte ----

struct Refusal : NamedCase {
    // Each pair is written into the sandbox before the run, in list order.
    std::vector<std::pair<std::string, Bytes>> files;
    std::vector<std::string> arguments;
    // The whole expected output; the run must also exit with 8.
    std::string out;
    bool posixOnly = false;
};

// Each refusal must print its message and leave every file byte for byte as written.
std::vector<Refusal> Refusals() {
    const Bytes profile = FullSessionProfile().Build();
    const Bytes keys = OfficeKeys().Build();
    const Bytes toolbar = Toolbar([](auto&) {});
    // Two identical files. A refusal about the first shows the second is not written either, and
    // one about the second shows the first is not.
    const auto sessions = std::vector<std::pair<std::string, Bytes>>{{"a.ses", profile}, {"b.ses", profile}};
    const auto keyTables = std::vector<std::pair<std::string, Bytes>>{{"a.key", keys}, {"b.key", keys}};
    // The tool's name heads each refusal message, followed by kNothingChanged.
    auto refused = [](const std::string& message) { return "rareduzuver: " + message + "\n" + kNothingChanged; };
    // Refusals that come once the function list is loaded, after its notice.
    auto listed = [&](const std::string& message) { return kNoKeyList + refused(message); };
    return {
        {"a text longer than its room", sessions, {"--set", "Last Used LUName", std::string(20, 'L'), "a.ses", "b.ses"},
         refused("a.ses: Last Used LUName: the text is longer than the 19 characters its room holds")},
        {"a text longer than the listing shows", sessions,
         {"--set", "Session File Name", std::string(256, 'F'), "a.ses", "b.ses"},
         refused("a.ses: Session File Name: the text is longer than the 255 characters its room holds")},
        {"a character beyond ISO-8859-1", sessions, {"--set", "Session Name", "5 \xE2\x82\xAC", "a.ses", "b.ses"},
         refused("Session Name: \xE2\x82\xAC (U+20AC) cannot be written: a text in these files is one byte a "
                 "character, read and written as ISO-8859-1 (as the JSON output shows it), so it holds only the "
                 "characters up to U+00FF (such as \xC3\xA9, \xC3\xBC and \xC3\x9F)"),
         true},
        {"bytes that are not UTF-8", sessions, {"--set", "Session Name", "caf\xE9", "a.ses", "b.ses"},
         refused("Session Name: the value holds the byte E9, which is no UTF-8 text (a run with options reads its "
                 "arguments as UTF-8)"),
         true},
        {"an 8-bit number too large", sessions, {"--set", "Brightness", "256", "a.ses", "b.ses"},
         refused("a.ses: Brightness: the value is a whole number from 0 to 255")},
        {"the Icon Number's top bit", sessions, {"--set", "Icon Number", "128", "a.ses", "b.ses"},
         refused("a.ses: Icon Number: the value is a whole number from 0 to 127")},
        {"an unsigned number below 0", sessions, {"--set", "Last Used Port", "-1", "a.ses", "b.ses"},
         refused("a.ses: Last Used Port: the value is a whole number from 0 to 65535")},
        {"a 32-bit number too large", sessions, {"--set", "Keypad Location Y", "2147483648", "a.ses", "b.ses"},
         refused("a.ses: Keypad Location Y: the value is a whole number from -2147483648 to 2147483647")},
        {"a number with more after it", sessions, {"--set", "Last Used Port", "23 ", "a.ses", "b.ses"},
         refused("a.ses: Last Used Port: the value is a whole number from 0 to 65535")},
        {"a list item not in the list", sessions, {"--set", "Last Used SSL Mode", "TLS1.3", "a.ses", "b.ses"},
         refused("a.ses: Last Used SSL Mode: the value is one of: None, SSLV2, SSLV3, TLS1.0, TLS1.1, TLS1.2")},
        {"a flag neither Yes nor No", sessions, {"--set", "Alarm", "1", "a.ses", "b.ses"},
         refused("a.ses: Alarm: the value is Yes or No")},
        {"a pair with one number", sessions, {"--set", "Transfer Log Size", "640", "a.ses", "b.ses"},
         refused("a.ses: Transfer Log Size: the value is two numbers x,y from -2147483648 to 2147483647")},
        {"a colour pair number too large", sessions, {"--set", "Red", "1,256", "a.ses", "b.ses"},
         refused("a.ses: Red: the value is two numbers x,y from 0 to 255")},
        {"a swatch of two numbers", sessions, {"--set", "Color swatch 0", "1,2", "a.ses", "b.ses"},
         refused("a.ses: Color swatch 0: the value is three numbers a,b,c from 0 to 255")},
        {"a print setup name of 33 characters", sessions,
         {"--set", "PC", std::string(1, '\'').append(33, 'P').append("' orient=1 twoup=0 1,2,3,4 5,6,7,8 9,10,11,12 13,14,15,16"),
          "a.ses", "b.ses"},
         refused("a.ses: PC: the text is longer than the 32 characters its room holds")},
        {"a print setup with three groups", sessions,
         {"--set", "PC", "'x' orient=1 twoup=0 1,2,3,4 5,6,7,8 9,10,11,12", "a.ses", "b.ses"},
         refused("a.ses: PC: a print setup is written 'NAME' orient=N twoup=N and four groups a,b,c,d of "
                 "numbers 0 to 255")},
        {"a label no setting has", sessions, {"--set", "Last Used Hostname", "x", "a.ses", "b.ses"},
         refused("Last Used Hostname: no session setting has this label")},
        {"one setting given twice", sessions,
         {"--set", "Last Used Port", "1", "--set", "LAST USED PORT:", "2", "a.ses", "b.ses"},
         refused("LAST USED PORT:: given a value twice (also as Last Used Port)")},
        {"the second file's version is unknown", {{"a.ses", profile}, {"b.ses", Bytes{'x'}}},
         {"--set", "Last Used Port", "1", "a.ses", "b.ses"},
         refused("b.ses: Error, Session file version not known")},
        {"files of two kinds", {{"a.ses", profile}, {"b.key", keys}}, {"--set", "Last Used Port", "1", "a.ses", "b.key"},
         refused("b.key: --set changes files of one kind, as a.ses")},
        {"a kind the tool does not read", {{"a.txt", profile}}, {"--set", "Last Used Port", "1", "a.txt"},
         refused("a.txt: the tool reads SES, KEY, BAR and PAD files")},
        {"no file", {}, {"--set", "Last Used Port", "1"},
         "rareduzuver: --set PATH VALUE needs one or more files (see rareduzuver --help)\n"},
        {"--set writes text or JSON", sessions, {"--csv", "--set", "Last Used Port", "1", "a.ses"},
         "rareduzuver: --csv goes with --check, --table or --get (see rareduzuver --help)\n"},

        {"a shift state not named", keyTables, {"--set", "F1:Meta", "Char a", "a.key", "b.key"},
         refused("F1:Meta: the shift state is Normal, Shift, Ctrl or Alt")},
        {"a key not named", keyTables, {"--set", "F13:Normal", "Char a", "a.key", "b.key"},
         refused("F13:Normal: no key has this name or number")},
        {"a key number past the last", keyTables, {"--set", "119:Normal", "Char a", "a.key", "b.key"},
         refused("119:Normal: no key has this name or number")},
        {"a path without a shift state", keyTables, {"--set", "F1", "Char a", "a.key", "b.key"},
         refused("F1: a key binding is named KEY:SHIFT, as F12:Shift")},
        {"a key the second file's version lacks", {{"a.key", keys}, {"b.key", OfficeKeys(KeyVersion::V1_00).Build()}},
         {"--set", "Local:Normal", "Char a", "a.key", "b.key"},
         listed("b.key: Local:Normal: the file's version has keys 0 to 115 (Lock-Dot)")},
        {"a function the list does not hold", keyTables, {"--set", "F1:Normal", "Oper PrintScreens", "a.key", "b.key"},
         listed("a.key: F1:Normal: the function list in use (the built-in list) has no Oper function named "
                 "\"PrintScreens\"")},
        {"an Action past its table names nothing", keyTables, {"--set", "F1:Normal", "Action Backspace", "a.key"},
         listed("a.key: F1:Normal: the function list in use (the built-in list) has no Action function named "
                 "\"Backspace\"")},
        {"a macro the file does not hold", keyTables, {"--set", "F1:Normal", "Macro logout", "a.key", "b.key"},
         listed("a.key: F1:Normal: the file holds no macro named \"logout\"; adding a macro name would change "
                 "the file's layout, which --set never does")},
        {"two characters", keyTables, {"--set", "F1:Normal", "Char ab", "a.key", "b.key"},
         listed("a.key: F1:Normal: a Char binding holds one character")},
        {"a type without a name", keyTables, {"--set", "F1:Normal", "Function PF3", "a.key", "b.key"},
         listed("a.key: F1:Normal: a binding is written TYPE FUNCTION or TYPE I R FUNCTION, TYPE one of Action, "
                 "Edit, Char, Oper, Macro, <Shift>")},

        {"a button past the count", {{"a.bar", toolbar}}, {"--set", "03:Normal", "Char a", "a.bar"},
         listed("a.bar: 03:Normal: the file has buttons 00 to 02")},
        {"a separator's binding", {{"a.bar", toolbar}}, {"--set", "01:Normal", "Char a", "a.bar"},
         listed("a.bar: 01:Normal: the button is a separator, which has no bindings")},
        {"a toolbar has no Y", {{"a.bar", toolbar}}, {"--set", "01:y", "1", "a.bar"},
         refused("01:y: after the button's number comes :Normal, :Shift, :Ctrl, :Alt, :loc or :width")},
        {"a keypad has no Loc", {{"a.pad", Keypad([](auto&) {})}}, {"--set", "00:loc", "1", "a.pad"},
         refused("00:loc: after the button's number comes :Normal, :Shift, :Ctrl, :Alt, :x, :y or :width")},
        {"a Loc too large", {{"a.bar", toolbar}}, {"--set", "00:loc", "32768", "a.bar"},
         listed("a.bar: 00:loc: the value is a whole number from -32768 to 32767")},
        {"a record outside the block",
         {{"a.bar", PanelBuilder::Toolbar().Add({.length = -100}).Add({}).Build()}},
         {"--set", "01:width", "1", "a.bar"},
         listed("a.bar: 01:width: the button's record lies outside the first 100000 bytes, the only ones the "
                 "tool reads")},
        // Record 1 starts 2 bytes after record 0: its length field is
        // record 0's Normal cell, and the walk would move with it.
        {"a change that would move the records",
         {{"a.bar", PanelBuilder::Toolbar().Add({.length = 2}).Add({}).Add({}).Build()}},
         {"--set", "00:Normal", "Char A", "a.bar"},
         listed("a.bar: 00:Normal: " + kSharedBytes)},
        {"two buttons on one record, given different values",
         {{"a.bar", PanelBuilder::Toolbar().Add({.length = 0}).Add({}).Build()}},
         {"--set", "00:width", "1", "--set", "01:width", "2", "a.bar"},
         listed("a.bar: 00:width: " + kSharedBytes)},
        // Record 1 starts 12 bytes after record 0: record 0's width is
        // record 1's Normal and Shift cells.
        {"a keypad too short for its buttons",
         {{"a.pad", PanelBuilder::Keypad().Add({.length = 12}).Add({}).Build()}},
         {"--set", "00:width", "7", "a.pad"},
         listed("a.pad: 00:width: " + kSharedBytes)},
    };
}

// Parameterised over Refusal, named by CaseName.
class SetRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(SetRefusal, LeavesEveryFileAsItWas) {
    const Refusal& refusal = GetParam();
    // The two cases marked posixOnly pass raw non-ASCII argument bytes, which Windows does not
    // read as UTF-8.
    if (refusal.posixOnly && TestingWindowsBuild()) GTEST_SKIP() << "Windows takes the argument's bytes as they are";
    Sandbox sandbox;
    for (const auto& [name, bytes] : refusal.files) sandbox.Write(name, bytes);
    std::string folder = FolderPicture(sandbox);
    // Every refusal exits with status 8, whatever its message.
    ExpectRun(sandbox.Run(refusal.arguments), refusal.out, 8);
    // Neither a changed file nor a backup may appear.
    EXPECT_EQ(FolderPicture(sandbox), folder);
}

INSTANTIATE_TEST_SUITE_P(SetRefusals, SetRefusal, testing::ValuesIn(Refusals()), CaseName());

// A file that cannot be opened stops the run before a.ses is written. Only the message's head and
// tail are fixed, since the system's text differs by platform.
TEST(SetRefusals, AFileThatCannotBeOpenedIsNamedWithTheSystemsCode) {
    Sandbox sandbox;
    sandbox.Write("a.ses", FullSessionProfile().Build());
    std::string folder = FolderPicture(sandbox);
    ToolRun run = sandbox.Run({"--set", "Last Used Port", "1", "a.ses", "missing.ses"});
    EXPECT_EQ(FolderPicture(sandbox), folder);
    EXPECT_EQ(run.status, 8);
    EXPECT_EQ(run.err, "");
    // rc=2 is the system's not-found code on both platforms, followed by the system's message.
    const std::string head = "Error opening file missing.ses\nrc=2 msg=";
    ASSERT_EQ(run.out.substr(0, head.size()), head);
    EXPECT_EQ(run.out.substr(run.out.size() - kNothingChanged.size()), kNothingChanged);
    if (!TestingWindowsBuild()) {
        // On POSIX the message is strerror's text for that code, so the whole output can be
        // compared.
        EXPECT_EQ(run.out, head + std::strerror(2) + "\n" + kNothingChanged);
    }
}

TEST(SetRefusals, AReadOnlyFileIsRefused) {
    Sandbox sandbox;
    sandbox.Write("a.ses", FullSessionProfile().Build());
    sandbox.Write("b.ses", FullSessionProfile().Build());
    // Removes write permission for owner, group and others, so opening b.ses for writing fails
    // while a.ses, named first, stays writable.
    std::filesystem::permissions(std::filesystem::path(sandbox.Folder()) / "b.ses",
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    std::string folder = FolderPicture(sandbox);
    ToolRun run = sandbox.Run({"--set", "Last Used Port", "1", "a.ses", "b.ses"});
    EXPECT_EQ(FolderPicture(sandbox), folder);
    // EACCES, or on Windows ERROR_ACCESS_DENIED.
    const std::string head = "Error opening file b.ses\nrc=";
    EXPECT_EQ(run.status, 8);
    ASSERT_EQ(run.out.substr(0, head.size()), head);
    // atoi reads the digits after "rc=" up to the space. The code must be 5 on Windows or EACCES
    // elsewhere.
    EXPECT_EQ(std::atoi(run.out.c_str() + head.size()), TestingWindowsBuild() ? 5 : EACCES) << run.out;
    if (!TestingWindowsBuild()) {
        // On POSIX the exact line carries 13, the value EACCES has there.
        EXPECT_EQ(run.out, head + "13 msg=" + std::strerror(EACCES) + "\n" + kNothingChanged);
    }
}

TEST(SetRefusals, AFileHeldOpenIsRefusedWithTheSharingViolation) {
    // Only Windows refuses to open a file another process holds, so elsewhere the test is skipped.
    if (!TestingWindowsBuild()) GTEST_SKIP() << "only Windows refuses to share a file held open";
    Sandbox sandbox;
    sandbox.Write("a.ses", FullSessionProfile().Build());
    sandbox.Write("b.ses", FullSessionProfile().Build());
    std::string folder = FolderPicture(sandbox);
    {
        // HeldFile keeps b.ses open for this block; Reply explains a failure to hold it.
        HeldFile held(sandbox, "b.ses");
        ASSERT_TRUE(held.Held()) << held.Reply();
        ToolRun run = sandbox.Run({"--set", "Last Used Port", "1", "a.ses", "b.ses"});
        const std::string head = "Error opening file b.ses\nrc=";
        EXPECT_EQ(run.status, 8);
        ASSERT_EQ(run.out.substr(0, head.size()), head);
        // 32 is the Windows sharing-violation code the test name refers to.
        EXPECT_EQ(std::atoi(run.out.c_str() + head.size()), 32) << run.out;
        EXPECT_EQ(run.out.substr(run.out.size() - kNothingChanged.size()), kNothingChanged);
    }
    // The hold has ended with the block before the folder is compared.
    EXPECT_EQ(FolderPicture(sandbox), folder);
}

// A backup name taken by a folder is found before any file is replaced:
// every file stays as it was.
TEST(SetRefusals, ABackupNameTakenByAFolderChangesNoFile) {
    // Three files, the middle one with a folder where its backup belongs. The check must happen
    // before a.ses is replaced, so all three stay as they were.
    Sandbox sandbox;
    Bytes profile = FullSessionProfile().Build();
    for (const char* name : {"a.ses", "b.ses", "c.ses"}) sandbox.Write(name, profile);
    sandbox.MakeFolder("b.ses.bak");
    std::string folder = FolderPicture(sandbox);
    // The message names the file and its blocked backup name; exit status 8 as for other refusals.
    ExpectRun(sandbox.Run({"--set", "Last Used Port", "1", "a.ses", "b.ses", "c.ses"}),
              "rareduzuver: b.ses: b.ses.bak is not a file, so the backup cannot take its name\n" + kNothingChanged,
              8);
    EXPECT_EQ(FolderPicture(sandbox), folder);
}

}  // namespace
