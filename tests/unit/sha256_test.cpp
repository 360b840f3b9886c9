// The SHA-256 that the sheets of a fleet carry per file: the test vectors
// of FIPS 180-2, given whole and in pieces of every awkward size, through
// the processor's SHA instructions (where this machine has them) and the
// portable code alike.
#include <gtest/gtest.h>

#include <string>

#include "image/sha256.h"
#include "named_cases.h"

namespace {

struct Vector : NamedCase {
    std::string message;
    const char* digest;
};

std::string TextOf(Sha256& sha) {
    char text[Sha256::kTextLength + 1];
    Sha256::Text(sha.Finish(), text);
    return text;
}

class Sha256Vectors : public testing::TestWithParam<std::tuple<Vector, bool>> {
protected:
    void SetUp() override { Sha256::UsePortableCode(std::get<1>(GetParam())); }
    void TearDown() override { Sha256::UsePortableCode(false); }
};

TEST_P(Sha256Vectors, GiveTheStandardDigestWholeAndInPieces) {
    const Vector& vector = std::get<0>(GetParam());
    const std::string expected = std::string("sha256:") + vector.digest;
    Sha256 sha;
    sha.Add(vector.message.data(), vector.message.size());
    EXPECT_EQ(TextOf(sha), expected);
    // Pieces that end inside a block, on its edge and past it, and empty ones.
    for (std::size_t piece : {1, 3, 55, 56, 63, 64, 65, 127, 1000}) {
        for (std::size_t at = 0; at < vector.message.size(); at += piece) {
            sha.Add(vector.message.data() + at, std::min(piece, vector.message.size() - at));
            sha.Add("", 0);
        }
        EXPECT_EQ(TextOf(sha), expected) << "in pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sha256, Sha256Vectors,
    testing::Combine(
        testing::Values(
            Vector{"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
            Vector{"the empty message", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
            Vector{"the 448 bit message", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
            Vector{"a million a", std::string(1000000, 'a'),
                   "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
            // One byte short of a block with its length, and a whole block.
            Vector{"55 bytes", std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
            Vector{"64 bytes", std::string(64, 'y'), "ffbf30ab94107b2c14d75cfb455ec94f200400ddc5ce304e0c21894090db055f"}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<Vector, bool>>& info) {
        return CaseIdentifier(std::get<0>(info.param).why) + (std::get<1>(info.param) ? "_portable" : "_fastest");
    });

}  // namespace
