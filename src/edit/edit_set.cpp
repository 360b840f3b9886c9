// --set PATH VALUE ... FILE...: every change is checked against every file
// before any file is written; then each changed file is replaced in one
// step, its original kept as NAME.bak, and its change printed.
#include <cstring>
#include <memory>

#include "edit/edit_runs.h"
#include "edit/set_changes.h"
#include "platform/platform.h"

namespace {

constexpr char kNothingChanged[] = "No file was changed.\n";

// Reads the paths and values for files of `kind`. Returns kStatusOk or the
// status of the refused run.
int ReadChanges(const RunState& run, FileKind kind, const std::vector<SetRequest>& sets,
                std::vector<SetChange>& changes) {
    for (const SetRequest& set : sets) {
        SetChange change{set.path, {}, {}};
        if (std::string refused = ParsePath(kind, set.path, change.path); !refused.empty()) {
            return RefuseRun(run, "rareduzuver: %s: %s\n%s", set.path, refused.c_str(), kNothingChanged);
        }
        if (!ArgumentToFileText(set.value, change.value)) {
            return RefuseRun(run, "rareduzuver: %s: the value has a character that the files' single-byte encoding "
                                  "(ISO-8859-1) cannot hold\n%s", set.path, kNothingChanged);
        }
        for (const SetChange& earlier : changes) {
            if (earlier.path == change.path) {
                return RefuseRun(run, "rareduzuver: %s: given a value twice (also as %s)\n%s", set.path,
                                 earlier.pathText, kNothingChanged);
            }
        }
        changes.push_back(std::move(change));
    }
    return kStatusOk;
}

// Makes every change in `file.after`. A value the file already shows
// leaves its bytes as they were. Returns kStatusOk or the status of the
// refused run.
int MakeChanges(const RunState& run, EditedFile& file, const std::vector<SetChange>& changes) {
    std::vector<std::string> shown(changes.size());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const SetChange& change = changes[i];
        std::string before;
        std::string refused = ShowField(file.context, file.After(), change.path, before);
        std::vector<std::uint8_t> kept = file.after;
        FieldSpans spans;
        if (refused.empty()) refused = SetField(file.context, file.after, change.path, change.value, spans);
        if (!refused.empty()) {
            return RefuseRun(run, "rareduzuver: %s: %s: %s\n%s", file.name, change.pathText, refused.c_str(),
                             kNothingChanged);
        }
        ShowField(file.context, file.After(), change.path, shown[i]);
        if (shown[i] == before) {
            file.after.swap(kept);
            continue;
        }
        for (int span = 0; span < spans.count; ++span) {
            std::size_t end = static_cast<std::size_t>(spans.offset[span] + spans.size[span]);
            if (end > file.newLength) file.newLength = end;
        }
        file.changed = true;
    }
    // In a damaged toolbar or keypad two buttons can share bytes: a later
    // change would then undo an earlier one.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        std::string now;
        std::string refused = ShowField(file.context, file.After(), changes[i].path, now);
        if (!refused.empty() || now != shown[i]) {
            return RefuseRun(run, "rareduzuver: %s: %s: another change of this run writes the same bytes (the file's "
                                  "records overlap)\n%s", file.name, changes[i].pathText, kNothingChanged);
        }
    }
    return kStatusOk;
}

// Where a write failed: which files were written and which were not.
int RefuseWrite(const RunState& run, const std::unique_ptr<EditedFile[]>& files, int count, int failed,
                const char* failedName) {
    int code = LastErrorCode();
    std::string written, unwritten;
    for (int i = 0; i < count; ++i) {
        const EditedFile& file = files[static_cast<std::size_t>(i)];
        std::string& list = i < failed && file.changed ? written : unwritten;
        list += list.empty() ? "" : ", ";
        list += file.name;
    }
    return RefuseRun(run, "rareduzuver: writing %s failed\nrc=%d msg=%sChanged: %s\nNot changed: %s\n", failedName,
                     code, SystemErrorText(code), written.empty() ? "none" : written.c_str(), unwritten.c_str());
}

}  // namespace

int RunSet(const RunState& run, const std::vector<SetRequest>& sets, const char* const* names, int nameCount) {
    if (run.options.format != OutputFormat::Text) {
        return RefuseRun(run, "rareduzuver: --set prints text only (read the values back with --get --json)\n");
    }
    if (nameCount < 1) return RefuseRun(run, "rareduzuver: --set PATH VALUE needs one or more files (see rareduzuver --help)\n");
    auto files = std::make_unique<EditedFile[]>(static_cast<std::size_t>(nameCount));
    for (int i = 0; i < nameCount; ++i) {
        EditedFile& file = files[static_cast<std::size_t>(i)];
        file.name = names[i];
        const FileKindName* kind = FileKindOf(file.name);
        if (!kind) {
            return RefuseRun(run, "rareduzuver: %s: the tool reads SES, KEY, BAR and PAD files\n%s", file.name,
                             kNothingChanged);
        }
        file.kind = kind->kind;
        if (file.kind != files[0].kind) {
            return RefuseRun(run, "rareduzuver: %s: --set changes files of one kind, as %s\n%s", file.name,
                             files[0].name, kNothingChanged);
        }
    }
    FileKind kind = files[0].kind;
    std::vector<SetChange> changes;
    if (int status = ReadChanges(run, kind, sets, changes); status != kStatusOk) return status;
    FunctionList functions;
    if (int status = LoadFunctionsFor(run, kind, functions); status != kStatusOk) return status;

    // Every check, for every file, before any write.
    for (int i = 0; i < nameCount; ++i) {
        EditedFile& file = files[static_cast<std::size_t>(i)];
        if (int status = LoadEditedFile(run, &functions, true, kNothingChanged, file); status != kStatusOk) return status;
        if (int status = MakeChanges(run, file, changes); status != kStatusOk) return status;
    }

    bool backup = !run.options.noBackup;
    for (int i = 0; i < nameCount; ++i) {
        EditedFile& file = files[static_cast<std::size_t>(i)];
        std::string backupName = std::string(file.name) + ".bak";
        bool keepsBackup = backup && file.changed;
        if (file.changed && !run.options.dryRun) {
            if (keepsBackup &&
                !ReplaceFileAtomically(backupName.c_str(), file.before.data(), file.length, file.name)) {
                return RefuseWrite(run, files, nameCount, i, backupName.c_str());
            }
            if (file.after.size() < file.newLength) file.after.resize(file.newLength, 0);
            if (!ReplaceFileAtomically(file.name, file.after.data(), file.newLength, file.name)) {
                return RefuseWrite(run, files, nameCount, i, file.name);
            }
        }
        PrintChangeText(run, file, keepsBackup ? backupName.c_str() : file.name, changes);
    }
    if (run.options.dryRun) std::fputs("\nDry run: no file was written.\n", run.out);
    return kStatusOk;
}
