// Paths, not names, are long: after options a file deep in folders is read
// and changed whatever the length of its path, up to what the system takes,
// and a name longer than its file system allows is refused by the system's
// word; the plain command line keeps its own limit and message.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "edited_files.h"
#include "named_cases.h"
#include "tool_runner.h"

namespace {

// Twenty folders of sixteen bytes each: a path of 346 bytes to a.ses and
// b.ses, every part of it short.
std::string DeepFolder() {
    std::string folder;
    for (int i = 0; i < 20; ++i) {
        if (i > 0) folder += '/';
        folder += "folder-number-";
        folder += static_cast<char>('a' + i);
        folder += 'x';
    }
    return folder;
}

struct DeepRun : NamedCase {
    std::vector<std::string> arguments;  // "A" and "B" stand for the deep paths
    int status;
};

class ADeepPath : public testing::TestWithParam<DeepRun> {};

// The run on the deep paths prints what the same run prints on files of
// short paths, with the names in it.
TEST_P(ADeepPath, IsReadLikeAShortOneAfterOptions) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "Windows paths past 260 characters are the Windows issue's";
    const DeepRun& c = GetParam();
    Sandbox sandbox;
    const std::string deep = DeepFolder();
    for (const char* name : {"a.ses", "b.ses"}) {
        sandbox.Write(deep + "/" + name, ProfileWithPort(name[0] == 'a' ? 23 : 24));
        sandbox.Write(std::string("s/") + name, ProfileWithPort(name[0] == 'a' ? 23 : 24));
    }
    std::vector<std::string> longLine, shortLine;
    for (const std::string& word : c.arguments) {
        longLine.push_back(word == "A" ? deep + "/a.ses" : word == "B" ? deep + "/b.ses" : word);
        shortLine.push_back(word == "A" ? "s/a.ses" : word == "B" ? "s/b.ses" : word);
    }
    ASSERT_GT(longLine.back().size(), 300u);
    const ToolRun expected = sandbox.Run(shortLine);
    ASSERT_EQ(expected.status, c.status) << expected.out;
    std::string out = expected.out;
    for (const char* name : {"a.ses", "b.ses"}) {
        const std::string shortPath = std::string("s/") + name;
        for (std::size_t at = 0; (at = out.find(shortPath, at)) != std::string::npos; at += deep.size() + 6) {
            out.replace(at, shortPath.size(), deep + "/" + name);
        }
    }
    ExpectRun(sandbox.Run(longLine), out, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ADeepPath,
    testing::Values(DeepRun{"a listing", {"--", "A"}, 0}, DeepRun{"a comparison", {"--exit-code", "A", "B"}, 1},
                    DeepRun{"a value", {"--get", "Last Used Port", "A"}, 0},
                    DeepRun{"a change", {"--set", "Last Used Port", "1", "A"}, 0},
                    DeepRun{"a check", {"--check", "A"}, 0}, DeepRun{"a table", {"--table", "A", "B"}, 0}),
    CaseName());

struct TooLong : NamedCase {
    std::vector<std::string> arguments;
    std::string refused;  // the name the refusal gives
};

class APathTooLong : public testing::TestWithParam<TooLong> {};

// A part longer than the file system's 255 bytes, or a whole path past the
// system's 4095: refused with the system's code, status 8.
TEST_P(APathTooLong, IsRefusedByTheSystemsWord) {
    if (TestingWindowsBuild()) GTEST_SKIP() << "Windows paths past 260 characters are the Windows issue's";
    Sandbox sandbox;
    ExpectRun(sandbox.Run(GetParam().arguments),
              "Error opening file " + GetParam().refused + "\nrc=" + std::to_string(ENAMETOOLONG) + " msg=" +
                  std::strerror(ENAMETOOLONG) + "\n",
              8);
}

std::vector<TooLong> TooLongCases() {
    const std::string longPart = std::string(256, 'p') + "/a.ses";
    std::string longPath;
    while (longPath.size() < 4100) longPath += "folder-number-x/";
    longPath += "a.ses";
    const std::string deep = DeepFolder() + "/a.ses";
    return {
        {"a part of 256 bytes", {"--", longPart}, longPart},
        {"a path of 4101 bytes", {"--get", "Last Used Port", longPath}, longPath},
        // The plain command line's own limit: 255 bytes, however short the parts.
        {"a deep path without options", {deep}, deep},
    };
}

INSTANTIATE_TEST_SUITE_P(Paths, APathTooLong, testing::ValuesIn(TooLongCases()), CaseName());

}  // namespace
