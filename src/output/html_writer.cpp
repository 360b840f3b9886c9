/*
 * Writes one HTML page. BeginPage opens the document, the callers mix Markup (written as it
 * stands) with Text (escaped), and EndPage closes the document. Text writes runs of plain ASCII in
 * one piece and changes each other byte on its own.
 */
#include "output/html_writer.h"

#include <cstring>

namespace {

// What every page shares: the paper (one landscape sheet, A4 or Letter,
// colours printed as shown), the type and the heading.
constexpr char kSharedStyle[] =
    "@page{size:landscape;margin:8mm}\n"
    "*{box-sizing:border-box}\n"
    "html{-webkit-print-color-adjust:exact;print-color-adjust:exact}\n"
    "body{margin:0;padding:4mm;font-family:\"Arial Narrow\",\"DejaVu Sans Condensed\",\"Liberation Sans Narrow\","
    "sans-serif;font-stretch:condensed;color:#111;background:#fff}\n"
    "@media print{body{padding:0}}\n"
    "h1{font-size:13pt;margin:0 0 1mm 0}\n"
    "p.about{font-size:8pt;margin:0 0 3mm 0;color:#444}\n";

// The character reference of a byte that must not stand as itself.
const char* Reference(unsigned char c) {
    switch (c) {
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '&': return "&amp;";
        case '"': return "&quot;";
        // Both quote marks are escaped, so a text can stand inside an attribute value whichever
        // quote encloses it.
        case '\'': return "&#39;";
        default: return nullptr;
    }
}

}  // namespace

void HtmlWriter::BeginPage(const char* title, const char* name, const char* style) {
    std::fputs("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>", out_);
    Text(title);
    // The title and the name are joined with no separator between them.
    Text(name);
    std::fputs("</title>\n<style>\n", out_);
    std::fputs(kSharedStyle, out_);
    // The page's own style comes after the shared one, so by CSS order its rules win over a shared
    // rule of equal specificity.
    std::fputs(style, out_);
    std::fputs("</style>\n</head>\n<body>\n", out_);
}

void HtmlWriter::EndPage() { std::fputs("</body>\n</html>\n", out_); }

void HtmlWriter::Text(const char* data, std::size_t length) {
    std::size_t plain = 0;
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        const char* reference = Reference(c);
        bool control = c < 0x20 || c == 0x7F;
        // A plain ASCII byte stays in the pending run, which starts at `plain`.
        if (!reference && !control && c < 0x80) continue;
        std::fwrite(data + plain, 1, i - plain, out_);
        plain = i + 1;
        if (reference) {
            std::fputs(reference, out_);
        } else if (control) {
            // U+2400 + c, or U+2421 for DEL: E2 90 80+c / E2 90 A1.
            const char picture[3] = {'\xE2', '\x90', static_cast<char>(c == 0x7F ? 0xA1 : 0x80 + c)};
            std::fwrite(picture, 1, 3, out_);
        } else if (c < 0xA0) {
            // Example: 0x85 becomes the four characters \x85.
            std::fprintf(out_, "\\x%02X", c);
        } else {
            const char utf8[2] = {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
            std::fwrite(utf8, 1, 2, out_);
        }
    }
    // Writes the plain run left after the last changed byte, which may be empty.
    std::fwrite(data + plain, 1, length - plain, out_);
}

void HtmlWriter::Text(const char* text) { Text(text, std::strlen(text)); }
