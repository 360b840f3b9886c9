// One codec for each kind of session setting: how it is rendered from the
// file and how a value typed as the listing shows it is written back.
// Both files of a comparison go through the same renderer and are compared
// as text, so bytes that do not change what a reader sees never show as a
// difference.
#include "session/session_model.h"

#include <cstdio>
#include <cstring>

#include "image/rows_in_order.h"
#include "output/value_words.h"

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
int ReadStoredNumber(FileImage image, int offset, int width, std::uint8_t mask) {
    switch (width) {
        case 1: return ReadU8(image, offset) & mask;
        case 2: return ReadU16(image, offset);
        default: return ReadI32(image, offset);
    }
}

Range RangeOfNumber(int width, std::uint8_t mask) {
    switch (width) {
        case 1: return {0, mask};
        case 2: return {0, 0xFFFF};
        default: return {-2147483648LL, 2147483647LL};
    }
}

std::string TooLong(std::size_t longest) {
    return "the text is longer than the " + std::to_string(longest) + " characters its room holds";
}

// Up to the first NUL, never past the room nor beyond kMaxValueText.
void RenderText(const SessionEntry& setting, FileImage image, ValueText& value) {
    TextView text = ReadText(image, setting.offset, setting.width < kMaxValueText ? setting.width : kMaxValueText);
    Copy(value, text.data, text.length);
}

std::string WriteText(const SessionEntry& entry, std::vector<std::uint8_t>& bytes, const std::string& value,
                      FieldSpans& spans) {
    // No longer than the room less its NUL, nor than the listing shows.
    std::size_t longest = static_cast<std::size_t>(entry.width - 1 < kMaxValueText ? entry.width - 1 : kMaxValueText);
    if (value.size() > longest) return TooLong(longest);
    // A room that runs on to the end of the file takes the text and its NUL
    // alone: the bytes after them stay, and a short file grows only by what
    // the text needs.
    std::int64_t room = entry.width == kUnboundedRoom ? static_cast<std::int64_t>(value.size()) + 1 : entry.width;
    PutText(bytes, entry.offset, room, value);
    AddSpan(spans, entry.offset, room);
    return {};
}

void RenderYesNo(const SessionEntry& setting, FileImage image, ValueText& value) {
    if (ReadU8(image, setting.offset) & setting.mask) {
        Copy(value, "Yes", 3);
    } else {
        Copy(value, "No", 2);
    }
}

std::string WriteYesNo(const SessionEntry& entry, std::vector<std::uint8_t>& bytes, const std::string& value,
                       FieldSpans& spans) {
    bool yes = SameWords(value.c_str(), "Yes");
    if (!yes && !SameWords(value.c_str(), "No")) return "the value is Yes or No";
    std::uint8_t byte = ReadU8(FileImage{bytes.data()}, entry.offset);
    if (entry.mask != 0xFF) {
        byte = static_cast<std::uint8_t>(yes ? byte | entry.mask : byte & ~entry.mask);
    } else if (!yes) {
        byte = 0;
    } else if (byte == 0) {
        byte = 1;  // any byte but 0 is Yes: one already there stays
    }
    Put8(bytes, entry.offset, byte);
    AddSpan(spans, entry.offset, 1);
    return {};
}

void RenderNumber(const SessionEntry& setting, FileImage image, ValueText& value) {
    ValueWriter(value).Number(ReadStoredNumber(image, setting.offset, setting.width, setting.mask));
}

std::string WriteNumber(const SessionEntry& entry, std::vector<std::uint8_t>& bytes, const std::string& value,
                        FieldSpans& spans) {
    Range range = RangeOfNumber(entry.width, entry.mask);
    std::int64_t number;
    if (!ReadNumbers(value.c_str(), 1, ',', range.low, range.high, &number)) return OutOfRange(range);
    if (entry.mask != 0xFF) number |= ReadU8(FileImage{bytes.data()}, entry.offset) & ~entry.mask;
    PutNumber(bytes, entry.offset, entry.width, number);
    AddSpan(spans, entry.offset, entry.width);
    return {};
}

// Item n of the list, counted from 0. A byte past the last item shows as
// its number, which depends on the byte alone.
void RenderChoice(const SessionEntry& setting, FileImage image, ValueText& value) {
    int wanted = ReadU8(image, setting.offset);
    if (wanted < ChoiceCount(setting.choices)) {
        TextView item = ChoiceItem(setting.choices, wanted);
        Copy(value, item.data, item.length);
        return;
    }
    ValueWriter(value).Number(wanted);
}

// The item that `value` names, in any case; the refusal lists the items.
std::string WriteChoice(const SessionEntry& entry, std::vector<std::uint8_t>& bytes, const std::string& value,
                        FieldSpans& spans) {
    const int count = ChoiceCount(entry.choices);
    for (int number = 0; number < count; ++number) {
        TextView item = ChoiceItem(entry.choices, number);
        if (static_cast<std::size_t>(item.length) == value.size() &&
            SameWords(item.data, value.c_str(), value.size())) {
            Put8(bytes, entry.offset, number);
            AddSpan(spans, entry.offset, 1);
            return {};
        }
    }
    std::string items = "the value is one of: ";
    for (int number = 0; number < count; ++number) {
        TextView item = ChoiceItem(entry.choices, number);
        if (number > 0) items += ", ";
        items.append(item.data, static_cast<std::size_t>(item.length));
    }
    return items;
}

void RenderPair(const SessionEntry& setting, FileImage image, ValueText& value) {
    ValueWriter(value)
        .Number(ReadStoredNumber(image, setting.offset, setting.width, setting.mask))
        .Char(',')
        .Number(ReadStoredNumber(image, setting.secondOffset, setting.width, setting.mask));
}

std::string WritePair(const SessionEntry& entry, std::vector<std::uint8_t>& bytes, const std::string& value,
                      FieldSpans& spans) {
    Range range = RangeOfNumber(entry.width, 0xFF);
    std::int64_t numbers[2];
    if (!ReadNumbers(value.c_str(), 2, ',', range.low, range.high, numbers)) {
        return "the value is two numbers x,y from " + std::to_string(range.low) + " to " + std::to_string(range.high);
    }
    PutNumber(bytes, entry.offset, entry.width, numbers[0]);
    PutNumber(bytes, entry.secondOffset, entry.width, numbers[1]);
    AddSpan(spans, entry.offset, entry.width);
    AddSpan(spans, entry.secondOffset, entry.width);
    return {};
}

void RenderColor(const SessionEntry& setting, FileImage image, ValueText& value) {
    ValueWriter(value)
        .Number(ReadU8(image, setting.offset + 2))
        .Char(',')
        .Number(ReadU8(image, setting.offset + 1))
        .Char(',')
        .Number(ReadU8(image, setting.offset));
}

// Typed and shown as bytes 2, 1, 0; byte 3 keeps what it holds.
std::string WriteColor(const SessionEntry& entry, std::vector<std::uint8_t>& bytes, const std::string& value,
                       FieldSpans& spans) {
    std::int64_t numbers[3];
    if (!ReadNumbers(value.c_str(), 3, ',', 0, 255, numbers)) return "the value is three numbers a,b,c from 0 to 255";
    Put8(bytes, entry.offset + 2, numbers[0]);
    Put8(bytes, entry.offset + 1, numbers[1]);
    Put8(bytes, entry.offset, numbers[2]);
    AddSpan(spans, entry.offset, 3);
    return {};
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

// A print setup as the listing shows it:
// 'NAME' orient=N twoup=N a,b,c,d e,f,g,h i,j,k,l m,n,o,p
std::string WritePrintSetup(const SessionEntry& entry, std::vector<std::uint8_t>& bytes, const std::string& value,
                            FieldSpans& spans) {
    static const char kForm[] = "a print setup is written 'NAME' orient=N twoup=N and four groups a,b,c,d of numbers 0 to 255";
    const char* text = value.c_str();
    if (*text != '\'') return kForm;
    // The name ends at the last quote that " orient=" follows.
    const char* end = nullptr;
    for (const char* p = std::strstr(text + 1, "' orient="); p; p = std::strstr(p + 1, "' orient=")) end = p;
    if (!end) return kForm;
    std::string name(text + 1, end);
    if (name.size() > static_cast<std::size_t>(PrintSetup::nameLimit)) return TooLong(PrintSetup::nameLimit);
    const char* at = end + std::strlen("' orient=");
    std::int64_t orient, twoup;
    if (!ReadNumber(at, 0, 255, orient) || std::strncmp(at, " twoup=", 7) != 0) return kForm;
    at += 7;
    if (!ReadNumber(at, 0, 255, twoup)) return kForm;
    std::int64_t values[PrintSetup::valueCount];
    for (int group = 0; group < 4; ++group) {
        if (*at++ != ' ') return kForm;
        for (int i = 0; i < 4; ++i) {
            if (i > 0 && *at++ != ',') return kForm;
            if (!ReadNumber(at, 0, 255, values[4 * group + i])) return kForm;
        }
    }
    if (*at != 0) return kForm;
    PutText(bytes, entry.offset + PrintSetup::name, PrintSetup::nameRoom, name);
    Put8(bytes, entry.offset + PrintSetup::orient, orient);
    Put8(bytes, entry.offset + PrintSetup::twoup, twoup);
    for (int i = 0; i < PrintSetup::valueCount; ++i) Put8(bytes, entry.offset + PrintSetup::values + i, values[i]);
    AddSpan(spans, entry.offset, PrintSetup::size);
    return {};
}

// The codec of each kind: its read and its write.
struct SettingCodec {
    SettingKind kind;
    void (*render)(const SessionEntry&, FileImage, ValueText&);
    std::string (*write)(const SessionEntry&, std::vector<std::uint8_t>&, const std::string&, FieldSpans&);
};

constexpr SettingCodec kCodecs[] = {
    {SettingKind::Text, RenderText, WriteText},
    {SettingKind::YesNo, RenderYesNo, WriteYesNo},
    {SettingKind::Number, RenderNumber, WriteNumber},
    {SettingKind::Choice, RenderChoice, WriteChoice},
    {SettingKind::Pair, RenderPair, WritePair},
    {SettingKind::Color, RenderColor, WriteColor},
    {SettingKind::PrintSetup, RenderPrintSetup, WritePrintSetup},
};
static_assert(std::size(kCodecs) == static_cast<std::size_t>(SettingKind::PrintSetup) + 1);

static_assert(RowsInOrder(kCodecs, &SettingCodec::kind));

const SettingCodec& CodecOf(SettingKind kind) { return kCodecs[static_cast<int>(kind)]; }

}  // namespace

void DecodeSetting(const SessionEntry& setting, FileImage image, SettingValue& value) {
    CodecOf(setting.kind).render(setting, image, value.text);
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
            value.raw = ReadStoredNumber(image, setting.offset, setting.width, setting.mask);
            break;
        case SettingKind::Choice:
            value.hasRaw = true;
            value.raw = ReadU8(image, setting.offset);
            break;
        default:
            break;
    }
}

std::string EncodeSetting(const SessionEntry& setting, std::vector<std::uint8_t>& bytes, const std::string& value,
                          FieldSpans& spans) {
    return CodecOf(setting.kind).write(setting, bytes, value, spans);
}

TextView ChoiceItem(const char* choices, int number) {
    const char* item = choices;
    for (int at = 0; at < number; ++at) {
        item = std::strchr(item, ',');
        if (!item) return {"", 0};
        ++item;
    }
    const char* end = std::strchr(item, ',');
    return {item, end ? static_cast<int>(end - item) : static_cast<int>(std::strlen(item))};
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
