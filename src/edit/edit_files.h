// The files of a --get, --set or --restore run: each read as far as the
// formats reach (its first kImageSize bytes) through the platform layer,
// its kind told by its extension and its version checked. What lies past
// them, the tail of a longer file, is never read into memory: a change
// copies it piece by piece.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "edit/edit_field.h"
#include "edit/edit_transaction.h"
#include "platform/platform.h"
#include "run/run_state.h"

struct EditedFile {
    const char* name = "";
    FileKind kind = FileKind::Session;
    // The file's bytes as read, up to kImageSize, then zeros up to
    // kImageSize, so that the image readers see the file as every listing
    // does.
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;  // for update: `before` with the changes made
    std::size_t length = 0;           // the count of bytes read, at most kImageSize
    // Its length once changed: fields past the end of a shorter file extend
    // it; no field lies past kImageSize, so a longer file keeps its length.
    std::size_t newLength = 0;
    std::int64_t tailLength = 0;  // the bytes past kImageSize, left unread
    bool changed = false;
    EditContext context;
    // Where the bytes are read from when not from `name` (the old bytes a
    // run keeps beside the file), and the file as read.
    const char* readFrom = nullptr;
    FileState state;
    std::uint64_t hash = 0;  // BytesHash of the `length` bytes read

    FileImage Before() const { return {before.data()}; }
    FileImage After() const { return {after.data()}; }
};

// Reads `file.name` (or `file.readFrom`; for update: a file held open or read-only is refused)
// and checks its version. `functions` serves key tables, toolbars and
// keypads. Returns kStatusOk, or kStatusError after printing the refusal
// followed by `afterRefusal`; with `unreadable`, a file that cannot be
// opened or read is not refused but gets its open message there (the file
// then holds no bytes) and kStatusOk.
int LoadEditedFile(const RunState& run, const FunctionList* functions, bool forUpdate, const char* afterRefusal,
                   EditedFile& file,
                   std::string* unreadable = nullptr);

// The bytes a change writes from `file` as read: `block` (its `before` or
// `after`) up to `blockSize`, then its tail copied from `path`, the file it
// was read from.
FileBytes BytesOf(const EditedFile& file, const std::vector<std::uint8_t>& block, std::size_t blockSize,
                  const std::string& path);

// The function list for files of `kind`, loaded once per run as every
// report of bindings loads it; sessions need none. Returns kStatusOk or the
// status of the refused run.
int LoadFunctionsFor(const RunState& run, FileKind kind, FunctionList& functions);
