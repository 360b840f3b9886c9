// Renders each session setting by its kind. Both files of a comparison go
// through the same renderer and are compared as text, so bytes that do not
// change what a reader sees never show as a difference.
#include "session/session_model.h"

#include <cstdio>
#include <cstring>

namespace {

// Writes a value's text piece by piece, cut at kMaxValueText and ended by
// a NUL, as snprintf into the value would. Written by hand: snprintf's
// reading of its format was most of a profile's decoding time, which a
// table of many profiles pays once per file.
class ValueWriter {
public:
    explicit ValueWriter(ValueText& value) : value_(value) { value_.length = 0; }
    ~ValueWriter() { value_.text[value_.length] = 0; }
    ValueWriter(const ValueWriter&) = delete;
    ValueWriter& operator=(const ValueWriter&) = delete;

    ValueWriter& Text(const char* data, int length) {
        for (int i = 0; i < length; ++i) Char(data[i]);
        return *this;
    }
    ValueWriter& Text(const char* text) { return Text(text, static_cast<int>(std::strlen(text))); }
    ValueWriter& Char(char c) {
        if (value_.length < kMaxValueText) value_.text[value_.length++] = c;
        return *this;
    }
    // In decimal, as "%d" writes it.
    ValueWriter& Number(std::int32_t number) {
        char digits[10];
        int count = 0;
        std::uint32_t magnitude = number < 0 ? 0u - static_cast<std::uint32_t>(number) : static_cast<std::uint32_t>(number);
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (number < 0) Char('-');
        while (count > 0) Char(digits[--count]);
        return *this;
    }

private:
    ValueText& value_;
};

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
    ValueWriter(value).Number(ReadNumber(image, setting.offset, setting.width, setting.mask));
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
    ValueWriter(value).Number(wanted);
}

void RenderPair(const SessionEntry& setting, FileImage image, ValueText& value) {
    ValueWriter(value)
        .Number(ReadNumber(image, setting.offset, setting.width, setting.mask))
        .Char(',')
        .Number(ReadNumber(image, setting.secondOffset, setting.width, setting.mask));
}

void RenderColor(const SessionEntry& setting, FileImage image, ValueText& value) {
    ValueWriter(value)
        .Number(ReadU8(image, setting.offset + 2))
        .Char(',')
        .Number(ReadU8(image, setting.offset + 1))
        .Char(',')
        .Number(ReadU8(image, setting.offset));
}

void RenderPrintSetup(const SessionEntry& setting, FileImage image, ValueText& value) {
    TextView name = ReadText(image, setting.offset + PrintSetup::name, PrintSetup::nameLimit);
    // "'name' orient=n twoup=n" and the sixteen values in four groups of four.
    ValueWriter writer(value);
    writer.Char('\'').Text(name.data, name.length).Text("' orient=");
    writer.Number(ReadU8(image, setting.offset + PrintSetup::orient)).Text(" twoup=");
    writer.Number(ReadU8(image, setting.offset + PrintSetup::twoup));
    for (int i = 0; i < PrintSetup::valueCount; ++i) {
        writer.Char(i % 4 == 0 ? ' ' : ',').Number(ReadU8(image, setting.offset + PrintSetup::values + i));
    }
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
