// A CSV writer after RFC 4180: fields separated by commas, rows ended by
// CR LF, a field quoted (its quotes doubled) where it holds a comma, a
// quote, a control character or a blank at either end. The document starts with the
// UTF-8 byte order mark, so that a spreadsheet opens it as UTF-8 as is;
// texts from files are bytes, each written as the character of the same
// number (ISO-8859-1) in UTF-8, as in the JSON output.
// Written by hand: a few lines, and the tool links no CSV library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "image/file_image.h"

class CsvWriter {
public:
    // Writes the byte order mark.
    explicit CsvWriter(std::FILE* out);

    void Field(const char* data, std::size_t length);
    void Field(TextView text) { Field(text.data, static_cast<std::size_t>(text.length)); }
    void Field(const char* text);
    // A text followed by more bytes, as one field (a macro name and ".mac").
    void Field(TextView text, const char* suffix);
    void Number(std::int64_t value);
    void EndRow();

private:
    void Separate();
    void Body(const char* data, std::size_t length);
    static bool NeedsQuotes(const char* data, std::size_t length);

    std::FILE* out_;
    bool rowStarted_ = false;
};
