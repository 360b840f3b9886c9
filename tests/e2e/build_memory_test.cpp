// --build under an address-space limit, as a desk with little memory runs
// it: a document of up to 16 MiB is read, a longer one is refused unread
// however long it is, and memory that runs out is a refusal like any
// other, never an abort or a word on standard error.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "edited_files.h"
#include "named_cases.h"
#include "session_builder.h"
#include "tool_runner.h"

namespace {

constexpr std::uint64_t kMiB = 1u << 20;

// While it lives, the tool runs through prlimit, which gives it at most
// `bytes` of address space; the test keeps its own.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::uint64_t bytes) {
        if (const char* tool = std::getenv("RAREDUZUVER_TOOL")) saved_ = tool;
        std::string command = "prlimit --as=" + std::to_string(bytes) + " --";
        for (const std::string& word : ToolWords()) command += " '" + word + "'";
        setenv("RAREDUZUVER_TOOL", command.c_str(), 1);
    }
    ~AddressSpaceLimit() {
        if (saved_) {
            setenv("RAREDUZUVER_TOOL", saved_->c_str(), 1);
        } else {
            unsetenv("RAREDUZUVER_TOOL");
        }
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    std::optional<std::string> saved_;
};

// What a document holds: the listing of a.ses with blanks before its last
// brace, or {"a": [0,0,...]}, the cheapest text for the most values, a
// tree of some 170 MB.
enum class Filler : std::uint8_t { Listing, Numbers };

// Writes `name`, `size` bytes long, a piece at a time: a child the test
// starts would count bytes the test holds as its own.
void WriteDocument(const Sandbox& sandbox, const std::string& name, Filler filler, std::uint64_t size) {
    std::string head = "{\"a\": [0";
    std::string piece = ",0";
    if (filler == Filler::Listing) {
        head = sandbox.Run({"--json", "a.ses"}).out;
        head.resize(head.rfind('}'));
        piece = " ";
    }
    std::string block;
    while (block.size() < kMiB) block += piece;
    std::ofstream out(Path(sandbox, name), std::ios::binary);
    out << head;
    const std::string tail = filler == Filler::Listing ? "}" : "]}";
    std::uint64_t left = size - head.size() - tail.size();
    for (; left >= block.size(); left -= block.size()) out << block;
    out << std::string(left, ' ') << tail;
}

struct Document : NamedCase {
    Filler filler;
    std::uint64_t size;
    std::uint64_t memory;  // the address space the run gets
    std::vector<std::string> options;
    std::string out;  // "" for the file built
    int status;
};

const std::string kRefused200 =
    "rareduzuver: in.json: a document of 200000000 bytes is longer than the 16 MiB (16777216 bytes) --build reads\n"
    "nothing was written\n";
const std::string kOutOfMemory = "rareduzuver: out of memory (the run stopped)\n";

class BuildMemory : public testing::TestWithParam<Document> {};

// The whole output and status; the file built, or nothing left behind:
// no FILE, no temporary, no --output.
TEST_P(BuildMemory, BuildsOrRefusesWithinItsMemory) {
    if (TestingSanitizedBuild()) GTEST_SKIP() << "the sanitizers need an address space far larger than the limits";
    if (TestingWindowsBuild()) GTEST_SKIP() << "an address-space limit does not reach the tool through Wine";
    const Document& test = GetParam();
    Sandbox sandbox;
    const Bytes profile = FullSessionProfile().Build();
    sandbox.Write("a.ses", profile);
    WriteDocument(sandbox, "in.json", test.filler, test.size);
    std::vector<std::string> arguments = test.options;
    for (const char* word : {"--build", "in.json", "out.ses"}) arguments.push_back(word);
    ToolRun run;
    {
        AddressSpaceLimit limit(test.memory);
        run = sandbox.Run(arguments);
    }
    if (test.out.empty()) {
        ExpectRun(run, "Wrote out.ses (" + std::to_string(profile.size()) + " bytes)\n", 0);
        EXPECT_EQ(ReadBack(sandbox, "out.ses"), profile);
        return;
    }
    ExpectRun(run, test.out, test.status);
    EXPECT_EQ(Names(sandbox), (std::vector<std::string>{"a.ses", "in.json"}));
}

INSTANTIATE_TEST_SUITE_P(
    Documents, BuildMemory,
    testing::Values(
        Document{{"a listing of 1 MB in 640 MiB"}, Filler::Listing, 1000000, 640 * kMiB, {}, "", 0},
        Document{{"a listing of 16 MiB in 640 MiB"}, Filler::Listing, 16 * kMiB, 640 * kMiB, {}, "", 0},
        Document{{"a listing of 200 MB in 640 MiB"}, Filler::Listing, 200000000, 640 * kMiB, {}, kRefused200, 8},
        Document{{"a listing of 300 MB in 768 MiB"}, Filler::Listing, 300000000, 768 * kMiB, {},
                 "rareduzuver: in.json: a document of 300000000 bytes is longer than the 16 MiB (16777216 bytes) "
                 "--build reads\nnothing was written\n",
                 8},
        // Refused by its length alone, so in little memory.
        Document{{"a listing of 200 MB in 16 MiB"}, Filler::Listing, 200000000, 16 * kMiB, {}, kRefused200, 8},
        Document{{"16 MiB of numbers in 600 MiB"}, Filler::Numbers, 16 * kMiB, 600 * kMiB, {},
                 "rareduzuver: in.json: its schema is not known (--build reads schema 1)\nnothing was written\n", 8},
        Document{{"16 MiB of numbers in 128 MiB"}, Filler::Numbers, 16 * kMiB, 128 * kMiB, {}, kOutOfMemory, 8},
        // The refusal shows on the screen and no output file is left.
        Document{{"16 MiB of numbers in 128 MiB with an output file"}, Filler::Numbers, 16 * kMiB, 128 * kMiB,
                 {"--output", "report.txt"}, kOutOfMemory, 8}),
    CaseName());

}  // namespace
