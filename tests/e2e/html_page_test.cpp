// The HTML pages of --html: whole pages compared with golden files in
// tests/golden/html (the Windows executable must write the very same page),
// and the runs --html refuses. A golden page names the parts of its
// stylesheet, one "/* NAME.css */" line each, and each part is kept once
// beside the pages. How the pages look in a browser is checked by
// tests/browser. RAREDUZUVER_WRITE_GOLDEN=1 rewrites the golden pages from
// the tool's output; look at them in a browser before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "key_list_builder.h"
#include "key_table_samples.h"
#include "named_cases.h"
#include "panel_builder.h"
#include "session_builder.h"
#include "tool_runner.h"

namespace {

// The parts the pages' stylesheets are made of, in tests/golden/html.
constexpr const char* kStyleParts[] = {"common.css", "keys.css", "panels.css"};

std::string StyleMark(const std::string& part) { return "/* " + part + " */\n"; }

// `page` with each part of a stylesheet put for its mark (`expand`), or
// each mark put for its part.
std::string WithStyleParts(std::string page, bool expand) {
    for (const char* part : kStyleParts) {
        const std::string text = Golden(std::string("html/") + part);
        const std::string from = expand ? StyleMark(part) : text;
        const std::string to = expand ? text : StyleMark(part);
        if (std::size_t at = page.find(from); at != std::string::npos) page.replace(at, from.size(), to);
    }
    return page;
}

void ExpectPage(const ToolRun& run, const std::string& golden, int status) {
    const char* write = std::getenv("RAREDUZUVER_WRITE_GOLDEN");
    if (write && std::string(write) == "1" && !TestingWindowsBuild()) {
        std::ofstream(std::string(RAREDUZUVER_GOLDEN_DIR) + "/" + golden, std::ios::binary)
            << WithStyleParts(run.out, false);
    }
    ExpectRun(run, WithStyleParts(Golden(golden), true), status);
}

// A function list whose names would break a page written without escaping.
Bytes MarkupKeyList() {
    return KeyListBuilder()
        .Action({"<b>Attention</b>", "Clear & \"Reset\"", "'Enter'"})
        .Edit({"Tab\x1b\x7f", "caf\xe9 \x85"})
        .Oper({"</div>", "&amp;"})
        .Build();
}

// Two V1.00 tables that differ in each way a comparison shows: a function,
// a flag alone, a macro's name behind the same number, a binding set where
// the other file has none.
KeyTableBuilder BeforeTable() {
    return KeyTableBuilder(KeyVersion::V1_00)
        .Bind(1, Shift::Normal, Action(1))
        .Bind(2, Shift::Normal, Action(2))
        .Bind(37, Shift::Normal, Edit(0))
        .Bind(38, Shift::Ctrl, Macro(0))
        .Bind(115, Shift::Alt, Char('<'))
        .Macros({"<logon>"});
}

KeyTableBuilder AfterTable() {
    return BeforeTable()
        .Bind(1, Shift::Normal, Oper(1))
        .Bind(2, Shift::Normal, Action(2).WithR())
        .Bind(16, Shift::Shift, Edit(1))
        .Macros({"logon&off"});
}



Bytes Keypad() {
    return PanelBuilder::Keypad()
        .Add({.x = 4, .y = 4, .width = 40, .normal = Action(2), .shift = Action(1), .alt = Macro(0)})
        .Add({.x = 48, .y = 4, .width = 40, .normal = Action(0)})
        .Separator({.x = 4, .y = 30, .width = 84})
        .Add({.x = 4, .y = 34, .width = 84, .normal = Char('&'), .ctrl = OfType(15), .alt = OfType(7, 3)})
        .Macros({"\"logon\""})
        .Build();
}

Bytes Toolbar() {
    return PanelBuilder::Toolbar()
        .Add({.x = 0, .width = 24, .normal = Action(2), .shift = Edit(1)})
        .Separator({.x = 26, .width = 8})
        .Add({.x = 36, .width = 48, .normal = Macro(0), .ctrl = Oper(40)})
        .Macros({"a_macro_name_too_long_for_its_button"})
        .Build();
}

TEST(HtmlPage, KeyTableDrawnAsAKeyboard) {
    Sandbox sandbox;
    sandbox.Write("office.key", OfficeKeyTable(KeyVersion::V1_26).Build());
    // No key.lst: no notice line before the page, the heading says so.
    ExpectPage(sandbox.Run({"--html", "office.key"}), "html/office_keys.html", 0);
}

TEST(HtmlPage, ComparisonMarksTheKeysThatDifferAndListsTheRows) {
    Sandbox sandbox;
    sandbox.WriteKeyList(MarkupKeyList());
    sandbox.Write("a.key", BeforeTable().Build());
    sandbox.Write("b.key", AfterTable().Build());
    ExpectPage(sandbox.Run({"--html", "a.key", "b.key"}), "html/compare_v100.html", 0);
    ExpectPage(sandbox.Run({"--html", "--exit-code", "a.key", "b.key"}), "html/compare_v100.html", 1);
    sandbox.Write("b.key", BeforeTable().Build());
    ToolRun same = sandbox.Run({"--html", "--exit-code", "a.key", "b.key"});
    EXPECT_EQ(same.status, 0);
    EXPECT_NE(same.out.find("<p class=\"identical\">Files are identical</p>"), std::string::npos);
}

TEST(HtmlPage, KeypadAndToolbarDrawnAsTheyAppear) {
    Sandbox sandbox;
    sandbox.WriteKeyList(MarkupKeyList());
    sandbox.Write("office.pad", Keypad());
    sandbox.Write("office.bar", Toolbar());
    ExpectPage(sandbox.Run({"--html", "office.pad"}), "html/keypad.html", 0);
    ExpectPage(sandbox.Run({"--html", "office.bar"}), "html/toolbar.html", 0);
}

struct HtmlRefusal : NamedCase {
    std::vector<std::string> arguments;
    std::string out;
};

class HtmlRefusals : public testing::TestWithParam<HtmlRefusal> {};

TEST_P(HtmlRefusals, AreTheTextMessages) {
    Sandbox sandbox;
    sandbox.Write("a.ses", SessionBuilder().Build());
    sandbox.Write("b.ses", SessionBuilder().Build());
    sandbox.Write("a.bar", Toolbar());
    sandbox.Write("pad.bar", Keypad());
    sandbox.Write("old.key", KeyTableBuilder().VersionText("Tarnu Keytable V1.25").Build());
    sandbox.Write("a.key", KeyTableBuilder(KeyVersion::V1_26).Build());
    sandbox.Write("v101.key", KeyTableBuilder(KeyVersion::V1_01).Build());
    ExpectRun(sandbox.Run(GetParam().arguments), GetParam().out, 8);
}

const std::string kNoPicture = "rareduzuver: --html draws key tables, toolbars and keypads, not session profiles\n";

INSTANTIATE_TEST_SUITE_P(
    HtmlPage, HtmlRefusals,
    testing::Values(
        HtmlRefusal{"a session profile", {"--html", "a.ses"}, kNoPicture},
        HtmlRefusal{"two session profiles", {"--html", "a.ses", "b.ses"}, kNoPicture},
        HtmlRefusal{"two toolbars", {"--html", "a.bar", "a.bar"}, "This function can only compare SES and KEY files\n"},
        HtmlRefusal{"an unknown key table version", {"--html", "old.key"},
                    "Error, Keyfile version not known for old.key\n"},
        HtmlRefusal{"a keypad named as a toolbar", {"--html", "pad.bar"}, "Error, Toolbar file version not known\n"},
        HtmlRefusal{"two key table versions", {"--html", "a.key", "v101.key"},
                    "Error, Keyfiles to compare are not at the same version\n"}),
    CaseName());

// The fleet page of key tables: the counts and patterns, and the tables
// side by side; a cell nobody bound and a key a V1.00 table lacks show as
// what they are; SOURCE_DATE_EPOCH stands for the time. The folder the run
// was made in is the sandbox's, put in the golden page as FOLDER.
TEST(HtmlPage, FleetPageOfKeyTables) {
    Sandbox sandbox;
    sandbox.Write("base.key", KeyTableBuilder().Bind(12, Shift::Shift, Action(29)).Bind(37, Shift::Normal, Edit(1))
                                  .Bind(67, Shift::Ctrl, Macro(0)).Macros({"logon"}).Build());
    sandbox.Write("print.key", KeyTableBuilder().Bind(12, Shift::Shift, Oper(17)).Bind(37, Shift::Normal, Edit(1))
                                   .Bind(67, Shift::Ctrl, Macro(0)).Macros({"logon"}).Build());
    sandbox.Write("old.key", KeyTableBuilder(KeyVersion::V1_00).Bind(12, Shift::Shift, Action(29))
                                 .Bind(67, Shift::Ctrl, Macro(0)).Macros({"logon"}).Build());
    sandbox.SetEnvironment("SOURCE_DATE_EPOCH", "1714564800");
    ToolRun run = sandbox.Run({"--table", "--diff", "--html", "base.key", "print.key", "old.key"});
    const std::string before = "Made by rareduzuver 1.0 in <b>";
    const std::size_t start = run.out.find(before);
    ASSERT_NE(start, std::string::npos) << run.out;
    const std::size_t end = run.out.find("</b>", start);
    run.out.replace(start + before.size(), end - start - before.size(), "FOLDER");
    ExpectPage(run, "html/fleet_keys.html", 0);
    // The same epoch, the same page.
    EXPECT_EQ(sandbox.Run({"--table", "--diff", "--html", "base.key", "print.key", "old.key"}).rawOut, run.rawOut);
}

TEST(HtmlPage, AnInvalidKeyListIsRefusedAsInTheText) {
    Sandbox sandbox;
    sandbox.Write("a.key", KeyTableBuilder(KeyVersion::V1_26).Build());
    sandbox.WriteKeyList(KeyListBuilder().Magic("Tarnu Keylist V0.99").Build());
    ExpectRun(sandbox.Run({"--html", "a.key"}), "Invalid KEY.LST key table\n", 8);
}

}  // namespace
