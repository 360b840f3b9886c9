// The check of damaged files (--check): bits 4-5 of the option byte choose
// the kind (session profile, key table, toolbar, keypad); bit 3, unused by
// a single file, makes the file 100000 bytes longer than what is given, a
// tail the tool never reads. Laws: every finding names a place the file's
// kind has (a setting, a key of its version, a record within its count, a
// shift state) and an offset inside what was read, but for a record found
// outside it; a file longer than read is said so; the text has one line per
// finding; the JSON document parses and holds the same findings and status.
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <iterator>
#include <string>

#include "check/check_output.h"
#include "fuzz_input.h"
#include "keys/key_table_file.h"
#include "session/session_model.h"

namespace {

void Law(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "law broken: %s\n", what);
    std::abort();
}

// The bytes of the file part of the input (fuzz_input.h lays it out).
std::int64_t GivenLength(const std::uint8_t* data, std::size_t size) {
    std::size_t listLength = size > 2 ? static_cast<std::size_t>(data[1] | data[2] << 8) : 0;
    std::size_t at = size < 3 ? size : 3;
    if (listLength > size - at) listLength = size - at;
    return static_cast<std::int64_t>(size - at - listLength);
}

void CheckPlace(const Finding& finding, const CheckedFile& file, const FileKindRow& kind) {
    Law(static_cast<int>(finding.check) < kCheckCount, "a known check");
    const ValueAddress& place = finding.place;
    Law(place.shift >= 0 && place.shift < kShiftStates, "a shift state");
    switch (place.target) {
        case AddressTarget::File:
            break;
        case AddressTarget::Setting:
            Law(kind.check == CheckSession && place.number >= 0 && place.number < kSettingCount, "a setting");
            break;
        case AddressTarget::KeyBinding:
            Law(kind.check == CheckKeyTable && place.number >= 0 && place.number < KeyCountOf(file.image),
                "a key of the version");
            break;
        case AddressTarget::Button:
        case AddressTarget::ButtonBinding:
            Law(place.number >= 0 && place.number < ReadU8(file.image, 25), "a record within the count");
            break;
        default:
            Law(false, "a finding belongs to the file, a setting, a key binding, a button or its binding");
            break;
    }
    if (finding.check != Check::RecordOutside) {
        Law(finding.offset >= 0 && finding.offset <= kImageSize, "an offset inside what was read");
    }
}

bool Has(const FindingList& findings, Check check) {
    for (const Finding& finding : findings) {
        if (finding.check == check) return true;
    }
    return false;
}

// What `write` prints to the run's output, as a text.
template <typename Write>
std::string Captured(Write write) {
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* out = open_memstream(&buffer, &length);
    RunState run;
    run.out = out;
    write(run);
    std::fclose(out);
    std::string captured(buffer, length);
    std::free(buffer);
    return captured;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One version text for each kind, in the order of the table of kinds.
    static const char kVersions[4][21] = {"Tarnu Session V1.26 ", "Tarnu Keytable V1.26", "Tarnu Toolbar V1.26 ",
                                          "Tarnu KeyPad V1.26  "};
    static_assert(std::size(kVersions) == std::size(kFileKinds));
    FuzzRun fuzz(data, size, false, kVersions, 4);
    const FileKindRow& kind = kFileKinds[fuzz.versionChoice];
    FunctionList list;
    if (LoadFunctionList(fuzz.run.functionListSource, list) != FunctionListLoad::Loaded) return 0;
    const bool longFile = size > 0 && (data[0] & 8);
    CheckedFile file{{fuzz.first.data()}, GivenLength(data, size) + (longFile ? kImageSize : 0)};

    // key.lst is reported only when it has findings, as in a run.
    std::vector<FileReport> reports(1);
    reports[0].name = kFunctionListPath;
    CheckFunctionList(list, reports[0].findings);
    if (reports[0].findings.empty()) reports.clear();
    FileReport& checked = reports.emplace_back();
    checked.name = "first";
    checked.kind = &kind;
    checked.length = file.length;
    kind.check(file, list, checked.findings);
    for (const Finding& finding : checked.findings) CheckPlace(finding, file, kind);
    Law(Has(checked.findings, Check::VersionNotRead) ||
            Has(checked.findings, Check::LongerThanRead) == (file.length > kImageSize),
        "a file longer than read is said so");

    std::size_t findings = 0;
    for (const FileReport& report : reports) findings += report.findings.size();
    const int status = findings == 0 ? kStatusOk : kStatusDifferent;

    std::string text = Captured([&](const RunState& run) { PrintCheckText(run, reports); });
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    Law(lines == findings + (checked.findings.empty() ? 1 : 0), "one text line per finding, or one OK line");

    std::string document = Captured([&](const RunState& run) { WriteCheckJson(run, &list, reports, status); });
    nlohmann::json parsed = nlohmann::json::parse(document, nullptr, false);
    Law(!parsed.is_discarded(), "the JSON document parses");
    Law(parsed["status"] == status, "the JSON status agrees with the findings");
    for (std::size_t i = 0; i < reports.size(); ++i) {
        Law(parsed["files"][i]["findings"].size() == reports[i].findings.size(), "the JSON holds every finding");
    }
    return 0;
}
