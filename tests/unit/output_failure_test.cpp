// A report that cannot be written out is a failure: the run ends with
// status 8, whatever the report found, when its output stream fails (a full
// disk, /dev/full).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/entry.h"
#include "named_cases.h"

namespace {

struct Run : NamedCase {
    std::vector<std::string> arguments;  // after the program name; PROFILE stands for a session profile
    int status;                          // of the same run on a stream that takes the output
};

class OutputFailure : public testing::TestWithParam<Run> {};

TEST_P(OutputFailure, EndsTheRunWithStatus8) {
    // A folder of this process and case: the cases run side by side.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("rareduzuver_output_failure_" + std::to_string(getpid()) + "_" +
                                          CaseIdentifier(GetParam().why));
    std::filesystem::create_directories(folder);
    const std::string profile = (folder / "a.ses").string();
    {
        std::ofstream file(profile, std::ios::binary);
        file << "Tarnu Session V1.26 ";
    }
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments) arguments.push_back(argument == "PROFILE" ? profile : argument);
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::vector<const char*> argv = {"rareduzuver"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    EXPECT_EQ(RunTool(static_cast<int>(argv.size()), argv.data(), full, {FunctionListSource::Missing}), 8);
    std::fclose(full);
    // The same run on a stream that takes the output succeeds.
    std::FILE* sink = std::tmpfile();
    EXPECT_EQ(RunTool(static_cast<int>(argv.size()), argv.data(), sink, {FunctionListSource::Missing}),
              GetParam().status);
    std::fclose(sink);
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, OutputFailure,
    testing::Values(Run{"listing", {"PROFILE"}, 0}, Run{"comparison", {"PROFILE", "PROFILE"}, 0},
                    Run{"JSON", {"--json", "PROFILE"}, 0}, Run{"usage", {}, 0}, Run{"help", {"--help"}, 0},
                    Run{"an error keeps its status", {"none.ses"}, 8}),
    CaseName());

}  // namespace
