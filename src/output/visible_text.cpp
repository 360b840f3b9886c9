/*
 * Turns value bytes into a form that stays on one line and sends no control byte to a terminal.
 * NeedsEscape decides byte by byte, IsVisibleText scans for any such byte and AppendVisibleText
 * writes the escaped form. VisibleView hands back the input itself when nothing needs escaping,
 * otherwise a view into the caller's scratch string. VisibleName follows a narrower rule for file
 * names, and Utf8SequenceLength checks one UTF-8 sequence.
 */
#include "output/visible_text.h"

#include <cstdint>
#include <cstring>

namespace {

// This covers C0 controls, DEL and 80 to 9F, judged byte by byte with no UTF-8 decoding.
bool IsControl(unsigned char c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// A backslash is doubled only where it would seem to start an escape:
// before one of the letters of the escapes, before another backslash, or
// before a control byte (whose escape starts with a backslash).
bool StartsEscape(const char* data, std::size_t length, std::size_t at) {
    // A backslash as the last byte has nothing after it and stays single.
    if (at + 1 >= length) return false;
    char next = data[at + 1];
    return next == '\\' || next == 'n' || next == 'r' || next == 't' || next == 'x' ||
           IsControl(static_cast<unsigned char>(next));
}

bool NeedsEscape(const char* data, std::size_t length, std::size_t at) {
    unsigned char c = static_cast<unsigned char>(data[at]);
    // "C:\a" stays as it is, while a typed backslash-n becomes "\\n" so it cannot pass for an
    // escaped line feed.
    return IsControl(c) || (c == '\\' && StartsEscape(data, length, at));
}

void AppendHex(std::string& out, unsigned char c) {
    static const char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    // The high nibble comes first, so byte 0x1B gives \x1B.
    out += kDigits[c >> 4];
    out += kDigits[c & 0x0F];
}

}  // namespace

bool IsVisibleText(const char* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (NeedsEscape(data, length, i)) return false;
    }
    return true;
}

void AppendVisibleText(std::string& out, const char* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (!NeedsEscape(data, length, i)) {
            out += static_cast<char>(c);
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            AppendHex(out, c);
        }
    }
}

TextView VisibleView(TextView text, std::string& scratch) {
    // This view points at the caller's bytes, while the other points into scratch and holds only
    // until scratch next changes.
    if (IsVisibleText(text.data, static_cast<std::size_t>(text.length))) return text;
    scratch.clear();
    AppendVisibleText(scratch, text.data, static_cast<std::size_t>(text.length));
    return {scratch.data(), static_cast<int>(scratch.size())};
}

std::string VisibleName(const char* name) {
    std::string shown;
    for (const char* p = name; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        // Unlike value text, 80 to 9F and backslashes are kept as they are.
        if (c < 0x20 || c == 0x7F) {
            AppendHex(shown, c);
        } else {
            shown += *p;
        }
    }
    return shown;
}

std::size_t Utf8SequenceLength(const unsigned char* data, std::size_t length) {
    unsigned char lead = data[0];
    if (lead < 0x80) return 1;
    std::size_t count;
    std::uint32_t code;
    std::uint32_t lowest;
    if (lead >= 0xC2 && lead <= 0xDF) {
        // C0 and C1 are left out because any two-byte sequence with them is overlong.
        count = 2, code = lead & 0x1F, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3, code = lead & 0x0F, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4, code = lead & 0x07, lowest = 0x10000;
    } else {
        return 0;
    }
    // The length test comes before the loop so continuation bytes are never read past `length`.
    if (length < count) return 0;
    for (std::size_t i = 1; i < count; ++i) {
        if ((data[i] & 0xC0) != 0x80) return 0;
        code = code << 6 | (data[i] & 0x3F);
    }
    // Catches what the lead byte cannot: E0 80 80 decodes to 0, under 0x800; F4 90 80 80 reaches
    // 0x110000; ED A0 80 is surrogate D800.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return count;
}
