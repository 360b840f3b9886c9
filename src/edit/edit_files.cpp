// Reading the files of a --get or --set run and checking their versions,
// with the messages the listings give, naming the file.
#include "edit/edit_files.h"

#include <algorithm>
#include <cstring>

#include "binding/binding.h"
#include "edit/edit_transaction.h"
#include "keys/key_table_file.h"
#include "kinds/file_kinds.h"
#include "output/progress.h"
#include "panels/panel_file.h"
#include "platform/platform.h"
#include "session/session_profile.h"

namespace {

// The longest name RunState::firstName can hold, one byte being kept for the terminating null; a
// longer name is refused before any read is tried.
constexpr std::size_t kLongestName = sizeof(RunState::firstName) - 1;

// Why the file's version is not read, or nullptr.
const char* VersionRefusal(EditedFile& file) {
    // A result of zero means the version is not known. For a key table a nonzero result is kept as
    // the context's key count, which later reads of its rows go by.
    int known = KnownVersion(file.kind, file.Before());
    if (file.kind == FileKind::KeyTable) file.context.keyCount = known;
    return known ? nullptr : VersionRefusal(file.kind);
}

}  // namespace

int LoadEditedFile(const RunState& run, const FunctionList* functions, bool forUpdate, const char* afterRefusal,
                   EditedFile& file, std::string* unreadable) {
    StepProgress();
    const char* from = file.readFrom ? file.readFrom : file.name;
    // The name is checked first, so a name that is too long is never opened. The read takes at
    // most kImageSize bytes.
    bool read = std::strlen(file.name) <= kLongestName &&
                ReadFileWithState(from, forUpdate, file.before, file.state, static_cast<std::size_t>(kImageSize));
    if (!read) {
        // The name length is checked again here so that a name that is too long gets its own error
        // code rather than whatever error the system last left.
        int code = std::strlen(file.name) > kLongestName ? NameTooLongErrorCode() : LastErrorCode();
        if (unreadable) {
            *unreadable = std::string("Error opening file ") + file.name + "\nrc=" + std::to_string(code) +
                          " msg=" + SystemErrorText(code);
            // The open message goes to the caller and the run is not refused. The caller must
            // check `unreadable` to see that no bytes were read.
            return kStatusOk;
        }
        return RefuseRun(run, "Error opening file %s\nrc=%d msg=%s%s", file.name, code, SystemErrorText(code),
                         afterRefusal);
    }
    file.length = file.before.size();
    // The part of the file past the bytes read is never negative. For example, a file of
    // kImageSize + 100 bytes gives a tail of 100, and a shorter file gives 0.
    file.tailLength = std::max<std::int64_t>(file.state.size - static_cast<std::int64_t>(file.length), 0);
    // The hash and the length are taken before the padding below, so they cover only the file's
    // own bytes.
    file.hash = BytesHash(file.before.data(), file.length);
    file.newLength = file.length;
    // Zeros pad the image so that readers can reach any offset below kImageSize, even in a short
    // file.
    if (file.before.size() < static_cast<std::size_t>(kImageSize)) file.before.resize(kImageSize, 0);
    file.context.kind = file.kind;
    file.context.functions = functions;
    // This must come after context.kind is set and the image is padded, because the version is
    // read from Before() according to file.kind.
    if (const char* refused = VersionRefusal(file)) {
        return RefuseRun(run, "rareduzuver: %s: %s\n%s", file.name, refused, afterRefusal);
    }
    if (forUpdate) file.after = file.before;
    return kStatusOk;
}

FileBytes BytesOf(const EditedFile& file, const std::vector<std::uint8_t>& block, std::size_t blockSize,
                  const std::string& path) {
    FileBytes bytes;
    bytes.block = block.data();
    bytes.blockSize = blockSize;
    // A file with no tail leaves the tail fields at their defaults, so only `block` is written.
    if (file.tailLength > 0) {
        bytes.tailOf = path;
        bytes.tailAt = static_cast<std::int64_t>(file.length);
        bytes.tailSize = file.tailLength;
        bytes.hashBeforeTail = file.hash;
    }
    return bytes;
}

int LoadFunctionsFor(const RunState& run, FileKind kind, FunctionList& functions) {
    // Kinds that need no function list return kStatusOk and leave `functions` untouched.
    if (!KindRow(kind).needsFunctionList) return kStatusOk;
    return LoadReportFunctionList(run, functions);
}
