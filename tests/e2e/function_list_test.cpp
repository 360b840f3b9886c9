// --function-list FILE: a run with options reads the function list from
// FILE instead of the emulator's installed key.lst, on a PC where the
// emulator is not installed or where another list is wanted. A list named
// so is never replaced by the built-in one: one that cannot be opened or
// is no function list refuses the run. A plain command line keeps the
// installed list and its notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_list_builder.h"
#include "key_table_builder.h"
#include "named_cases.h"
#include "tool_runner.h"

namespace {

// x.key binds F1 to Action 1 and Shift-F1 to Oper 0: names the built-in
// list gives otherwise.
void WriteKeys(const Sandbox& sandbox) {
    sandbox.Write("x.key", KeyTableBuilder().Bind(1, Shift::Normal, Action(1)).Bind(1, Shift::Shift, Oper(0)).Build());
    sandbox.Write("ours.lst", KeyListBuilder().Action({"Attn", "OurClear"}).Edit({"Left"}).Oper({"OurPrint"}).Build());
    sandbox.Write("broken.lst", KeyListBuilder().Magic("Tarnu Keylist V9.99").Build());
}

struct ListCase : NamedCase {
    std::vector<std::string> arguments;
    std::string out;
    int status;
};

class NamedFunctionList : public testing::TestWithParam<ListCase> {};

TEST_P(NamedFunctionList, TakesThePlaceOfTheInstalledOne) {
    Sandbox sandbox;
    WriteKeys(sandbox);
    // An installed list that would name the bindings otherwise.
    sandbox.WriteKeyList(KeyListBuilder().Action({"Attn", "Installed"}).Edit({"Left"}).Oper({"Installed"}).Build());
    ExpectRun(sandbox.Run(GetParam().arguments), GetParam().out, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    FunctionList, NamedFunctionList,
    testing::Values(
        ListCase{"a value", {"--function-list", "ours.lst", "--get", "F1:Normal", "--get", "F1:Shift", "x.key"},
                 "file   F1:Normal            F1:Shift\n"
                 "-----  -------------------  -----------------\n"
                 "x.key  Action 0 0 OurClear  Oper 0 0 OurPrint\n",
                 0},
        ListCase{"a change by a name of the list",
                 {"--function-list", "ours.lst", "--dry-run", "--set", "F1:Normal", "Action Attn", "x.key"},
                 "\nComparing KEY files x.key.bak : x.key\n\n"
                 "Num  Key Name  Shift     Type      I  R  Function                 Type      I  R  Function\n"
                 "---  --------  --------  --------  -  -  -----------------------  --------  -  -  "
                 "------------------------\n\n"
                 "  1  F1        Normal    Action    0  0  OurClear                 Action    0  0  Attn"
                 "                    \n\n"
                 "Dry run: no file was written.\n",
                 0},
        ListCase{"a list that is no function list", {"--function-list", "broken.lst", "--get", "F1:Normal", "x.key"},
                 "Invalid KEY.LST key table\n", 8}),
    CaseName());

// A list named that cannot be opened refuses the run with its own name;
// the built-in list does not step in.
TEST(NamedFunctionList, ThatCannotBeOpenedRefusesTheRun) {
    Sandbox sandbox;
    WriteKeys(sandbox);
    ExpectOpenError(sandbox.Run({"--function-list", "none.lst", "--get", "F1:Normal", "x.key"}), "", "none.lst", 2, 2);
}

// Without the option, the installed list or its notice, as always.
TEST(NamedFunctionList, PlainCommandLineKeepsTheInstalledListsNotice) {
    Sandbox sandbox;
    WriteKeys(sandbox);
    const ToolRun run = sandbox.Run({"--get", "F1:Normal", "x.key"});
    ExpectRun(run, kNoKeyList + "x.key: Action 0 0 Clear\n", 0);
}

}  // namespace
