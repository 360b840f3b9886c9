// The visible form of texts and names, and the UTF-8 sequences a name may
// hold: every byte that could fake a line or drive a terminal is shown, and
// the form reads back one way only.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "named_cases.h"
#include "output/visible_text.h"

namespace {

// Gives the form that AppendVisibleText appends to an empty string.
std::string Visible(const std::string& bytes) {
    std::string shown;
    AppendVisibleText(shown, bytes.data(), bytes.size());
    return shown;
}

struct Shown : NamedCase {
    std::string bytes;
    std::string shown;
};

class VisibleForm : public testing::TestWithParam<Shown> {};

TEST_P(VisibleForm, ShowsControlBytesAndBackslashes) {
    const Shown& c = GetParam();
    EXPECT_EQ(Visible(c.bytes), c.shown);
    // IsVisibleText is expected to hold exactly when the form equals the input, so that any text
    // needing an escape is reported as not visible.
    EXPECT_EQ(IsVisibleText(c.bytes.data(), c.bytes.size()), c.bytes == c.shown);
}

// A backslash is doubled only before a letter or backslash that would otherwise read as an escape.
// For example, "C:\Tarnu" stays as it is, but in "C:\new" the backslash before n becomes two.
// Bytes 0x80 to 0x9F are escaped, while 0xA0 and above stay.
INSTANTIATE_TEST_SUITE_P(
    VisibleText, VisibleForm,
    testing::Values(
        Shown{"printable bytes stay", "plain text 0-9 ~ \xA0\xE9\xFF", "plain text 0-9 ~ \xA0\xE9\xFF"},
        Shown{"line ends and a tab", "a\nb\rc\td", "a\\nb\\rc\\td"},
        Shown{"C0 controls", std::string("\x00\x01\x1B\x1F", 4), "\\x00\\x01\\x1B\\x1F"},
        Shown{"delete and C1 controls", "\x7F\x80\x9F", "\\x7F\\x80\\x9F"},
        Shown{"the four characters of the form itself", "\\x1B", "\\\\x1B"},
        Shown{"a path reads as itself", "C:\\Tarnu\\office.ses", "C:\\Tarnu\\office.ses"},
        Shown{"backslashes before an escape letter", "C:\\new\\\\x", "C:\\\\new\\\\\\\\x"},
        Shown{"a backslash at the end", "dir\\", "dir\\"},
        Shown{"a backslash before a line end", "a\\\n", "a\\\\\\n"},
        Shown{"nothing", "", ""}),
    CaseName());

// Reads the visible form back as the documentation says: \\, \n, \r, \t
// and \xHH are escapes; a backslash before anything else is itself.
std::string ReadBack(const std::string& shown) {
    std::string bytes;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // At the end of the text, next is '\0', which is not an escape letter, so a trailing
        // backslash is kept as itself.
        char next = i + 1 < shown.size() ? shown[i + 1] : '\0';
        if (shown[i] != '\\' || (next != '\\' && next != 'n' && next != 'r' && next != 't' && next != 'x')) {
            bytes += shown[i];
        } else if (next == 'x') {
            // Takes the two hex digits after \x. Adding 3 here and 1 more in the loop skips all
            // four characters, as in \x1B.
            bytes += static_cast<char>(std::stoi(shown.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            bytes += next == '\\' ? '\\' : next == 'n' ? '\n' : next == 'r' ? '\r' : '\t';
            ++i;
        }
    }
    return bytes;
}

// Every text reads back as it was: the form is never ambiguous.
TEST(VisibleText, ReadsBackOneWayOnly) {
    // Uses a fixed seed so that a failing text comes out the same on every run.
    std::mt19937 random(1);
    // The pieces are chosen so that random joins build backslashes next to n, t, x and 1B, which
    // are the texts most likely to read back two ways.
    const std::string pieces[] = {"\\", "n", "x", "1B", "\n", "\x1B", "\x7F", "\x85", "a", "\t", "\r", "t"};
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        // The count runs from 0 to 7 pieces, so the empty text is among the inputs.
        for (unsigned n = random() % 8; n > 0; --n) bytes += pieces[random() % std::size(pieces)];
        const std::string shown = Visible(bytes);
        ASSERT_EQ(ReadBack(shown), bytes) << testing::PrintToString(bytes) << " shown as " << shown;
        for (char c : shown) ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << shown;
    }
}

TEST(VisibleText, NamesKeepBackslashesAndUtf8) {
    EXPECT_EQ(VisibleName("dir\\caf\xC3\xA9.ses"), "dir\\caf\xC3\xA9.ses");
    // In a name, a line end is shown as \x0A rather than \n, and the backslash in dir\caf is kept
    // without doubling.
    EXPECT_EQ(VisibleName("a\nb\x1B\x7F.ses"), "a\\x0Ab\\x1B\\x7F.ses");
}

struct Sequence : NamedCase {
    std::string bytes;
    std::size_t length;
};

class Utf8Sequences : public testing::TestWithParam<Sequence> {};

TEST_P(Utf8Sequences, AcceptOnlyWellFormedUtf8) {
    const Sequence& c = GetParam();
    // The length of the one well-formed sequence at the start of the bytes, or 0 for an overlong
    // form, a surrogate, a value past U+10FFFF, a stray continuation byte or a sequence cut short.
    EXPECT_EQ(Utf8SequenceLength(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()), c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, Utf8Sequences,
    testing::Values(Sequence{"ASCII", "a", 1},
                    Sequence{"U+00E9", "\xC3\xA9", 2},
                    Sequence{"U+65E5", "\xE6\x97\xA5", 3},
                    Sequence{"U+1F600", "\xF0\x9F\x98\x80", 4},
                    Sequence{"U+10FFFF, the last", "\xF4\x8F\xBF\xBF", 4},
                    Sequence{"past U+10FFFF", "\xF4\x90\x80\x80", 0},
                    Sequence{"an overlong slash", "\xC0\xAF", 0},
                    Sequence{"an overlong slash in three bytes", "\xE0\x80\xAF", 0},
                    Sequence{"a surrogate", "\xED\xA0\x80", 0},
                    Sequence{"the byte FF", "\xFF", 0},
                    Sequence{"a continuation alone", "\x80", 0},
                    Sequence{"cut short after its first byte", "\xC3", 0},
                    Sequence{"cut short after two of three", "\xE6\x97", 0},
                    Sequence{"not followed by a continuation", "\xC3(", 0}),
    CaseName());

}  // namespace
