// A file's kind by its name, and the versions of a kind as a message
// names them.
#include "kinds/file_kinds.h"

#include <string_view>

#include "run/load_file.h"

namespace {

std::string_view Trimmed(const char* text) {
    std::string_view view(text);
    while (!view.empty() && view.back() == ' ') view.remove_suffix(1);
    return view;
}

}  // namespace

const FileKindRow* FileKindOf(const char* name) {
    std::string extension = KindExtensionOf(name);
    for (const FileKindRow& kind : kFileKinds) {
        if (SameExtension(extension.c_str(), kind.extension)) return &kind;
    }
    return nullptr;
}

std::string VersionsRead(FileKind kind) {
    const FileKindRow& row = KindRow(kind);
    std::string texts(Trimmed(row.versionTexts[0]));
    for (int at = 1; at < row.versionTextCount; ++at) {
        // After the first, the version number alone: its last word.
        std::string_view text = Trimmed(row.versionTexts[at]);
        texts += at + 1 == row.versionTextCount ? " or " : ", ";
        texts += text.substr(text.rfind(' ') + 1);
    }
    return texts;
}
