// The visible form of texts and names, and the UTF-8 sequences a name may
// hold: every byte that could fake a line or drive a terminal is shown, and
// the form reads back one way only.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "output/visible_text.h"

namespace {

std::string Visible(const std::string& bytes) {
    std::string shown;
    AppendVisibleText(shown, bytes.data(), bytes.size());
    return shown;
}

TEST(VisibleText, ShowsControlBytesAndBackslashes) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        {"plain text 0-9 ~ \xA0\xE9\xFF", "plain text 0-9 ~ \xA0\xE9\xFF"},  // printable bytes stay
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {std::string("\x00\x01\x1B\x1F", 4), "\\x00\\x01\\x1B\\x1F"},
        {"\x7F\x80\x9F", "\\x7F\\x80\\x9F"},
        {"\\x1B", "\\\\x1B"},  // the four characters of the form itself
        {"C:\\Tarnu\\office.ses", "C:\\Tarnu\\office.ses"},  // a path reads as itself
        {"C:\\new\\\\x", "C:\\\\new\\\\\\\\x"},
        {"dir\\", "dir\\"},                    // a backslash at the end
        {"a\\\n", "a\\\\\\n"},               // a backslash before a line end
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(Visible(c.bytes), c.shown);
        EXPECT_EQ(IsVisibleText(c.bytes.data(), c.bytes.size()), c.bytes == c.shown);
    }
}

// Reads the visible form back as the documentation says: \\, \n, \r, \t
// and \xHH are escapes; a backslash before anything else is itself.
std::string ReadBack(const std::string& shown) {
    std::string bytes;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        char next = i + 1 < shown.size() ? shown[i + 1] : '\0';
        if (shown[i] != '\\' || (next != '\\' && next != 'n' && next != 'r' && next != 't' && next != 'x')) {
            bytes += shown[i];
        } else if (next == 'x') {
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
    std::mt19937 random(1);
    const std::string pieces[] = {"\\", "n", "x", "1B", "\n", "\x1B", "\x7F", "\x85", "a", "\t", "\r", "t"};
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        for (unsigned n = random() % 8; n > 0; --n) bytes += pieces[random() % std::size(pieces)];
        const std::string shown = Visible(bytes);
        ASSERT_EQ(ReadBack(shown), bytes) << testing::PrintToString(bytes) << " shown as " << shown;
        for (char c : shown) ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << shown;
    }
}

TEST(VisibleText, NamesKeepBackslashesAndUtf8) {
    EXPECT_EQ(VisibleName("dir\\caf\xC3\xA9.ses"), "dir\\caf\xC3\xA9.ses");
    EXPECT_EQ(VisibleName("a\nb\x1B\x7F.ses"), "a\\x0Ab\\x1B\\x7F.ses");
}

TEST(Utf8, SequenceLengthsAcceptOnlyWellFormedUtf8) {
    struct Case {
        std::string bytes;
        std::size_t length;
    };
    const Case cases[] = {
        {"a", 1},
        {"\xC3\xA9", 2},                   // U+00E9
        {"\xE6\x97\xA5", 3},               // U+65E5
        {"\xF0\x9F\x98\x80", 4},           // U+1F600
        {"\xF4\x8F\xBF\xBF", 4},           // U+10FFFF, the last
        {"\xF4\x90\x80\x80", 0},           // past U+10FFFF
        {"\xC0\xAF", 0},                   // an overlong "/"
        {"\xE0\x80\xAF", 0},               // overlong again
        {"\xED\xA0\x80", 0},               // a surrogate
        {"\xFF", 0},
        {"\x80", 0},                       // a continuation alone
        {"\xC3", 0},                       // cut short
        {"\xE6\x97", 0},
        {"\xC3(", 0},                      // not followed by a continuation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(Utf8SequenceLength(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
                  c.length);
    }
}

}  // namespace
