// --get PATH [--get PATH...] FILE...: the value at each path of every file,
// as the listing shows it. Every file is read and its values found before
// anything is printed, so a refusal is the run's whole output.
#include <iterator>
#include <string>
#include <memory>
#include <utility>

#include "edit/edit_files.h"
#include "edit/edit_runs.h"
#include "edit/get_rows.h"
#include "run/load_file.h"

int RunGet(const RunState& run, const std::vector<const char*>& paths, const char* const* names, int nameCount) {
    if (nameCount < 1) return RefuseRun(run, "rareduzuver: --get PATH needs one or more files (see rareduzuver --help)\n");
    // A path asked for twice (letter case aside, as labels are matched)
    // would make two columns of one name, which PowerShell refuses.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        for (std::size_t earlier = 0; earlier < i; ++earlier) {
            if (SameExtension(paths[i], paths[earlier])) {
                return RefuseRun(run, "rareduzuver: --get %s: asked for twice (also as %s)\n", paths[i], paths[earlier]);
            }
        }
    }
    auto files = std::make_unique<EditedFile[]>(static_cast<std::size_t>(nameCount));
    bool needsFunctions = false;
    // Each path as each kind reads it.
    std::vector<EditPath> parsed(paths.size() * std::size(kFileKindNames));
    auto pathOf = [&](FileKind kind, std::size_t path) -> EditPath& {
        return parsed[path * std::size(kFileKindNames) + static_cast<std::size_t>(kind)];
    };
    bool kindSeen[std::size(kFileKindNames)] = {};
    for (int i = 0; i < nameCount; ++i) {
        EditedFile& file = files[static_cast<std::size_t>(i)];
        file.name = names[i];
        const FileKindName* kind = FileKindOf(file.name);
        if (!kind) {
            return RefuseRun(run, "rareduzuver: %s: the tool reads SES, KEY, BAR and PAD files\n", file.name);
        }
        file.kind = kind->kind;
        needsFunctions |= file.kind != FileKind::Session;
        if (std::exchange(kindSeen[static_cast<int>(file.kind)], true)) continue;
        for (std::size_t path = 0; path < paths.size(); ++path) {
            if (std::string refused = ParsePath(file.kind, paths[path], pathOf(file.kind, path)); !refused.empty()) {
                return RefuseRun(run, "rareduzuver: %s: %s\n", paths[path], refused.c_str());
            }
        }
    }
    FunctionList functions;
    if (needsFunctions) {
        if (int status = LoadFunctionsFor(run, FileKind::KeyTable, functions); status != kStatusOk) return status;
    }
    GetRows rows{paths, {}};
    rows.rows.reserve(static_cast<std::size_t>(nameCount));
    // A file that cannot be read (held by another program with no sharing,
    // access denied) is named in the output, and the others go on.
    int status = kStatusOk;
    for (int i = 0; i < nameCount; ++i) {
        EditedFile& file = files[static_cast<std::size_t>(i)];
        std::string unreadable;
        if (int refused = LoadEditedFile(run, &functions, false, "", file, &unreadable); refused != kStatusOk) {
            return refused;
        }
        GetRow& row = rows.rows.emplace_back(GetRow{file.name, std::vector<std::string>(paths.size()), {}});
        if (!unreadable.empty()) {
            row.error = std::move(unreadable);
            status = kStatusError;
            continue;
        }
        for (std::size_t path = 0; path < paths.size(); ++path) {
            std::string refused = ShowField(file.context, file.Before(), pathOf(file.kind, path), row.values[path]);
            if (!refused.empty()) {
                return RefuseRun(run, "rareduzuver: %s: %s: %s\n", file.name, paths[path], refused.c_str());
            }
        }
        // The values are all this run needs of the file: its bytes go now
        // (an assignment of {} would keep their room).
        std::vector<std::uint8_t>().swap(file.before);
    }
    switch (run.options.format) {
        case OutputFormat::Json: WriteGetJson(run, rows); break;
        case OutputFormat::Csv: WriteGetCsv(run, rows); break;
        default: PrintGetText(run, rows); break;
    }
    return status;
}
