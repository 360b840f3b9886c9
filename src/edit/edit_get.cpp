// --get PATH FILE...: the value at PATH of every file, as the listing shows
// it. Every file is read and its value found before anything is printed,
// so a refusal is the run's whole output.
#include <memory>

#include "edit/edit_files.h"
#include "edit/edit_runs.h"
#include "edit/get_rows.h"

int RunGet(const RunState& run, const char* path, const char* const* names, int nameCount) {
    if (nameCount < 1) return RefuseRun(run, "rareduzuver: --get PATH needs one or more files (see rareduzuver --help)\n");
    auto files = std::make_unique<EditedFile[]>(static_cast<std::size_t>(nameCount));
    bool needsFunctions = false;
    EditPath paths[4];
    for (int i = 0; i < nameCount; ++i) {
        EditedFile& file = files[static_cast<std::size_t>(i)];
        file.name = names[i];
        const FileKindName* kind = FileKindOf(file.name);
        if (!kind) {
            return RefuseRun(run, "rareduzuver: %s: the tool reads SES, KEY, BAR and PAD files\n", file.name);
        }
        file.kind = kind->kind;
        if (std::string refused = ParsePath(file.kind, path, paths[static_cast<int>(file.kind)]); !refused.empty()) {
            return RefuseRun(run, "rareduzuver: %s: %s\n", path, refused.c_str());
        }
        needsFunctions |= file.kind != FileKind::Session;
    }
    FunctionList functions;
    if (needsFunctions) {
        if (int status = LoadFunctionsFor(run, FileKind::KeyTable, functions); status != kStatusOk) return status;
    }
    GetRows rows{path, {}};
    for (int i = 0; i < nameCount; ++i) {
        EditedFile& file = files[static_cast<std::size_t>(i)];
        if (int status = LoadEditedFile(run, &functions, false, "", file); status != kStatusOk) return status;
        std::string value;
        std::string refused = ShowField(file.context, file.Before(), paths[static_cast<int>(file.kind)], value);
        if (!refused.empty()) return RefuseRun(run, "rareduzuver: %s: %s: %s\n", file.name, path, refused.c_str());
        rows.rows.push_back({file.name, std::move(value)});
        // The value is all this run needs of the file: its bytes go now
        // (an assignment of {} would keep their room).
        std::vector<std::uint8_t>().swap(file.before);
    }
    switch (run.options.format) {
        case OutputFormat::Json: WriteGetJson(run, rows); break;
        case OutputFormat::Csv: WriteGetCsv(run, rows); break;
        default: PrintGetText(run, rows); break;
    }
    return kStatusOk;
}
