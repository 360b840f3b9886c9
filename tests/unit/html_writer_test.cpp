// The escaping of texts from files in the HTML pages: every byte value
// lands in the page as a character that cannot start or end markup.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "named_cases.h"
#include "output/html_writer.h"

namespace {

std::string Escaped(const std::string& bytes) {
    std::FILE* file = std::tmpfile();
    HtmlWriter html(file);
    html.Text(bytes.data(), bytes.size());
    std::string out(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    EXPECT_EQ(std::fread(out.data(), 1, out.size(), file), out.size());
    std::fclose(file);
    return out;
}

struct Escape : NamedCase {
    std::string bytes;
    std::string page;
};

class HtmlEscapes : public testing::TestWithParam<Escape> {};

TEST_P(HtmlEscapes, EveryByteThatMeansSomething) { EXPECT_EQ(Escaped(GetParam().bytes), GetParam().page); }

INSTANTIATE_TEST_SUITE_P(
    HtmlWriter, HtmlEscapes,
    testing::Values(
        Escape{"plain text", "plain text 0-9 ~", "plain text 0-9 ~"},
        Escape{"markup and quotes", "<b>&amp;\"'", "&lt;b&gt;&amp;amp;&quot;&#39;"},
        Escape{"control pictures", std::string("\x00\x01\x1b\x1f", 4), "\u2400\u2401\u241b\u241f"},
        Escape{"delete", "\x7f", "\u2421"},
        Escape{"C1 controls made visible", "\x80\x9f", "\\x80\\x9F"},
        Escape{"ISO-8859-1 as UTF-8", "\xa0\xe9\xff", "\u00a0\u00e9\u00ff"},
        Escape{"line end and tab", "a\nb\tc", "a\u240ab\u2409c"}),
    CaseName());

}  // namespace
