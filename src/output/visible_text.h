// Texts from files and names from the command line as the tool's own
// outputs show them (--get, --table and --check as text and CSV), so that
// a value can neither fake a line nor drive the terminal:
//   \n \r \t    line feed, carriage return, tab
//   \xHH  any other control byte (00-1F, 7F, 80-9F), two upper-case hex digits
//   \\    a backslash that would otherwise seem to start one of these (one
//         before n, r, t, x, another backslash or a control byte); any other
//         backslash stays as it is, so that a Windows path
//         (C:\Tarnu\office.ses) reads as itself
// Every other byte is written as it is, and the form reads back one way
// only. JSON carries the exact bytes instead, escaped per RFC 8259. The
// plain listing and comparison stay byte for byte as they always were.
#pragma once

#include <cstddef>
#include <string>

#include "image/file_image.h"

// Whether `length` bytes of a value need no escape.
bool IsVisibleText(const char* data, std::size_t length);

// Appends the visible form of a value's bytes to `out`.
void AppendVisibleText(std::string& out, const char* data, std::size_t length);

// `text` itself when it needs no escape, otherwise its visible form kept
// in `scratch`.
TextView VisibleView(TextView text, std::string& scratch);

// A file name as the option modes' text shows it: a name is UTF-8 (or the
// system's bytes), so only the bytes 00-1F and 7F are written as \xHH;
// backslashes, the folder separator of Windows, stay as they are.
std::string VisibleName(const char* name);

// The length of the UTF-8 sequence that starts at `data` (at most
// `length` bytes), or 0 when it is not valid UTF-8 (overlong forms,
// surrogates and numbers past U+10FFFF included).
std::size_t Utf8SequenceLength(const unsigned char* data, std::size_t length);
