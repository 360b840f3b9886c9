// A session profile decoded: each of its 165 settings as the text the
// listing shows and, for flags, numbers and choices, the stored number.
// The listing, the comparison and every other output walk these values.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "image/field_bytes.h"
#include "image/file_image.h"
#include "session/session_profile.h"

// The settings: the Setting rows of the profile's table (165).
inline constexpr int kSettingCount = [] {
    int count = 0;
    for (const SessionEntry& entry : SessionProfile) count += entry.type == EntryType::Setting;
    return count;
}();

// The value of one setting in one file, as the report shows it.
struct ValueText {
    char text[kMaxValueText + 1];
    int length;
};

struct SettingValue {
    ValueText text;
    bool hasRaw;       // a flag, number or choice
    std::int64_t raw;  // its stored number (a flag kept in one bit: 0 or 1)
};

// Where each setting stands in SessionProfile, and the section it is in,
// in listing order.
struct SettingPlace {
    std::int16_t entry;
    std::int8_t section;
};
inline constexpr std::array<SettingPlace, kSettingCount> kSettingPlaces = [] {
    std::array<SettingPlace, kSettingCount> places{};
    int setting = 0;
    int section = -1;
    for (int entry = 0; entry < static_cast<int>(std::size(SessionProfile)); ++entry) {
        if (SessionProfile[entry].type == EntryType::Section) ++section;
        if (SessionProfile[entry].type != EntryType::Setting) continue;
        places[static_cast<std::size_t>(setting++)] = {static_cast<std::int16_t>(entry),
                                                       static_cast<std::int8_t>(section)};
    }
    return places;
}();

inline const SessionEntry& SettingEntry(int setting) {
    return SessionProfile[kSettingPlaces[static_cast<std::size_t>(setting)].entry];
}
inline int SettingSection(int setting) { return kSettingPlaces[static_cast<std::size_t>(setting)].section; }

// Each kind of setting has one codec (setting_values.cpp), its read and
// its write side by side.
// Renders `setting` as stored in `image`, the same way for every output
// and both sides of a comparison.
void DecodeSetting(const SessionEntry& setting, FileImage image, SettingValue& value);
// Writes `value`, typed as the listing shows it, into the setting's bytes
// and notes them in `spans`; returns why the value is refused, or "" when
// written. Bytes the setting does not show (a flag's other bits, a
// colour's fourth byte) keep what they hold.
std::string EncodeSetting(const SessionEntry& setting, std::vector<std::uint8_t>& bytes, const std::string& value,
                          FieldSpans& spans);

// Where a setting's field lies, as its row declares it (SettingSpanOf):
// its one run of bytes, or a pair's two. Returns how many.
inline int SettingBytes(const SessionEntry& setting, ByteRun (&runs)[2]) {
    const int count = SettingSpanCount(setting);
    for (int span = 0; span < count; ++span) {
        runs[span] = {SettingSpanOf(setting, span).start, SettingSpanOf(setting, span).size};
    }
    return count;
}

// A choice list, "Off,On,Auto": its items counted, and item `number`
// (counted from 0; an empty view past the last).
constexpr int ChoiceCount(const char* choices) {
    int count = 1;
    for (const char* c = choices; *c; ++c) count += *c == ',';
    return count;
}
TextView ChoiceItem(const char* choices, int number);

struct DecodedSession {
    SettingValue values[kSettingCount];
};
void DecodeSession(FileImage image, DecodedSession& session);

// Settings are compared as they are shown, not byte for byte.
bool SameValue(const ValueText& a, const ValueText& b);

// The settings whose shown values differ, in listing order.
struct SessionDifferences {
    int count = 0;
    std::uint8_t settings[kSettingCount];
};
void CompareSessions(const DecodedSession& first, const DecodedSession& second, SessionDifferences& differences);

// The outputs of the session report: text (session_text.cpp) and JSON
// (session_json.cpp).
struct RunState;
void PrintSessionListingText(const RunState& run, const DecodedSession& session);
void PrintSessionComparisonText(const RunState& run, const DecodedSession& first, const DecodedSession& second,
                                const SessionDifferences& differences);
void WriteSessionListingJson(const RunState& run, const DecodedSession& session);
void WriteSessionComparisonJson(const RunState& run, const DecodedSession& first, const DecodedSession& second,
                                const SessionDifferences& differences);
