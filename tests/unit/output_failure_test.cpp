// A report that cannot be written out is a failure: the run ends with
// status 8, whatever the report found, when its output stream fails (a full
// disk, /dev/full).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/entry.h"

namespace {

struct Case {
    const char* why;
    std::vector<std::string> arguments;  // after the program name
};

TEST(OutputFailure, EndsTheRunWithStatus8) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rareduzuver_output_failure";
    std::filesystem::create_directories(folder);
    const std::string profile = (folder / "a.ses").string();
    {
        std::ofstream file(profile, std::ios::binary);
        file << "Tarnu Session V1.26 ";
    }
    for (const Case& c : {Case{"listing", {profile}}, Case{"comparison", {profile, profile}},
                          Case{"JSON", {"--json", profile}}, Case{"usage", {}}, Case{"help", {"--help"}},
                          Case{"an error keeps its status", {"none.ses"}}}) {
        SCOPED_TRACE(c.why);
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        std::vector<const char*> argv = {"rareduzuver"};
        for (const std::string& argument : c.arguments) argv.push_back(argument.c_str());
        EXPECT_EQ(RunTool(static_cast<int>(argv.size()), argv.data(), full, {FunctionListSource::Missing}), 8);
        std::fclose(full);
        // The same run on a stream that takes the output succeeds.
        std::FILE* sink = std::tmpfile();
        const int status = RunTool(static_cast<int>(argv.size()), argv.data(), sink, {FunctionListSource::Missing});
        EXPECT_EQ(status, c.arguments.size() == 1 && c.arguments[0] == "none.ses" ? 8 : 0);
        std::fclose(sink);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
