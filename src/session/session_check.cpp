// The check of a session profile: its version, its length, choice bytes
// beyond their lists and texts that fill their room with no NUL.
#include <iterator>

#include "findings/findings.h"
#include "session/session_kind.h"

namespace {

// The last text of the record has no later field to bound its room: a
// profile holds all its fields when it holds that text up to its NUL.
constexpr int LastTextSetting() {
    int found = -1;
    for (int setting = 0; setting < kSettingCount; ++setting) {
        const SessionEntry& entry = SessionProfile[kSettingPlaces[static_cast<std::size_t>(setting)].entry];
        if (entry.kind == SettingKind::Text && entry.width == kUnboundedRoom) {
            if (found >= 0) return -1;
            found = setting;
        }
    }
    return found;
}
constexpr int kLastText = LastTextSetting();
static_assert(kLastText >= 0, "exactly one text has no room of its own");
static_assert(SessionProfile[kSettingPlaces[kLastText].entry].offset + kUnboundedRoom == kSessionFieldsEnd);

std::int64_t FieldsEnd(FileImage image) {
    const SessionEntry& last = SettingEntry(kLastText);
    TextView text = ReadText(image, last.offset, last.width);
    return last.offset + text.length + (text.length < last.width ? 1 : 0);
}

Finding At(int setting, Check check, std::int64_t offset, std::int64_t a, std::int64_t b = 0) {
    return {check, {AddressTarget::Setting, setting, 0}, offset, a, b, 0};
}

// A text whose room holds no NUL; past the end of a short file the bytes
// read as zeros, so only a room wholly inside the file can be full.
void CheckText(FileImage image, int setting, std::int64_t offset, int room, FindingList& findings) {
    if (ReadText(image, offset, room).length == room) findings.push_back(At(setting, Check::TextWithoutNul, offset, room));
}

}  // namespace

void CheckSession(const CheckedFile& file, const FunctionList&, FindingList& findings) {
    if (CheckVersion(HasVersionText(file.image, kSessionVersion), findings)) return;
    CheckLength(file, FieldsEnd(file.image), findings);
    for (int setting = 0; setting < kSettingCount; ++setting) {
        const SessionEntry& entry = SettingEntry(setting);
        switch (entry.kind) {
            case SettingKind::Choice: {
                int byte = ReadU8(file.image, entry.offset);
                int items = ChoiceCount(entry.choices);
                if (byte >= items) findings.push_back(At(setting, Check::ChoiceBeyondList, entry.offset, byte, items));
                break;
            }
            case SettingKind::Text:
                CheckText(file.image, setting, entry.offset, entry.width, findings);
                break;
            case SettingKind::PrintSetup:
                CheckText(file.image, setting, entry.offset + PrintSetup::name, PrintSetup::nameRoom, findings);
                break;
            default:
                break;
        }
    }
}
