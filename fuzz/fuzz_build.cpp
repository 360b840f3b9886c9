// The JSON listing of any file, handed to --build's reader: whenever the
// listing is written (status 0), the file built from it is the very file
// listed, byte for byte, and --build names no value taken from its text;
// so is the file built from the listing with every value's "hex" taken
// out (a document as the tool wrote them before values carried their
// bytes); a refused listing builds nothing; a listing longer than --build
// reads is refused. Bits 4-5 of the option byte choose the
// kind of file; the input's files part is the file, its length the file's.
#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "edit/edit_runs.h"
#include "fuzz_input.h"
#include "laws.h"
#include "listings.h"

namespace {

// The file built from `text`, a listing's JSON, must be `file`, with no
// value taken from its text.
void CheckBuild(RunState run, const std::string& text, const std::vector<std::uint8_t>& file) {
    std::vector<std::uint8_t> document(text.begin(), text.end());
    BuiltFile built;
    const Printed said =
        Capture(run, [&](const RunState& build) { return BuildFile(build, "listing.json", document, built); });
    if (said.status != kStatusOk) std::fprintf(stderr, "%s", said.text.c_str());
    Law(said.status == kStatusOk, "the JSON of a listing is refused by --build");
    Law(built.bytes == file, "the file built from a listing's JSON differs from the file listed");
    Law(built.fromText.empty(), "an unedited listing has a value --build takes from its text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char kVersions[4][21] = {"Tarnu Session V1.26 ", "Tarnu Keytable V1.26", "Tarnu Toolbar V1.26 ",
                                          "Tarnu KeyPad V1.26  "};
    FuzzRun fuzz(data, size, false, kVersions, 4);
    // The file's length: what follows the option byte and the function list.
    std::size_t listLength = size > 2 ? static_cast<std::size_t>(data[1] | data[2] << 8) : 0;
    std::size_t at = std::min<std::size_t>(size, 3);
    at += std::min(listLength, size - at);
    std::size_t length = std::min<std::size_t>(size - at, kImageSize);
    // A version text laid over the file makes it at least that long.
    if (size > 0 && (data[0] & 1)) length = std::max<std::size_t>(length, 20);
    std::vector<std::uint8_t> file(fuzz.first.begin(), fuzz.first.begin() + static_cast<std::ptrdiff_t>(length));

    RunState run = fuzz.run;
    run.options.format = OutputFormat::Json;
    run.firstLength = static_cast<std::int64_t>(length);
    Printed listing = Print(ListingOf(static_cast<FileKind>(fuzz.versionChoice)), run);
    if (listing.status != kStatusOk) return 0;
    if (static_cast<std::int64_t>(listing.text.size()) > kBuildDocumentLimit) {
        // Macro names far longer than the formats hold, named by many bindings.
        BuiltFile built;
        std::vector<std::uint8_t> document(listing.text.begin(), listing.text.end());
        Law(Capture(run, [&](const RunState& build) { return BuildFile(build, "listing.json", document, built); })
                    .status == kStatusError,
            "a listing longer than --build reads is refused");
        return 0;
    }

    CheckBuild(run, listing.text, file);
    nlohmann::json document = nlohmann::json::parse(listing.text);
    for (const char* list : {"settings", "keys", "buttons"}) {
        if (!document.contains(list)) continue;
        for (nlohmann::json& object : document[list]) {
            object.erase("hex");
            if (!object.contains("bindings")) continue;
            for (nlohmann::json& binding : object["bindings"]) binding.erase("hex");
        }
    }
    CheckBuild(run, document.dump(), file);
    return 0;
}
