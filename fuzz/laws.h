// Laws that hold for the output of every input, checked by the fuzz targets
// on top of the sanitizers' checks. A broken law ends the run as a crash,
// with the law's text on standard error, so that libFuzzer keeps the input.
//
//   - Two runs on the same bytes print the same and return the same status.
//   - A listing or comparison of key tables or session profiles never
//     depends on bytes 20 to 23 of the files, which the format leaves unread.
//     (Toolbars, keypads and key.lst have no such bytes: the offsets and
//     lengths they hold, which are trusted, can lead anywhere.)
//   - A session profile or key table compared with itself is identical,
//     unless the run is refused (status 8).
//   - Two files compared either way round are identical both ways or
//     neither.
//   - The JSON document of every run parses, whatever the files hold, ends
//     with the same status as the text report, and is an error object
//     exactly when the run is refused.
#pragma once
//
// The laws are compiled once, in laws.cpp (the JSON reader they parse with
// is the largest header a target would otherwise compile); Capture, which
// takes any call, stays here.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "run/run_state.h"

using Report = int (*)(const RunState&);

// What a report printed, and its status.
struct Printed {
    std::string text;
    int status = 0;
    bool operator==(const Printed&) const = default;
    bool Identical() const {
        return status == kStatusOk && text.ends_with("Files are identical\n");
    }
};

// What `call` (a report, or any run that takes the run's state and returns
// a status) prints on `run`, and its status.
template <typename Call>
Printed Capture(RunState run, Call call) {
    char* buffer = nullptr;
    std::size_t size = 0;
    run.out = open_memstream(&buffer, &size);
    if (!run.out) std::abort();
    Printed printed;
    printed.status = call(static_cast<const RunState&>(run));
    std::fclose(run.out);
    printed.text.assign(buffer, size);
    std::free(buffer);
    return printed;
}

Printed Print(Report report, RunState run);

// Ends the run as a crash, naming the law, unless it holds.
void Law(bool holds, const char* law);

// A copy of an image with the bytes from `first` to `last` turned over.
std::vector<std::uint8_t> Flipped(const FileImage& image, int first, int last);

// The report of `run`, checked to be the same twice.
Printed CheckReport(Report report, const RunState& run);

// The report of `run`, checked as above and checked to be the same with
// bytes 20 to 23 of each file turned over.
Printed CheckReportIgnoresBytes20To23(Report report, const RunState& run);

// The comparison of the run's first file with itself.
void CheckComparedWithItself(Report comparison, const RunState& run);

// The comparison of the run's two files, checked both ways round.
void CheckComparison(Report comparison, const RunState& run);

// The JSON document of `run`, checked to parse and to agree with the text
// report `text` of the same run on its status.
void CheckJson(Report report, const RunState& run, const Printed& text);
