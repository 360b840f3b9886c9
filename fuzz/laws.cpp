// The laws of laws.h.
#include "laws.h"

#include "kinds/file_kinds.h"
#include "listings.h"

#include <nlohmann/json.hpp>

// Capture points its own copy of the run at a memory stream, so the caller's output stream stays
// as it was.
Printed Print(Report report, RunState run) { return Capture(run, report); }

void Law(bool holds, const char* law) {
    if (holds) return;
    std::fprintf(stderr, "broken law: %s\n", law);
    std::abort();
}

std::vector<std::uint8_t> Flipped(const FileImage& image, int first, int last) {
    std::vector<std::uint8_t> copy(image.bytes, image.bytes + kImageSize);
    // XOR with 0xFF changes every byte in the range, so none can keep its value: 0x12 becomes
    // 0xED, and 0x00 becomes 0xFF.
    for (int i = first; i <= last; ++i) copy[static_cast<std::size_t>(i)] ^= 0xFF;
    return copy;
}

Printed CheckReport(Report report, const RunState& run) {
    const Printed printed = Print(report, run);
    Law(Print(report, run) == printed, "two runs on the same bytes print the same");
    return printed;
}

Printed CheckReportIgnoresBytes20To23(Report report, const RunState& run) {
    const Printed printed = CheckReport(report, run);
    RunState changed = run;
    // The flipped copies must live until the Print below, since `changed` only points into them.
    std::vector<std::uint8_t> firstFile = Flipped(run.first, 20, 23);
    std::vector<std::uint8_t> secondFile;
    changed.first.bytes = firstFile.data();
    // Outside compare mode the second image is left as it was.
    if (run.compareMode) {
        secondFile = Flipped(run.second, 20, 23);
        changed.second.bytes = secondFile.data();
    }
    Law(Print(report, changed) == printed, "the output does not depend on bytes 20 to 23");
    return printed;
}

void CheckComparedWithItself(Report comparison, const RunState& run) {
    RunState self = run;
    self.compareMode = true;
    // Both sides share the same bytes, so any difference the comparison reports comes from the
    // report itself.
    self.second = run.first;
    Printed printed = Print(comparison, self);
    // A run that ends with any status other than OK is exempt.
    Law(printed.status != kStatusOk || printed.Identical(), "a file compared with itself is identical");
}

void CheckComparison(Report comparison, const RunState& run) {
    const Printed forward = CheckReportIgnoresBytes20To23(comparison, run);
    RunState swapped = run;
    swapped.first = run.second;
    swapped.second = run.first;
    // Only whether each direction is identical is compared, not the printed text.
    Law(Print(comparison, swapped).Identical() == forward.Identical(),
        "two files compared either way round are identical both ways or neither");
    CheckComparedWithItself(comparison, run);
}

void CheckJson(Report report, const RunState& run, const Printed& text) {
    RunState json = run;
    json.options.format = OutputFormat::Json;
    const Printed printed = Print(report, json);
    Law(printed.status == text.status, "the JSON document ends with the text report's status");
    // Checked before parsing, because nlohmann's parse throws on a malformed document; this way a
    // bad document breaks a law instead.
    Law(nlohmann::json::accept(printed.text), "the JSON document parses");
    const nlohmann::json document = nlohmann::json::parse(printed.text);
    Law(document.at("schema") == 1, "the JSON document is of schema 1");
    // The document has an "error" member exactly when the status is kStatusError.
    Law(document.contains("error") == (printed.status == kStatusError), "a refusal is an error object");
}

Report ListingOf(FileKind kind) { return KindRow(kind).listing; }
