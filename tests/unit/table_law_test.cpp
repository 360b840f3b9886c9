// The law that ties the table to the two-file comparison: over many
// generated pairs, `--table --diff` of two files has a row exactly where
// the comparison of the same two files prints one, in the same order. Both
// run in-process through RunTool and are read as JSON.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Bytes that are seen (settings of every kind) and bytes that look alike
// (a Char NUL and a Char blank, flag bits 5 and 7, text bytes past a NUL).
Bytes RandomProfile(std::mt19937& random) {
    SessionBuilder profile = FullSessionProfile();
    const std::vector<SessionField>& fields = SessionFields();
    for (int change = random() % 4; change > 0; --change) {
        const SessionField& field = fields[random() % fields.size()];
        std::size_t offset = static_cast<std::size_t>(field.offset) + random() % 3;
        profile.Image().U8(offset, static_cast<std::uint8_t>(random() % 3 == 0 ? 0 : random()));
    }
    return profile.Build();
}

Bytes RandomKeyTable(std::mt19937& random, KeyVersion version) {
    const Cell cells[] = {Action(2), Action(2).WithI(), Edit(1).WithR(), Char(0), Char(' '), Char('a'),
                          Macro(0), Macro(1), Oper(5).WithBits(0xA0), OfType(9, 3), OfType(15, 1)};
    KeyTableBuilder table(version);
    for (int change = random() % 6; change > 0; --change) {
        table.Bind(static_cast<int>(random() % 116), static_cast<Shift>(random() % 4), cells[random() % std::size(cells)]);
    }
    const std::vector<std::string> names[] = {{"logon", "logoff"}, {"logon", "logoff "}, {"logon"}, {}};
    return table.Macros(names[random() % std::size(names)]).Build();
}

struct Family {
    const char* name;
    const char* extension;
    const char* comparedRows;  // the comparison document's array of rows
    std::function<Bytes(std::mt19937&)> make;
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
        SCOPED_TRACE("pair " + std::to_string(pair));
        WriteFile(first, family.make(random));
        WriteFile(second, family.make(random));
        nlohmann::json compared = nlohmann::json::parse(RunJson({"--json", first, second}));
        nlohmann::json table = nlohmann::json::parse(RunJson({"--json", "--table", "--diff", first, second}));
        std::vector<nlohmann::json> comparedRows, tableRows;
        for (const nlohmann::json& row : compared[family.comparedRows]) comparedRows.push_back(Named(row));
        for (const nlohmann::json& row : table["rows"]) tableRows.push_back(Named(row));
        ASSERT_EQ(tableRows, comparedRows);
        EXPECT_EQ(table["identical"], compared["identical"]);
        differing += comparedRows.empty() ? 0 : 1;
    }
    // Both kinds of pairs are there: alike and differing.
    EXPECT_GT(differing, 10);
    EXPECT_LT(differing, 150);
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TableDiffLaw,
    testing::Values(Family{"sessions", "ses", "differences", RandomProfile},
                    Family{"keys_v126", "key", "differences",
                           [](std::mt19937& random) { return RandomKeyTable(random, KeyVersion::V1_26); }},
                    Family{"keys_v100", "key", "differences",
                           [](std::mt19937& random) { return RandomKeyTable(random, KeyVersion::V1_00); }}),
    [](const testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

}  // namespace
