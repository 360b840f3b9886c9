// Any document handed to --build, as a user may have edited it: --build
// never crashes and either refuses it (status 8) or builds a file no longer
// than the 100000 bytes a listing reads; it refuses every document with a
// member given twice in one object or nested deeper than it reads; a
// document it builds, as another JSON reader reads and writes it again,
// builds the same file; and a file it builds lists as JSON that builds
// that very file again, with no value taken from its text (or, longer than
// --build reads, is refused). The seeds are the listings' JSON of a file
// of each kind.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "edit/edit_runs.h"
#include "laws.h"
#include "kinds/file_kinds.h"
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

// The document as the library's own parse reads it, its callback telling
// apart from --build's reader whether an object has a member twice and how
// deep objects and arrays nest.
struct ReadElsewhere {
    nlohmann::json tree;
    bool twice = false;
    std::size_t depth = 0;
};
ReadElsewhere ReadWithCallback(const std::vector<std::uint8_t>& document) {
    using Event = nlohmann::json::parse_event_t;
    ReadElsewhere read;
    std::vector<std::set<std::string>> names;  // of each object open
    read.tree = nlohmann::json::parse(
        document.begin(), document.end(),
        [&](int depth, Event event, nlohmann::json& value) {
            if (event == Event::object_start || event == Event::array_start) {
                read.depth = std::max(read.depth, static_cast<std::size_t>(depth) + 1);
            }
            if (event == Event::object_start) names.emplace_back();
            if (event == Event::object_end) names.pop_back();
            if (event == Event::key && !names.back().insert(value.get<std::string>()).second) read.twice = true;
            return true;
        },
        false);
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> document(data, data + size);
    BuiltFile built;
    int status = Build(document, built);
    Law(status == kStatusOk || status == kStatusError, "--build ends with status 0 or 8");
    ReadElsewhere read = ReadWithCallback(document);
    nlohmann::json& parsed = read.tree;
    if (!parsed.is_discarded() && (read.twice || read.depth > kBuildDepthLimit)) {
        Law(status == kStatusError, "--build refuses a member given twice in one object and a document nested deeper "
                                    "than it reads");
    }
    if (status != kStatusOk) return 0;
    Law(built.bytes.size() <= static_cast<std::size_t>(kImageSize), "--build writes no more than a listing reads");

    // The kind the document names, which --build accepted.
    if (parsed.is_discarded() || !parsed.is_object() || !parsed["kind"].is_string()) return 0;  // UTF-16
    const std::string again = parsed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    BuiltFile elsewhere;
    Law(Build(std::vector<std::uint8_t>(again.begin(), again.end()), elsewhere) == kStatusOk &&
            elsewhere.bytes == built.bytes && elsewhere.fromText == built.fromText &&
            elsewhere.notKept == built.notKept,
        "a document as another JSON reader reads and writes it builds the same file");
    Report listing = nullptr;
    for (const FileKindRow& names : kFileKinds) {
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
    BuiltFile rebuilt;
    int rebuild = Build(std::vector<std::uint8_t>(listed.text.begin(), listed.text.end()), rebuilt);
    if (static_cast<std::int64_t>(listed.text.size()) > kBuildDocumentLimit) {
        // Macro names far longer than the formats hold, named by many bindings.
        Law(rebuild == kStatusError, "a listing longer than --build reads is refused");
        return 0;
    }
    Law(rebuild == kStatusOk, "the listing of a built file builds");
    Law(rebuilt.bytes == built.bytes, "the listing of a built file builds that file again");
    Law(rebuilt.fromText.empty(), "the listing of a built file has a value --build takes from its text");
    return 0;
}
