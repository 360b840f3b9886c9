// The check of parameter files (--check): each file's findings, or the
// message of its failed open, and the messages of the findings; the text,
// CSV and JSON outputs walk the same reports.
#pragma once

#include <string>

#include "findings/findings.h"
#include "kinds/file_kinds.h"

// One file of the run: its findings, or the message of its failed open.
struct FileReport {
    std::string name;
    const FileKindRow* kind = nullptr;  // nullptr: the installed key.lst
    std::int64_t length = -1;           // unknown for key.lst and a failed open
    FindingList findings;
    std::string error;  // the open message, or empty
};

// The message of a finding, without its place: "choice 7 is beyond the 3
// items of its list". `kind` is the file's (nullptr for key.lst).
std::string FindingMessage(const Finding& finding, const FileKindRow* kind);
// The name of a check in the JSON output: "choice-beyond-list".
const char* CheckId(Check check);
