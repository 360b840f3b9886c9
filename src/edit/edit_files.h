// The files of a --get or --set run: each read whole through the platform
// layer, its kind told by its extension and its version checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "edit/edit_field.h"
#include "platform/platform.h"
#include "run/run_state.h"

struct EditedFile {
    const char* name = "";
    FileKind kind = FileKind::Session;
    // All the file's bytes as read, then zeros up to kImageSize at least, so
    // that the image readers see the file as every listing does.
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;  // for update: `before` with the changes made
    std::size_t length = 0;           // the file's length as read
    std::size_t newLength = 0;        // its length once changed: fields past its end extend it
    bool changed = false;
    EditContext context;
    // Where the bytes are read from when not from `name` (the old bytes a
    // run keeps beside the file), and the file as read.
    const char* readFrom = nullptr;
    FileState state;
    std::uint64_t hash = 0;

    FileImage Before() const { return {before.data()}; }
    FileImage After() const { return {after.data()}; }
};

// Reads `file.name` (or `file.readFrom`; for update: a file held open or read-only is refused)
// and checks its version. `functions` serves key tables, toolbars and
// keypads. Returns kStatusOk, or kStatusError after printing the refusal
// followed by `afterRefusal`.
int LoadEditedFile(const RunState& run, const FunctionList* functions, bool forUpdate, const char* afterRefusal,
                   EditedFile& file);

// The function list for files of `kind`, loaded once per run as every
// report of bindings loads it; sessions need none. Returns kStatusOk or the
// status of the refused run.
int LoadFunctionsFor(const RunState& run, FileKind kind, FunctionList& functions);
