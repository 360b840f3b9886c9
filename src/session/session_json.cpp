// The JSON documents of the session listing and comparison.
#include "output/json_writer.h"
#include "run/report_json.h"
#include "session/session_model.h"

namespace {

// Passes the stored length, so the text written is the value's first `length` characters and is
// not read up to a NUL.
void WriteText(JsonWriter& json, const ValueText& value) {
    json.Text(value.text, static_cast<std::size_t>(value.length));
}

// Both names come from the setting's place in the profile table, so a row names a setting the same
// way in the listing and the comparison.
void WriteNames(JsonWriter& json, int setting) {
    json.Key("section");
    json.Text(SectionNames[SettingSection(setting)]);
    json.Key("label");
    json.Text(SettingEntry(setting).label);
}

}  // namespace

void WriteSessionListingJson(const RunState& run, const DecodedSession& session) {
    JsonWriter json(run.out);
    json.BeginObject();
    WriteReportStart(json, run, "session");
    json.Key("settings");
    json.BeginArray();
    for (int setting = 0; setting < kSettingCount; ++setting) {
        const SettingValue& value = session.values[setting];
        json.BeginObject();
        WriteNames(json, setting);
        json.Key("text");
        WriteText(json, value.text);
        // Only flags, numbers and choices carry a stored number, so texts, pairs, colours and
        // print setups get no "raw" key.
        if (value.hasRaw) {
            json.Key("raw");
            json.Number(value.raw);
        }
        // Two runs because a pair's two numbers may lie apart, as a colour pair's do, 32 bytes
        // apart; every other kind fills one run.
        ByteRun field[2];
        const int runs = SettingBytes(SettingEntry(setting), field);
        json.Key("hex");
        json.Hex(run.first, std::span<const ByteRun>(field, static_cast<std::size_t>(runs)));
        json.EndObject();
    }
    json.EndArray();
    WriteFileBytesJson(json, run);
    json.EndObject();
    json.Finish();
}

void WriteSessionComparisonJson(const RunState& run, const DecodedSession& first, const DecodedSession& second,
                                const SessionDifferences& differences) {
    JsonWriter json(run.out);
    json.BeginObject();
    WriteReportStart(json, run, "session");
    json.Key("identical");
    // True exactly when no shown value differs, even if some bytes do.
    json.Bool(differences.count == 0);
    json.Key("differences");
    json.BeginArray();
    for (int row = 0; row < differences.count; ++row) {
        int setting = differences.settings[row];
        json.BeginObject();
        WriteNames(json, setting);
        json.Key("texts");
        // Always two entries: the first file's text, then the second's.
        json.BeginArray();
        WriteText(json, first.values[setting].text);
        WriteText(json, second.values[setting].text);
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    json.Finish();
}
