// The visible form of texts and names, and the UTF-8 sequences a name may
// hold: every byte that could fake a line or drive a terminal is shown, and
// the form reads back one way only.
#include <gtest/gtest.h>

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
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(Visible(c.bytes), c.shown);
        EXPECT_EQ(IsVisibleText(c.bytes.data(), c.bytes.size()), c.bytes == c.shown);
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
