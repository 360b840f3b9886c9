// The laws that tie the table to the two-file comparison: over many
// generated pairs, `--table --diff` of two files has a row exactly where
// the comparison of the same two files prints one, in the same order; over
// generated fleets, two files share a drift pattern exactly when the table
// of the two has no such row, and a value's count is the number of files
// that show it. All run in-process through RunTool and are read as JSON.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/entry.h"
#include "key_table_builder.h"
#include "session_builder.h"

namespace {

std::string RunJson(const std::vector<std::string>& words) {
    std::vector<const char*> argv = {"rareduzuver"};
    for (const std::string& word : words) argv.push_back(word.c_str());
    std::FILE* out = std::tmpfile();
    RunTool(static_cast<int>(argv.size()), argv.data(), out,
            FunctionListSource{FunctionListSource::Missing, nullptr, 0});
    std::string text(static_cast<std::size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    std::size_t got = std::fread(text.data(), 1, text.size(), out);
    text.resize(got);
    std::fclose(out);
    return text;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A row's name without its cells: what both documents say of it.
nlohmann::json Named(nlohmann::json row) {
    for (const char* member : {"cells", "texts", "bindings", "alike"}) row.erase(member);
    return row;
}

// The two files of a pair share the changes `base` draws; the second has
// a few more of its own, drawn from `extra`. The changes reach bytes that
// are seen (settings of every kind, bindings, macro names) and bytes that
// look alike (a Char NUL and a Char blank, flag bits 5 and 7, text bytes
// past a NUL, a trailing blank in a padded function column).
Bytes RandomProfile(std::mt19937 base, std::mt19937& extra, bool second) {
    SessionBuilder profile = FullSessionProfile();
    const std::vector<SessionField>& fields = SessionFields();
    auto change = [&](std::mt19937& random) {
        const SessionField& field = fields[random() % fields.size()];
        std::size_t offset = static_cast<std::size_t>(field.offset) + random() % 3;
        profile.Image().U8(offset, static_cast<std::uint8_t>(random() % 3 == 0 ? 0 : random()));
    };
    for (int count = base() % 4; count > 0; --count) change(base);
    for (int count = second ? extra() % 3 : 0; count > 0; --count) change(extra);
    return profile.Build();
}

Bytes RandomKeyTable(std::mt19937 base, std::mt19937& extra, bool second, KeyVersion version) {
    const Cell cells[] = {Action(2), Action(2).WithI(), Edit(1).WithR(), Char(0), Char(' '), Char('a'),
                          Macro(0), Macro(1), Oper(5).WithBits(0xA0), OfType(9, 3), OfType(15, 1)};
    const std::vector<std::string> names[] = {{"logon", "logoff"}, {"logon", "logoff "}, {"logon"}, {}};
    KeyTableBuilder table(version);
    // Few keys, so that the two files' changes meet.
    auto bind = [&](std::mt19937& random) {
        table.Bind(static_cast<int>(random() % 4) + 36, static_cast<Shift>(random() % 4),
                   cells[random() % std::size(cells)]);
    };
    for (int count = base() % 6; count > 0; --count) bind(base);
    std::size_t list = base() % std::size(names);
    if (second) {
        for (int count = extra() % 3; count > 0; --count) bind(extra);
        if (extra() % 3 == 0) list = extra() % std::size(names);
    }
    return table.Macros(names[list]).Build();
}

struct Family {
    const char* name;
    const char* extension;
    const char* comparedRows;  // the comparison document's array of rows
    std::function<Bytes(std::mt19937, std::mt19937&, bool)> make;
    friend void PrintTo(const Family& family, std::ostream* os) { *os << family.name; }
};

class TableDiffLaw : public testing::TestWithParam<Family> {};

TEST_P(TableDiffLaw, RowsAreExactlyTheComparisonsRows) {
    const Family& family = GetParam();
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("rareduzuver-law-" + std::string(family.name) + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string first = (folder / (std::string("a.") + family.extension)).string();
    const std::string second = (folder / (std::string("b.") + family.extension)).string();
    std::mt19937 random(12);
    int differing = 0;
    for (int pair = 0; pair < 150; ++pair) {
        std::mt19937 base(static_cast<std::uint32_t>(random()));
        WriteFile(first, family.make(base, random, false));
        WriteFile(second, family.make(base, random, true));
        nlohmann::json compared = nlohmann::json::parse(RunJson({"--json", first, second}));
        nlohmann::json table = nlohmann::json::parse(RunJson({"--json", "--table", "--diff", first, second}));
        std::vector<nlohmann::json> comparedRows, tableRows;
        for (const nlohmann::json& row : compared[family.comparedRows]) comparedRows.push_back(Named(row));
        for (const nlohmann::json& row : table["rows"]) tableRows.push_back(Named(row));
        ASSERT_EQ(tableRows, comparedRows) << "pair " << pair;
        EXPECT_EQ(table["identical"], compared["identical"]) << "pair " << pair;
        differing += comparedRows.empty() ? 0 : 1;
    }
    // Both kinds of pairs are there: alike and differing.
    EXPECT_GT(differing, 10);
    EXPECT_LT(differing, 150);
    std::filesystem::remove_all(folder);
}

class PatternLaw : public testing::TestWithParam<Family> {};

// Fleets of eight files drawn from one base, so that many of them agree.
TEST_P(PatternLaw, FilesSharePatternsExactlyWhenTheirTableShowsNoDifference) {
    const Family& family = GetParam();
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("rareduzuver-patterns-" + std::string(family.name) + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::mt19937 random(29);
    int shared = 0;
    for (int fleet = 0; fleet < 12; ++fleet) {
        std::mt19937 base(static_cast<std::uint32_t>(random()));
        std::vector<std::string> names;
        for (int file = 0; file < 8; ++file) {
            names.push_back((folder / ("f" + std::to_string(file) + "." + family.extension)).string());
            std::mt19937 again = base;
            WriteFile(names.back(), family.make(again, random, file > 0 && random() % 2 == 0));
        }
        std::vector<std::string> arguments = {"--json", "--patterns"};
        arguments.insert(arguments.end(), names.begin(), names.end());
        const nlohmann::json patterns = nlohmann::json::parse(RunJson(arguments));
        std::map<std::string, int> patternOf;
        int files = 0;
        for (const nlohmann::json& pattern : patterns["patterns"]) {
            for (const nlohmann::json& name : pattern["files"]) patternOf[name] = pattern["pattern"];
            files += pattern["fileCount"].get<int>();
        }
        ASSERT_EQ(files, 8) << "fleet " << fleet;
        ASSERT_EQ(patternOf.size(), 8u) << "fleet " << fleet;
        for (std::size_t a = 0; a < names.size(); ++a) {
            for (std::size_t b = a + 1; b < names.size(); ++b) {
                const nlohmann::json table =
                    nlohmann::json::parse(RunJson({"--json", "--table", "--diff", names[a], names[b]}));
                const bool same = patternOf[names[a]] == patternOf[names[b]];
                EXPECT_EQ(same, table["rows"].empty()) << "fleet " << fleet << ": " << names[a] << ", " << names[b];
                shared += same ? 1 : 0;
            }
        }
        arguments[1] = "--counts";
        const nlohmann::json counts = nlohmann::json::parse(RunJson(arguments));
        for (const nlohmann::json& row : counts["rows"]) {
            int holding = 0;
            for (const nlohmann::json& value : row["values"]) holding += value["files"].get<int>();
            EXPECT_EQ(holding, 8) << "fleet " << fleet << ": " << row.dump();
        }
    }
    // Files that share a pattern, and files that do not, are both there.
    EXPECT_GT(shared, 12);
    EXPECT_LT(shared, 12 * 28);
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Fleets, PatternLaw,
    testing::Values(Family{"sessions", "ses", "differences", RandomProfile},
                    Family{"keys_v126", "key", "differences",
                           [](std::mt19937 base, std::mt19937& extra, bool second) {
                               return RandomKeyTable(base, extra, second, KeyVersion::V1_26);
                           }}),
    [](const testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Pairs, TableDiffLaw,
    testing::Values(Family{"sessions", "ses", "differences", RandomProfile},
                    Family{"keys_v126", "key", "differences",
                           [](std::mt19937 base, std::mt19937& extra, bool second) {
                               return RandomKeyTable(base, extra, second, KeyVersion::V1_26);
                           }},
                    Family{"keys_v100", "key", "differences",
                           [](std::mt19937 base, std::mt19937& extra, bool second) {
                               return RandomKeyTable(base, extra, second, KeyVersion::V1_00);
                           }}),
    [](const testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

}  // namespace
