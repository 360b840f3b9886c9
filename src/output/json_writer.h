// A streaming JSON writer for the reports' JSON documents: values go out
// as they come, commas and indentation are its business. Top-level members,
// the elements of top-level arrays and the objects of any array each start
// a line; anything else stays on its parent's line, so a setting or a
// binding is one line of text.
// Written by hand rather than built as a document tree by a library: a
// listing writes a few thousand values and the tree would cost more than
// the tool's whole job. For the same reason it gathers its output in a
// buffer of its own: one stream call per 16 KiB, not one per character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "image/file_image.h"

class JsonWriter {
public:
    explicit JsonWriter(std::FILE* out) : out_(out) {}
    ~JsonWriter() { Flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // The name of the next member of the current object: one of the tool's
    // own names, plain ASCII, written as it is.
    void Key(std::string_view name);

    // Bytes from a file or a constant text: each byte is the character of
    // the same number (ISO-8859-1), written as UTF-8 and escaped per
    // RFC 8259, control characters as \u00XX.
    void Text(const char* data, std::size_t length);
    void Text(TextView text) { Text(text.data, static_cast<std::size_t>(text.length)); }
    void Text(const char* text);
    // A text followed by more bytes, as one string (a macro name and ".mac").
    void Text(TextView text, const char* suffix);
    // A file name from the command line: UTF-8, written as it is (escaped
    // per RFC 8259); each byte that is not part of valid UTF-8 becomes
    // U+FFFD, the replacement character.
    void Name(const char* name);
    // The bytes of `runs` of an image, one after the other, as one string
    // of lower-case hexadecimal digits, two for each byte; a byte outside
    // the block reads as zero, as everywhere.
    void Hex(FileImage image, std::span<const ByteRun> runs);
    void Number(std::int64_t value);
    void Bool(bool value);
    void Null();

    // Ends the document with a line end and hands it to the stream.
    void Finish();

    // The JSON string Text and Name write, quotes included, added to `out`:
    // for outputs that write many small documents (JSON Lines) from texts
    // made once.
    static void AppendText(std::string& out, const char* data, std::size_t length);
    static void AppendName(std::string& out, const char* name);

private:
    void BeforeValue(bool container = false);
    void Open(char bracket);
    void Close(char bracket);
    void Escaped(const char* data, std::size_t length);  // the string's body, no quotes
    void NewLine(int depth);
    void Put(char c) {
        if (used_ == sizeof buffer_) Flush();
        buffer_[used_++] = c;
    }
    void Put(const char* data, std::size_t length);
    void Flush();

    static constexpr int kMaxDepth = 16;
    static constexpr int kLineDepth = 2;  // containers this deep put each element on a line
    std::FILE* out_;
    int depth_ = 0;
    bool afterKey_ = false;
    int count_[kMaxDepth + 1] = {};
    bool array_[kMaxDepth + 1] = {};
    bool wrapped_[kMaxDepth + 1] = {};
    std::size_t used_ = 0;
    char buffer_[16384];
};
