// The key table comparison: both files rendered cell by cell, only the
// differing texts printed side by side under one column heading, or
// "Files are identical".
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "image_builder.h"
#include "key_table_samples.h"
#include "named_cases.h"
#include "tool_runner.h"

namespace {

// The column heading printed once above the differing rows. The first function column is 23 dashes
// wide and the second is 24, so every row ends with the second cell padded to 24 characters. The
// blank line after it is part of the heading.
const std::string kColumns =
    "Num  Key Name  Shift     Type      I  R  Function                 Type      I  R  Function\n"
    "---  --------  --------  --------  -  -  -----------------------  --------  -  -  ------------------------\n\n";
// Printed after the comparison heading when no cell renders differently, in place of kColumns and
// any rows.
const std::string kIdentical = "Files are identical\n";

// The comparison heading as printed when no function list is loaded. The last test loads a key
// list and expects the same text without the kNoKeyList prefix.
std::string Comparing(const std::string& first, const std::string& second) {
    return kNoKeyList + "\nComparing KEY files " + first + " : " + second + "\n\n";
}

// The expectations show this pair written as a.key and b.key, in that order.
ToolRun Compare(const Sandbox& sandbox, const Bytes& first, const Bytes& second) {
    return ComparePair(sandbox, "key", first, second);
}

TEST(KeyTableComparison, EqualRenderingsGiveOnlyTheVerdict) {
    Sandbox sandbox;
    sandbox.Write("office.key", OfficeKeyTable().Build());
    // A file compared with itself gives the heading and the verdict, status 0.
    ExpectRun(sandbox.Run({"office.key", "office.key"}), Comparing("office.key", "office.key") + kIdentical, 0);
    // Bytes 20 to 23 and macro names no key uses are never compared; the
    // extensions differ only in letter case.
    sandbox.Write("copy.KEY", OfficeKeyTable()
                                  .Unread("abcd")
                                  .Macros({"logon", "logoff", "", "a_macro_name_much_wider_than_its_column",
                                           "unused"})
                                  .Build());
    ExpectRun(sandbox.Run({"office.key", "copy.KEY"}), Comparing("office.key", "copy.KEY") + kIdentical, 0);
}

TEST(KeyTableComparison, OneDifferingCellIsOneRow) {
    Sandbox sandbox;
    // The office table has FontNarrower at key 37 Ctrl, and Oper(6) renders as FontSelect, so
    // exactly one row prints. FontSelect is padded to 24 characters.
    ExpectRun(Compare(sandbox, OfficeKeyTable().Build(), OfficeKeyTable().Bind(37, Shift::Ctrl, Oper(6)).Build()),
              Comparing("a.key", "b.key") + kColumns +
                  " 37  Tab       Ctrl      Oper      0  0  FontNarrower             Oper      0  0  FontSelect"
                  "              \n",
              0);
}

TEST(KeyTableComparison, EveryDifferingShiftStateIsPrintedUnderOneHeading) {
    // Five cells change, but the expectation holds four rows. The changed key 37 Normal cell
    // prints no row because it renders as before. Rows come in key order, then shift order, here
    // Normal before Alt.
    Bytes changed = OfficeKeyTable()
                        .Bind(0, Shift::Normal, Action(2))
                        .Bind(0, Shift::Alt, Char('x'))
                        .Bind(37, Shift::Normal, Edit(29).WithBits(0x80))  // renders as before
                        .Bind(37, Shift::Ctrl, Oper(6))
                        .Bind(118, Shift::Alt, Oper(59))
                        .Build();
    Sandbox sandbox;
    ExpectRun(Compare(sandbox, OfficeKeyTable().Build(), changed),
              Comparing("a.key", "b.key") + kColumns +
                  "  0  Escape    Normal    Action    0  0  Clear                    Action    0  0  Enter                   \n"
                  "  0  Escape    Alt       Action    0  0  Attention                Char      0  0  x                       \n"
                  " 37  Tab       Ctrl      Oper      0  0  FontNarrower             Oper      0  0  FontSelect              \n"
                  "118  Local     Alt       Oper      0  0  NextActiveSession        Oper      0  0  PrevActiveSession       \n",
              0);
}

// Key 37 Ctrl of an otherwise empty table against the same cell bound to
// each kind of binding: the row shows the second file's cell text.
void ExpectCellText(const Cell& cell, const std::string& text) {
    Sandbox sandbox;
    // The table has no bindings and two macro names. The expected row shows its key 37 Ctrl cell
    // as Action 0 0 Attention.
    KeyTableBuilder empty = KeyTableBuilder().Macros({"logon", "logoff"});
    // Copying `empty` gives both files the same macro list, so the one bound cell is the only
    // possible difference.
    ExpectRun(Compare(sandbox, empty.Build(), KeyTableBuilder(empty).Bind(37, Shift::Ctrl, cell).Build()),
              Comparing("a.key", "b.key") + kColumns + " 37  Tab       Ctrl      Action    0  0  Attention                " +
                  text + "\n",
              0);
}

// One rendering case. `text` is the whole second half of the row: type, I, R and a function name
// padded to 24 characters.
struct CellText : NamedCase {
    Cell cell;
    const char* text;
};

class CellTexts : public testing::TestWithParam<CellText> {};

// Each case runs ExpectCellText in a fresh sandbox.
TEST_P(CellTexts, OfEveryKind) { ExpectCellText(GetParam().cell, GetParam().text); }

// Char(0) shows an empty name. Macro(2) is past the two names, so it shows only the suffix. A
// type-15 cell shows <Shift> whatever its second byte, and type 9 shows no type name at all, only
// its flags.
INSTANTIATE_TEST_SUITE_P(
    KeyTableComparison, CellTexts,
    testing::Values(CellText{"an Action", Action(1), "Action    0  0  Clear                   "},
                    CellText{"an Action with I", Action(0).WithI(), "Action    1  0  Attention               "},
                    CellText{"an Action with R", Action(0).WithR(), "Action    0  1  Attention               "},
                    CellText{"an Edit", Edit(65), "Edit      0  0  CopyTruncate            "},
                    CellText{"a Char", Char('A'), "Char      0  0  A                       "},
                    CellText{"a Char 0", Char(0), "Char      0  0                          "},
                    CellText{"an Oper", Oper(63), "Oper      0  0  NextScreen              "},
                    CellText{"a Macro", Macro(1), "Macro     0  0  logoff.mac              "},
                    CellText{"a Macro past the names", Macro(2), "Macro     0  0  .mac                    "},
                    CellText{"a shift state", OfType(15, 0x41), "<Shift>   0  0                          "},
                    CellText{"a shift state with I and R", OfType(15).WithI().WithR(),
                             "<Shift>   1  1                          "},
                    CellText{"a type without a name, with I and R", OfType(9, 255).WithI().WithR(),
                             "          1  1                          "}),
    CaseName());

// Types 5 to 14 have no name: their cells show the flags alone.
class UnnamedTypeCellText : public testing::TestWithParam<int> {};

TEST_P(UnnamedTypeCellText, ShowsTheFlagsAlone) {
    const int type = GetParam();
    // Multiplying by 3 gives each type a different second byte. The expected text is the same for
    // all of them, so neither the type nor that byte shows.
    ExpectCellText(OfType(type, static_cast<std::uint8_t>(type * 3)), "          0  0                          ");
}

// Range(5, 15) runs types 5 through 14, and each case is named after its number.
INSTANTIATE_TEST_SUITE_P(KeyTableComparison, UnnamedTypeCellText, testing::Range(5, 15), NumberedName{"Type"});

// Two cells for key 37 Ctrl and a macro list for each file. The bytes differ, but the rendered
// text is the same.
struct LookAlike : NamedCase {
    Cell first, second;
    std::vector<std::string> firstMacros, secondMacros;
};

class LookAlikes : public testing::TestWithParam<LookAlike> {};

TEST_P(LookAlikes, DifferentBytesThatRenderTheSamePrintNothing) {
    const LookAlike& c = GetParam();
    Sandbox sandbox;
    // Only key 37 Ctrl is bound in each file, so the verdict depends on that one cell and the two
    // macro lists.
    ExpectRun(Compare(sandbox, KeyTableBuilder().Bind(37, Shift::Ctrl, c.first).Macros(c.firstMacros).Build(),
                      KeyTableBuilder().Bind(37, Shift::Ctrl, c.second).Macros(c.secondMacros).Build()),
              Comparing("a.key", "b.key") + kIdentical, 0);
}

// Macro(0) and Macro(1) both name logon in their own lists. Macro(5) and Macro(9) are past both
// lists, so both render as a bare .mac.
INSTANTIATE_TEST_SUITE_P(
    KeyTableComparison, LookAlikes,
    testing::Values(LookAlike{"unused bits 5 and 7", Oper(5), Oper(5).WithBits(0xA0), {}, {}},
                    LookAlike{"types 5 to 14 look alike", OfType(5, 1), OfType(14, 200), {}, {}},
                    LookAlike{"the index of type 15", OfType(15, 0), OfType(15, 0x41), {}, {}},
                    LookAlike{"macro numbers naming equal names", Macro(0), Macro(1), {"logon"}, {"other", "logon"}},
                    LookAlike{"macro numbers past both lists", Macro(5), Macro(9), {"a", "b"}, {"c"}}),
    CaseName());

// A macro number names a macro in its own file's list: equal bytes can
// show different names, and such a key prints its row like any other.
TEST(KeyTableComparison, SameMacroNumberWithDifferentNamesIsADifference) {
    // Keys 1 Alt and 5 Normal use macro 0, whose name is the argument. Key 2 Alt uses macro 1,
    // logoff, in both files.
    auto table = [](const std::string& firstMacro) {
        return KeyTableBuilder()
            .Bind(1, Shift::Alt, Macro(0))
            .Bind(2, Shift::Alt, Macro(1))
            .Bind(5, Shift::Normal, Macro(0))
            .Macros({firstMacro, "logoff"});
    };
    Sandbox sandbox;
    // Renaming macro 0 gives rows for keys 1 Alt and 5 Normal, while key 2 Alt prints nothing. The
    // Char binding on key 5 Shift adds a third row after key 5 Normal.
    ExpectRun(Compare(sandbox, table("logon").Build(), table("signon").Bind(5, Shift::Shift, Char('s')).Build()),
              Comparing("a.key", "b.key") + kColumns +
                  "  1  F1        Alt       Macro     0  0  logon.mac                Macro     0  0  signon.mac              \n"
                  "  5  F5        Normal    Macro     0  0  logon.mac                Macro     0  0  signon.mac              \n"
                  "  5  F5        Shift     Action    0  0  Attention                Char      0  0  s                       \n",
              0);
}

// Offsets written out by hand: key k's cell for shift s at 24 + 8k + 2s,
// macro names from 952 (V1.00) or 976 (V1.01, V1.26).
TEST(KeyTableComparison, HandPlacedBytesAreReadAtTheirOffsets) {
    Sandbox sandbox;
    // 324 = 24 + 8·37 + 2·2, the cell of key 37 Ctrl, which the expectation shows as Macro 0. The
    // name for that macro starts at 976.
    auto v126 = [](const std::string& macro) {
        return ImageBuilder().Chars(0, "Tarnu Keytable V1.26").Raw(324, {0x08, 0x00}).Text(976, macro);
    };
    // 974 = 24 + 8·118 + 2·3, key 118 Alt, the last cell before the names at 976. 0x3F is 63, so
    // the expectation shows it like Oper(63), NextScreen.
    ExpectRun(Compare(sandbox, v126("first").Build(), v126("second").Raw(974, {0x06, 0x3F}).Build()),
              Comparing("a.key", "b.key") + kColumns +
                  " 37  Tab       Ctrl      Macro     0  0  first.mac                Macro     0  0  second.mac              \n"
                  "118  Local     Alt       Action    0  0  Attention                Oper      0  0  NextScreen              \n",
              0);
    // 948 = 24 + 8·115 + 2·2 in the shorter V1.00 layout, key 115 Ctrl, whose cells end at the
    // names at 952.
    auto v100 = [](const std::string& macro) {
        return ImageBuilder().Chars(0, "Tarnu Keytable V1.00").Raw(948, {0x08, 0x00}).Text(952, macro).Build();
    };
    ExpectRun(Compare(sandbox, v100("first"), v100("second")),
              Comparing("a.key", "b.key") + kColumns +
                  "115  Lock-Dot  Ctrl      Macro     0  0  first.mac                Macro     0  0  second.mac              \n",
              0);
}

// Only the first 100000 bytes of a file are read: a macro name running past
// them ends there, uncut, and the names after it are out of reach.
TEST(KeyTableComparison, FileOverTheBlockSizeIsReadOnItsFirst100000Bytes) {
    auto table = [](const std::vector<std::string>& macros) {
        // Ctrl uses macro 0 and Alt uses macro 1, so both names in the list are read.
        return KeyTableBuilder().Bind(37, Shift::Ctrl, Macro(0)).Bind(37, Shift::Alt, Macro(1)).Macros(macros).Build();
    };
    // The first name alone is longer than the read block, so "beyond" starts past byte 100000.
    Bytes big = table({std::string(120000, 'm'), "beyond"});
    // This guards the premise: the file really is longer than what is read.
    ASSERT_GT(big.size(), 100000u);
    Sandbox sandbox;
    // 100000 − 976 = 99024 m's are printed, followed directly by .mac and a single space, since
    // the name is wider than its column. Macro 1 finds no name and shows a bare .mac.
    ExpectRun(Compare(sandbox, big, table({"short", "long"})),
              Comparing("a.key", "b.key") + kColumns +
                  " 37  Tab       Ctrl      Macro     0  0  " + std::string(100000 - 976, 'm') +
                  ".mac Macro     0  0  short.mac               \n"
                  " 37  Tab       Alt       Macro     0  0  .mac                     Macro     0  0  long.mac"
                  "                \n",
              0);
}

struct VersionPair : NamedCase {
    Bytes first, second;
};

class VersionPairs : public testing::TestWithParam<VersionPair> {};

// A version mismatch prints the heading and the error line, but no column heading, and exits with
// status 8.
TEST_P(VersionPairs, MustBeEqualInAllTwentyBytes) {
    Sandbox sandbox;
    ExpectRun(Compare(sandbox, GetParam().first, GetParam().second),
              Comparing("a.key", "b.key") + "Error, Keyfiles to compare are not at the same version\n", 8);
}

// V1.01 and V1.26 share a layout yet still count as a mismatch. An empty second file is reported
// as a mismatch, not as an unknown version.
INSTANTIATE_TEST_SUITE_P(
    KeyTableComparison, VersionPairs,
    testing::Values(VersionPair{"V1.00 and V1.26", KeyTableBuilder(KeyVersion::V1_00).Build(),
                                KeyTableBuilder(KeyVersion::V1_26).Build()},
                    VersionPair{"V1.01 and V1.26, alike in layout", KeyTableBuilder(KeyVersion::V1_01).Build(),
                                KeyTableBuilder().Build()},
                    VersionPair{"letter case of the second", KeyTableBuilder().Build(),
                                KeyTableBuilder().VersionText("TARNU KEYTABLE V1.26").Build()},
                    VersionPair{"empty second file", KeyTableBuilder().Build(), Bytes{}}),
    CaseName());

// The first file's version is judged first; the second's is then never
// looked at.
TEST(KeyTableComparison, UnknownFirstVersionEndsAfterTheHeadingWithStatus8) {
    // This error has no newline at the end.
    const std::string unknown = Comparing("a.key", "b.key") + "Error, Keyfile version not known for a.key";
    Sandbox sandbox;
    // The first file's version text differs from a known one only in letter case.
    ExpectRun(Compare(sandbox, KeyTableBuilder().VersionText("Tarnu keytable V1.26").Build(), KeyTableBuilder().Build()),
              unknown, 8);
    // The second file is a valid V1.00 table, but the empty first file decides the outcome.
    ExpectRun(Compare(sandbox, Bytes{}, KeyTableBuilder(KeyVersion::V1_00).Build()), unknown, 8);
    // Even when both files are empty, the only name reported is a.key.
    ExpectRun(Compare(sandbox, Bytes{}, Bytes{}), unknown, 8);
}

TEST(KeyTableComparison, NamesComeFromALoadedFunctionList) {
    Sandbox sandbox;
    sandbox.WriteKeyList(SmallKeyList());
    // With a loaded key list the heading has no kNoKeyList prefix. Key 13 Alt's Oper in the first
    // file shows no name. A name longer than its field is printed whole and pushes the second cell
    // right.
    ExpectRun(Compare(sandbox, SmallV100KeyTable().Build(),
                      SmallV100KeyTable().Bind(13, Shift::Alt, Oper(1)).Bind(37, Shift::Ctrl, Edit(1)).Build()),
              "\nComparing KEY files a.key : b.key\n\n" + kColumns +
                  " 13  Print     Alt       Oper      0  0                           Oper      0  0  Quit                    \n"
                  " 37  Tab       Ctrl      Edit      0  0  ThisEditNameRunsPastItsThirtyByteField Edit      0  0  BackTab"
                  "                 \n",
              0);
}

}  // namespace
