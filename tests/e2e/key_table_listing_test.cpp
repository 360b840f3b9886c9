// The key table listing: the function list first, the heading, the version
// rule, then every key of the version in its four shift states.
#include <gtest/gtest.h>

#include <string>

#include "key_table_samples.h"
#include "named_cases.h"
#include "tool_runner.h"

namespace {

std::string UnknownVersion(const std::string& name) {
    return kNoKeyList + "\nFormat of KEY file " + name + "\n\nError, Keyfile version not known for " + name;
}

std::string Renamed(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(KeyTableListing, WholeTableWithTheBuiltInFunctionList) {
    Sandbox sandbox;
    sandbox.Write("office.key", OfficeKeyTable(KeyVersion::V1_26).Build());
    ExpectRun(sandbox.Run({"office.key"}), Golden("keys/office_v126.txt"), 0);
    // V1.01 has the same 119 keys and the same place for the macro names.
    sandbox.Write("office.key", OfficeKeyTable(KeyVersion::V1_01).Build());
    ExpectRun(sandbox.Run({"office.key"}), Golden("keys/office_v126.txt"), 0);
}

TEST(KeyTableListing, V100TableWithALoadedFunctionList) {
    Sandbox sandbox;
    sandbox.WriteKeyList(SmallKeyList());
    sandbox.Write("small.key", SmallV100KeyTable().Build());
    ExpectRun(sandbox.Run({"small.key"}), Golden("keys/small_v100.txt"), 0);
}

// Every entry of the built-in function list in turn, four to a key from
// key 0 Normal on: Action 0 to 49 (keys 0 to 12), Edit 0 to 65 (to key 29),
// Oper 0 to 63 (to key 44). The golden spells out all 180 names.
TEST(KeyTableListing, EveryBuiltInFunctionByName) {
    KeyTableBuilder table;
    int cell = 0;
    auto next = [&](Cell binding) {
        table.Bind(cell / 4, static_cast<Shift>(cell % 4), binding);
        ++cell;
    };
    for (int entry = 0; entry < 50; ++entry) next(Action(static_cast<std::uint8_t>(entry)));
    for (int entry = 0; entry < 66; ++entry) next(Edit(static_cast<std::uint8_t>(entry)));
    for (int entry = 0; entry < 64; ++entry) next(Oper(static_cast<std::uint8_t>(entry)));
    Sandbox sandbox;
    sandbox.Write("builtin.key", table.Build());
    ExpectRun(sandbox.Run({"builtin.key"}), Golden("keys/builtin_functions.txt"), 0);
}

TEST(KeyTableListing, AnyLetterCaseOfTheExtensionIsAKeyTable) {
    Sandbox sandbox;
    for (const std::string name : {"x.key", "x.Key", "x.KEY"}) {
        sandbox.Write(name, OfficeKeyTable().Build());
        ExpectRun(sandbox.Run({name}), Renamed(Golden("keys/office_v126.txt"), "office.key", name), 0);
    }
}

struct FileCase : NamedCase {
    Bytes file;
};

class UnknownKeyTableVersion : public testing::TestWithParam<FileCase> {};

TEST_P(UnknownKeyTableVersion, EndsAfterTheHeadingWithStatus8) {
    Sandbox sandbox;
    sandbox.Write("bad.key", GetParam().file);
    ExpectRun(sandbox.Run({"bad.key"}), UnknownVersion("bad.key"), 8);
}

INSTANTIATE_TEST_SUITE_P(
    KeyTableListing, UnknownKeyTableVersion,
    testing::Values(FileCase{{"letter case"}, KeyTableBuilder().VersionText("Tarnu keytable V1.26").Build()},
                    FileCase{{"unknown number"}, KeyTableBuilder().VersionText("Tarnu Keytable V1.02").Build()},
                    FileCase{{"terminator in the text"}, KeyTableBuilder().VersionText("Tarnu Keytable V1.2").Build()},
                    FileCase{{"another kind of file"}, KeyTableBuilder().VersionText("Tarnu Session V1.26 ").Build()},
                    FileCase{{"cut inside the version"}, Bytes{'T', 'a', 'r', 'n', 'u'}},
                    FileCase{{"empty file"}, Bytes{}}),
    CaseName());

// The function list is loaded before the key table is looked at: an
// invalid key.lst is all the run prints, whatever follows.
class InvalidKeyList : public testing::TestWithParam<FileCase> {};

TEST_P(InvalidKeyList, IsRefusedBeforeAnythingElse) {
    Sandbox sandbox;
    sandbox.Write("good.key", OfficeKeyTable().Build());
    sandbox.Write("bad.key", Bytes{});
    sandbox.WriteKeyList(GetParam().file);
    ExpectRun(sandbox.Run({"good.key"}), "Invalid KEY.LST key table\n", 8);
    ExpectRun(sandbox.Run({"bad.key"}), "Invalid KEY.LST key table\n", 8);
    ExpectRun(sandbox.Run({"good.key", "good.key"}), "Invalid KEY.LST key table\n", 8);
    ExpectRun(sandbox.Run({"bad.key", "good.key"}), "Invalid KEY.LST key table\n", 8);
}

INSTANTIATE_TEST_SUITE_P(
    KeyTableReports, InvalidKeyList,
    testing::Values(FileCase{{"NUL in place of the blank at byte 19"},
                             KeyListBuilder().Magic("Tarnu Keylist V1.00").Build()},
                    FileCase{{"another version"}, KeyListBuilder().Magic("Tarnu Keylist V1.01     ").Build()},
                    FileCase{{"letter case"}, KeyListBuilder().Magic("TARNU KEYLIST V1.00     ").Build()},
                    FileCase{{"cut inside the magic"}, Bytes{'T', 'a', 'r', 'n', 'u'}},
                    FileCase{{"empty file"}, Bytes{}}),
    CaseName());

}  // namespace
