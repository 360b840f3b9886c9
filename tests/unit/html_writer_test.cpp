// The escaping of texts from files in the HTML pages: every byte value
// lands in the page as a character that cannot start or end markup.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

TEST(HtmlWriter, EscapesEveryByteThatMeansSomething) {
    struct Case {
        std::string bytes;
        std::string page;
    };
    const Case cases[] = {
        {"plain text 0-9 ~", "plain text 0-9 ~"},
        {"<b>&amp;\"'", "&lt;b&gt;&amp;amp;&quot;&#39;"},
        {std::string("\x00\x01\x1b\x1f", 4), "\u2400\u2401\u241b\u241f"},  // control pictures
        {"\x7f", "\u2421"},
        {"\x80\x9f", "\\x80\\x9F"},                                         // C1 controls, made visible
        {"\xa0\xe9\xff", "\u00a0\u00e9\u00ff"},                             // ISO-8859-1 as UTF-8
        {"a\nb\tc", "a\u240ab\u2409c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(Escaped(c.bytes), c.page);
    }
}

}  // namespace
