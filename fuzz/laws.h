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

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

inline Printed Print(Report report, RunState run) { return Capture(run, report); }

inline void Law(bool holds, const char* law) {
    if (holds) return;
    std::fprintf(stderr, "broken law: %s\n", law);
    std::abort();
}

// A copy of an image with the bytes from `first` to `last` turned over.
inline std::vector<std::uint8_t> Flipped(const FileImage& image, int first, int last) {
    std::vector<std::uint8_t> copy(image.bytes, image.bytes + kImageSize);
    for (int i = first; i <= last; ++i) copy[static_cast<std::size_t>(i)] ^= 0xFF;
    return copy;
}

// The report of `run`, checked to be the same twice.
inline Printed CheckReport(Report report, const RunState& run) {
    const Printed printed = Print(report, run);
    Law(Print(report, run) == printed, "two runs on the same bytes print the same");
    return printed;
}

// The report of `run`, checked as above and checked to be the same with
// bytes 20 to 23 of each file turned over.
inline Printed CheckReportIgnoresBytes20To23(Report report, const RunState& run) {
    const Printed printed = CheckReport(report, run);
    RunState changed = run;
    std::vector<std::uint8_t> firstFile = Flipped(run.first, 20, 23);
    std::vector<std::uint8_t> secondFile;
    changed.first.bytes = firstFile.data();
    if (run.compareMode) {
        secondFile = Flipped(run.second, 20, 23);
        changed.second.bytes = secondFile.data();
    }
    Law(Print(report, changed) == printed, "the output does not depend on bytes 20 to 23");
    return printed;
}

// The comparison of the run's first file with itself.
inline void CheckComparedWithItself(Report comparison, const RunState& run) {
    RunState self = run;
    self.compareMode = true;
    self.second = run.first;
    Printed printed = Print(comparison, self);
    Law(printed.status != kStatusOk || printed.Identical(), "a file compared with itself is identical");
}

// The comparison of the run's two files, checked both ways round.
inline void CheckComparison(Report comparison, const RunState& run) {
    const Printed forward = CheckReportIgnoresBytes20To23(comparison, run);
    RunState swapped = run;
    swapped.first = run.second;
    swapped.second = run.first;
    Law(Print(comparison, swapped).Identical() == forward.Identical(),
        "two files compared either way round are identical both ways or neither");
    CheckComparedWithItself(comparison, run);
}

// The JSON document of `run`, checked to parse and to agree with the text
// report `text` of the same run on its status.
inline void CheckJson(Report report, const RunState& run, const Printed& text) {
    RunState json = run;
    json.options.format = OutputFormat::Json;
    const Printed printed = Print(report, json);
    Law(printed.status == text.status, "the JSON document ends with the text report's status");
    Law(nlohmann::json::accept(printed.text), "the JSON document parses");
    const nlohmann::json document = nlohmann::json::parse(printed.text);
    Law(document.at("schema") == 1, "the JSON document is of schema 1");
    Law(document.contains("error") == (printed.status == kStatusError), "a refusal is an error object");
}
