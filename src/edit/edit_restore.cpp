// --restore FILE...: each file and its NAME.bak swap their bytes in one
// transaction, so that a restore can itself be undone.
#include <cstring>
#include <tuple>
#include <vector>

#include "edit/edit_runs.h"
#include "edit/edit_transaction.h"
#include "edit/set_changes.h"
#include "platform/platform.h"
#include "run/report_heading.h"

namespace {

constexpr char kNothingRestored[] = "No file was changed.\n";

// The comparison of the file's old bytes (now its NAME.bak) and its new.
void PrintRestoreText(const RunState& run, EditedFile& file, const std::string& backupName) {
    if (file.kind == FileKind::Session || file.kind == FileKind::KeyTable) {
        PrintChangeText(run, file, backupName.c_str(), {});
        return;
    }
    PrintComparisonHeading(run, KindRow(file.kind).extension, backupName.c_str(), file.name, true);
    bool same = file.before == file.after;
    std::fputs(same ? "Files are identical\n" : "Files differ\n", run.out);
}

}  // namespace

int RunRestore(const RunState& run, const char* const* names, int nameCount) {
    if (run.options.format != OutputFormat::Text) {
        return RefuseRun(run, "rareduzuver: --restore prints text only\n");
    }
    if (nameCount < 1) return RefuseRun(run, "rareduzuver: --restore needs one or more files (see rareduzuver --help)\n");
    bool needsFunctions = false;
    for (int i = 0; i < nameCount; ++i) {
        const FileKindRow* kind = FileKindOf(names[i]);
        if (!kind) {
            return RefuseRun(run, "rareduzuver: %s: the tool reads SES, KEY, BAR and PAD files\n%s", names[i],
                             kNothingRestored);
        }
        needsFunctions |= kind->needsFunctionList;
    }
    FunctionList functions;
    if (needsFunctions) {
        if (int status = LoadFunctionsFor(run, FileKind::KeyTable, functions); status != kStatusOk) return status;
    }
    KeepOptions keep;
    keep.waitSeconds = run.options.waitSeconds;
    keep.backup = false;
    Transaction transaction(run, keep);
    bool dryRun = run.options.dryRun;
    std::vector<std::string> targets;
    for (int i = 0; i < nameCount; ++i) targets.push_back(ChangedPath(names[i]));
    if (!dryRun) {
        KeepRunningOnClosedOutput();
        std::vector<std::string> removed;
        if (int status = transaction.HoldFolders(targets, kNothingRestored, removed); status != kStatusOk) {
            return status;
        }
        for (const std::string& name : removed) {
            std::fprintf(run.out, "%s\n", name.c_str());
        }
    }
    // Two entries per file: the file takes its backup's bytes, the backup
    // the file's.
    std::vector<PlannedFile> planned;
    std::vector<std::string> backupNames;
    for (int i = 0; i < nameCount; ++i) {
        std::string backupPath = targets[static_cast<std::size_t>(i)] + ".bak";
        std::string backupName = targets[static_cast<std::size_t>(i)] == names[i] ? std::string(names[i]) + ".bak"
                                                                                   : backupPath;
        backupNames.push_back(backupName);
        EditedFile current, backup;
        current.name = names[i];
        current.kind = FileKindOf(names[i])->kind;
        backup.name = backupNames.back().c_str();
        backup.readFrom = backupPath.c_str();
        backup.kind = current.kind;
        if (int status = LoadEditedFile(run, &functions, true, kNothingRestored, current); status != kStatusOk ||
            (status = LoadEditedFile(run, &functions, true, kNothingRestored, backup)) != kStatusOk) {
            transaction.Discard(planned);
            return status;
        }
        if (dryRun) continue;
        PlannedFile toFile, toBackup;
        toFile.shown = names[i];
        toFile.target = targets[static_cast<std::size_t>(i)];
        toFile.state = current.state;
        toFile.hash = current.hash;
        toBackup.shown = backupName;
        toBackup.target = backupPath;
        toBackup.state = backup.state;
        toBackup.hash = backup.hash;
        // Each side's tail, past the bytes read, is copied from its own file.
        FileBytes currentBytes = BytesOf(current, current.before, current.length, toFile.target);
        FileBytes backupBytes = BytesOf(backup, backup.before, backup.length, toBackup.target);
        for (auto [plan, from, to] : {std::tuple{&toFile, &currentBytes, &backupBytes},
                                      std::tuple{&toBackup, &backupBytes, &currentBytes}}) {
            std::string why;
            int code = 0;
            planned.push_back(*plan);
            if (!transaction.Prepare(planned.back(), *from, *to, why, code)) {
                transaction.Discard(planned);
                if (code == 0) return RefuseRun(run, "rareduzuver: %s: %s\n%s", plan->shown.c_str(), why.c_str(),
                                                kNothingRestored);
                return RefuseRun(run, "rareduzuver: %s: %s\nrc=%d msg=%s%s", plan->shown.c_str(), why.c_str(), code,
                                 SystemErrorText(code), kNothingRestored);
            }
        }
    }
    if (!dryRun) {
        if (int status = transaction.Commit(planned); status != kStatusOk) return status;
    }
    for (int i = 0; i < nameCount; ++i) {
        // After the swap the backup holds the file's old bytes; in a dry run
        // the file still does.
        EditedFile file, other;
        file.name = names[i];
        file.kind = FileKindOf(names[i])->kind;
        std::string backupPath = targets[static_cast<std::size_t>(i)] + ".bak";
        if (dryRun) {
            file.readFrom = nullptr;
            other.readFrom = backupPath.c_str();
        } else {
            file.readFrom = backupPath.c_str();
            other.readFrom = nullptr;
        }
        other.name = names[i];
        other.kind = file.kind;
        if (LoadEditedFile(run, &functions, false, "", file) != kStatusOk ||
            LoadEditedFile(run, &functions, false, "", other) != kStatusOk) {
            continue;
        }
        file.after = other.before;
        PrintRestoreText(run, file, backupNames[static_cast<std::size_t>(i)]);
    }
    transaction.Finish(planned);
    if (dryRun) std::fputs("\nDry run: no file was written.\n", run.out);
    return kStatusOk;
}
