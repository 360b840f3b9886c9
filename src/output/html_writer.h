// The writer of the tool's HTML pages: one self-contained document (its
// style inline, no script, nothing fetched), the tool's own markup written
// as it stands, and every text from a file escaped on its way out.
// Written by hand rather than through a template or DOM library: a page is
// a few hundred elements, and the tool is one small static executable.
#pragma once

#include <cstddef>
#include <cstdio>

#include "image/file_image.h"

class HtmlWriter {
public:
    explicit HtmlWriter(std::FILE* out) : out_(out) {}

    std::FILE* Out() const { return out_; }

    // The doctype, the head (the title, `title` then `name` escaped, and
    // the shared style followed by `style`) and the opening of the body.
    void BeginPage(const char* title, const char* name, const char* style);
    // Closes the body and the document, with a line end.
    void EndPage();

    // The tool's own markup, written as it stands.
    void Markup(const char* markup) { std::fputs(markup, out_); }

    // Bytes from a file or a constant text, in an element or an attribute
    // value: each byte is the character of the same number (ISO-8859-1),
    // written as UTF-8; < > & and both quotes become character references;
    // control characters (0x00-0x1F, 0x7F) become their visible pictures
    // (U+2400-U+241F, U+2421), and bytes 0x80-0x9F the text "\x80" to "\x9F".
    void Text(const char* data, std::size_t length);
    void Text(TextView text) { Text(text.data, static_cast<std::size_t>(text.length)); }
    void Text(const char* text);
    // A text followed by more bytes (a macro name and ".mac").
    void Text(TextView text, const char* suffix) {
        Text(text);
        Text(suffix);
    }

private:
    std::FILE* out_;
};
