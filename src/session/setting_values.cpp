// Renders each session setting by its kind. Both files of a comparison go
// through the same renderer and are compared as text, so bytes that do not
// change what a reader sees never show as a difference.
#include "session/session_model.h"

#include <cstdio>
#include <cstring>

namespace {

// Takes what snprintf wrote into the value's text.
void Formatted(ValueText& value, int length) {
    value.length = length < 0 ? 0 : length < kMaxValueText ? length : kMaxValueText;
}

void Copy(ValueText& value, const char* data, int length) {
    value.length = length < kMaxValueText ? length : kMaxValueText;
    std::memcpy(value.text, data, static_cast<std::size_t>(value.length));
    value.text[value.length] = 0;
}

// A number of 1, 2 or 4 bytes; only the bits of `mask` count in a byte.
int ReadNumber(FileImage image, int offset, int width, std::uint8_t mask) {
    switch (width) {
        case 1: return ReadU8(image, offset) & mask;
        case 2: return ReadU16(image, offset);
        default: return ReadI32(image, offset);
    }
}

// Up to the first NUL, never past the room nor beyond kMaxValueText.
void RenderText(const SessionEntry& setting, FileImage image, ValueText& value) {
    TextView text = ReadText(image, setting.offset, setting.width < kMaxValueText ? setting.width : kMaxValueText);
    Copy(value, text.data, text.length);
}

void RenderYesNo(const SessionEntry& setting, FileImage image, ValueText& value) {
    if (ReadU8(image, setting.offset) & setting.mask) {
        Copy(value, "Yes", 3);
    } else {
        Copy(value, "No", 2);
    }
}

void RenderNumber(const SessionEntry& setting, FileImage image, ValueText& value) {
    Formatted(value, std::snprintf(value.text, sizeof value.text, "%d", ReadNumber(image, setting.offset, setting.width, setting.mask)));
}

// Item n of the list, counted from 0. A byte past the last item shows as
// its number, which depends on the byte alone.
void RenderChoice(const SessionEntry& setting, FileImage image, ValueText& value) {
    int wanted = ReadU8(image, setting.offset);
    const char* item = setting.choices;
    for (int number = 0;; ++number) {
        const char* end = std::strchr(item, ',');
        int length = end ? static_cast<int>(end - item) : static_cast<int>(std::strlen(item));
        if (number == wanted) {
            Copy(value, item, length);
            return;
        }
        if (!end) break;
        item = end + 1;
    }
    Formatted(value, std::snprintf(value.text, sizeof value.text, "%d", wanted));
}

void RenderPair(const SessionEntry& setting, FileImage image, ValueText& value) {
    Formatted(value, std::snprintf(value.text, sizeof value.text, "%d,%d", ReadNumber(image, setting.offset, setting.width, setting.mask),
           ReadNumber(image, setting.secondOffset, setting.width, setting.mask)));
}

void RenderColor(const SessionEntry& setting, FileImage image, ValueText& value) {
    Formatted(value, std::snprintf(value.text, sizeof value.text, "%d,%d,%d", ReadU8(image, setting.offset + 2), ReadU8(image, setting.offset + 1),
           ReadU8(image, setting.offset)));
}

void RenderPrintSetup(const SessionEntry& setting, FileImage image, ValueText& value) {
    TextView name = ReadText(image, setting.offset + PrintSetup::name, PrintSetup::nameLimit);
    int v[PrintSetup::valueCount];
    for (int i = 0; i < PrintSetup::valueCount; ++i) v[i] = ReadU8(image, setting.offset + PrintSetup::values + i);
    Formatted(value, std::snprintf(value.text, sizeof value.text, "'%.*s' orient=%d twoup=%d %d,%d,%d,%d %d,%d,%d,%d %d,%d,%d,%d %d,%d,%d,%d", name.length, name.data,
           ReadU8(image, setting.offset + PrintSetup::orient), ReadU8(image, setting.offset + PrintSetup::twoup), v[0],
           v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15]));
}

using Renderer = void (*)(const SessionEntry&, FileImage, ValueText&);

// Indexed by SettingKind.
constexpr Renderer kRenderers[] = {
    RenderText, RenderYesNo, RenderNumber, RenderChoice, RenderPair, RenderColor, RenderPrintSetup,
};
static_assert(std::size(kRenderers) == static_cast<std::size_t>(SettingKind::PrintSetup) + 1);

}  // namespace

void DecodeSetting(const SessionEntry& setting, FileImage image, SettingValue& value) {
    kRenderers[static_cast<int>(setting.kind)](setting, image, value.text);
    value.hasRaw = false;
    value.raw = 0;
    switch (setting.kind) {
        case SettingKind::YesNo: {
            int bits = ReadU8(image, setting.offset) & setting.mask;
            value.hasRaw = true;
            value.raw = setting.mask == 0xFF ? bits : bits != 0;
            break;
        }
        case SettingKind::Number:
            value.hasRaw = true;
            value.raw = ReadNumber(image, setting.offset, setting.width, setting.mask);
            break;
        case SettingKind::Choice:
            value.hasRaw = true;
            value.raw = ReadU8(image, setting.offset);
            break;
        default:
            break;
    }
}

void DecodeSession(FileImage image, DecodedSession& session) {
    for (int setting = 0; setting < kSettingCount; ++setting) {
        DecodeSetting(SettingEntry(setting), image, session.values[setting]);
    }
}

bool SameValue(const ValueText& a, const ValueText& b) {
    return a.length == b.length && std::memcmp(a.text, b.text, static_cast<std::size_t>(a.length)) == 0;
}

void CompareSessions(const DecodedSession& first, const DecodedSession& second, SessionDifferences& differences) {
    differences.count = 0;
    for (int setting = 0; setting < kSettingCount; ++setting) {
        if (SameValue(first.values[setting].text, second.values[setting].text)) continue;
        differences.settings[differences.count++] = static_cast<std::uint8_t>(setting);
    }
}
