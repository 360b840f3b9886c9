// Any document handed to --build, as a user may have edited it: --build
// never crashes and either refuses it (status 8) or builds a file no longer
// than the 100000 bytes a listing reads; and a file it builds lists as JSON
// that builds that very file again, with no value taken from its text.
// The seeds are the listings' JSON of a file of each kind.
#include <cstring>
#include <string>
#include <vector>

#include "edit/edit_runs.h"
#include "laws.h"
#include "listings.h"

namespace {

// The run --build reads a document in: no key.lst, output kept in memory.
RunState DocumentRun() {
    RunState run;
    run.functionListSource.origin = FunctionListSource::Missing;
    return run;
}

// BuildFile on `document`, its words thrown away.
int Build(const std::vector<std::uint8_t>& document, BuiltFile& built) {
    return Capture(DocumentRun(), [&](const RunState& run) { return BuildFile(run, "in.json", document, built); })
        .status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> document(data, data + size);
    BuiltFile built;
    int status = Build(document, built);
    Law(status == kStatusOk || status == kStatusError, "--build ends with status 0 or 8");
    if (status != kStatusOk) return 0;
    Law(built.bytes.size() <= static_cast<std::size_t>(kImageSize), "--build writes no more than a listing reads");

    // The kind the document names, which --build accepted.
    nlohmann::json parsed = nlohmann::json::parse(document.begin(), document.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed["kind"].is_string()) return 0;  // UTF-16 or a BOM
    Report listing = nullptr;
    for (const FileKindName& names : kFileKindNames) {
        if (parsed["kind"] == names.jsonKind) listing = ListingOf(names.kind);
    }
    Law(listing != nullptr, "--build accepts only the kinds a listing names");

    std::vector<std::uint8_t> image(static_cast<std::size_t>(kImageSize), 0);
    std::memcpy(image.data(), built.bytes.data(), built.bytes.size());
    RunState run = DocumentRun();
    std::strcpy(run.firstName, "built");
    run.first.bytes = image.data();
    run.firstLength = static_cast<std::int64_t>(built.bytes.size());
    run.options.format = OutputFormat::Json;
    Printed listed = Print(listing, run);
    if (listed.status != kStatusOk) return 0;  // bytes of no version a listing reads
    BuiltFile again;
    Law(Build(std::vector<std::uint8_t>(listed.text.begin(), listed.text.end()), again) == kStatusOk,
        "the listing of a built file builds");
    Law(again.bytes == built.bytes, "the listing of a built file builds that file again");
    Law(again.fromText.empty(), "the listing of a built file has a value --build takes from its text");
    return 0;
}
