/*
 * Answers three questions for each kind of parameter file: is an image's version known, what
 * refusal applies when it is not, and which version texts a message names. One private table,
 * kKindVersions, holds a row per kind, in FileKind order. RowsInOrder checks that order at compile
 * time, so RowOf can index the table by the enum value. Each public function reads one field of
 * the kind's row. Key tables pass the image to KeyCountOf, so their answer is a key count; the
 * other kinds answer 1 or 0 by matching their single version text.
 */
#include "kinds/file_versions.h"

#include <iterator>
#include <string_view>

#include "image/rows_in_order.h"
#include "keys/key_table_file.h"
#include "panels/panel_file.h"
#include "session/session_profile.h"

namespace {

// known returns a key table's key count, or 1 or 0 for other kinds; texts holds textCount entries,
// and entry 0 must exist because VersionsRead reads it unconditionally.
struct KindVersions {
    FileKind kind;
    int (*known)(FileImage image);
    const char* refusal;
    const char* const* texts;  // each padded to 20 characters
    int textCount;
};

constexpr const char* kSessionTexts[] = {kSessionVersion};
constexpr const char* kKeyTableTexts[] = {kKeyTableVersions[0].text, kKeyTableVersions[1].text,
                                          kKeyTableVersions[2].text};
// This only checks that the list keeps pace with kKeyTableVersions; the count 3 in the key table
// row below is written separately and has to match.
static_assert(std::size(kKeyTableTexts) == std::size(kKeyTableVersions));
constexpr const char* kToolbarTexts[] = {kToolbar.magic};
constexpr const char* kKeypadTexts[] = {kKeypad.magic};

constexpr KindVersions kKindVersions[] = {
    {FileKind::Session, [](FileImage image) { return HasVersionText(image, kSessionVersion) ? 1 : 0; },
     kSessionVersionRefusal, kSessionTexts, 1},
    {FileKind::KeyTable, KeyCountOf, kKeyTableVersionRefusal, kKeyTableTexts, 3},
    {FileKind::Toolbar, [](FileImage image) { return HasVersionText(image, kToolbar.magic) ? 1 : 0; },
     kToolbar.versionMessage, kToolbarTexts, 1},
    {FileKind::Keypad, [](FileImage image) { return HasVersionText(image, kKeypad.magic) ? 1 : 0; },
     kKeypad.versionMessage, kKeypadTexts, 1},
};

static_assert(RowsInOrder(kKindVersions, &KindVersions::kind));

// Indexing by the enum value is sound only while the static_assert above holds.
const KindVersions& RowOf(FileKind kind) { return kKindVersions[static_cast<int>(kind)]; }

// Strips the padding blanks; a text of blanks alone yields an empty view.
std::string_view Trimmed(const char* text) {
    std::string_view view(text);
    while (!view.empty() && view.back() == ' ') view.remove_suffix(1);
    return view;
}

}  // namespace

int KnownVersion(FileKind kind, FileImage image) { return RowOf(kind).known(image); }

const char* VersionRefusal(FileKind kind) { return RowOf(kind).refusal; }

std::string VersionsRead(FileKind kind) {
    const KindVersions& row = RowOf(kind);
    std::string texts(Trimmed(row.texts[0]));
    for (int at = 1; at < row.textCount; ++at) {
        // After the first, the version number alone: its last word.
        std::string_view text = Trimmed(row.texts[at]);
        texts += at + 1 == row.textCount ? " or " : ", ";
        // With no blank in the text, rfind gives npos, and npos + 1 wraps to 0, so the whole text
        // is kept.
        texts += text.substr(text.rfind(' ') + 1);
    }
    return texts;
}
