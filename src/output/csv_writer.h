// A CSV writer after RFC 4180: fields separated by commas, rows ended by
// CR LF, a field quoted (its quotes doubled) where it holds a comma, a
// quote, a control character or a blank at either end. The document starts with the
// UTF-8 byte order mark, so that a spreadsheet opens it as UTF-8 as is;
// texts from files are bytes, each written as the character of the same
// number (ISO-8859-1) in UTF-8, as in the JSON output.
// Control bytes and backslashes in texts are shown in their visible form
// (output/visible_text.h), and a text a spreadsheet would run as a formula
// (one of two or more characters starting with =, +, -, @, tab or CR) gets
// a ' in front, unless it is a number or numbers separated by commas
// ("-8,16").
// Written by hand: a few lines, and the tool links no CSV library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "image/file_image.h"

class CsvWriter {
public:
    // Writes the byte order mark.
    explicit CsvWriter(std::FILE* out);

    void Field(const char* data, std::size_t length);
    void Field(TextView text) { Field(text.data, static_cast<std::size_t>(text.length)); }
    // One of the tool's own names or headings: no visible escapes.
    void Field(const char* text);
    // A text followed by more bytes, as one field (a macro name and ".mac").
    void Field(TextView text, const char* suffix);
    // A file name from the command line: UTF-8 as it is, each byte that is
    // not part of valid UTF-8 as U+FFFD, control bytes as \xHH.
    void Name(const char* name);
    void Number(std::int64_t value);
    void EndRow();

    // The field Field(data, length) and Name write, added to `out` (no
    // separator): for outputs that write many rows from fields made once.
    static void AppendField(std::string& out, const char* data, std::size_t length);
    static void AppendName(std::string& out, const char* name);
    static void AppendOwnField(std::string& out, const char* text);

private:
    void Separate();
    // Writes a field given in UTF-8, made safe for spreadsheets and quoted
    // where it needs quotes.
    void Utf8Field(std::string& text);
    static void AppendUtf8Field(std::string& out, std::string& text);
    static bool NeedsQuotes(const char* data, std::size_t length);

    std::FILE* out_;
    bool rowStarted_ = false;
};
