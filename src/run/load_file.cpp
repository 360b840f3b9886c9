// Names, kinds and loading of a run's files.
#include "run/load_file.h"

#include <cstring>
#include <memory>
#include <string>

#include "output/progress.h"

const char* ExtensionOf(const char* name) {
    const char* dot = std::strrchr(name, '.');
    return dot ? dot + 1 : "";
}

std::string KindExtensionOf(const char* name) {
    std::string rest(name);
    // NAME.bak.~N~, a numbered backup, is read as NAME.bak.
    if (std::size_t tilde = rest.rfind(".~"); tilde != std::string::npos && rest.size() > tilde + 3 &&
        rest.back() == '~' &&
        rest.find_first_not_of("0123456789", tilde + 2) == rest.size() - 1) {
        rest.resize(tilde);
    }
    std::size_t dot = rest.rfind('.');
    if (dot != std::string::npos && SameExtension(rest.c_str() + dot + 1, "BAK")) {
        std::string stem = rest.substr(0, dot);
        if (stem.find('.') != std::string::npos) return ExtensionOf(stem.c_str());
    }
    return ExtensionOf(name);
}

// Extensions are compared in full after upper-casing, however long.
bool SameExtension(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (UpperCaseLetter(*a) != UpperCaseLetter(*b)) return false;
    }
    return *a == *b;
}

// Opens, allocates, reads and closes, in the order of the Windows calls.
LoadFailure LoadFileImage(const char* name, OwnedBlock& block, std::uint32_t* got, std::int64_t* length,
                          Sha256* digest, std::size_t longest) {
    StepProgress();
    if (std::strlen(name) > longest) return LoadFailure::NameTooLong;
    FileHandle handle;
    if (!OpenFileForRead(name, &handle)) return LoadFailure::Open;
    if (length && !FileLength(handle, length)) {
        CloseFile(handle);
        return LoadFailure::Read;
    }
    if (!block) block.reset(AllocateZeroedBlock(kImageSize));
    LoadFailure failure = LoadFailure::None;
    if (!block) {
        failure = LoadFailure::Memory;
    } else if (std::uint32_t read = 0; !ReadWholeFile(handle, block.get(), kImageSize, &read)) {
        failure = LoadFailure::Read;
    } else {
        if (got) *got = read;
        if (digest) {
            digest->Add(block.get(), read);
            // The rest of a longer file (a regular file fills the block when
            // it has more), through a small buffer of its own.
            constexpr std::uint32_t kPiece = 1 << 16;
            std::unique_ptr<std::uint8_t[]> piece;
            if (read == kImageSize) piece = std::make_unique_for_overwrite<std::uint8_t[]>(kPiece);
            while (piece && read > 0) {
                if (!ReadWholeFile(handle, piece.get(), kPiece, &read)) {
                    failure = LoadFailure::Read;
                    break;
                }
                digest->Add(piece.get(), read);
            }
        }
    }
    CloseFile(handle);
    return failure;
}

int LoadFailureCode(LoadFailure failure) {
    return failure == LoadFailure::NameTooLong ? NameTooLongErrorCode() : LastErrorCode();
}

int RefuseWithSystemError(const RunState& run, const char* name, LoadFailure failure) {
    int code = LoadFailureCode(failure);
    return RefuseRun(run, "Error opening file %s\nrc=%d msg=%s", name, code, SystemErrorText(code));
}
