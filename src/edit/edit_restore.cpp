// --restore FILE...: each file and its NAME.bak swap their bytes in one
// transaction, so that a restore can itself be undone.
#include <cstring>
#include <tuple>
#include <vector>

#include "edit/change_report.h"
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

// Stages the swap of the file and its backup: the file takes its backup's
// bytes, and its old bytes become the backup, as --set keeps them; each
// side's tail past the bytes read is copied from its own file. Two files
// are prepared, not one for each side: on Windows a file made is a search
// of the whole folder under Wine, and a swap's two sides hold the same two
// contents.
std::string StageSwap(Transaction& transaction, const EditedFile& current, const EditedFile& backup,
                      const std::string& target, const std::string& backupPath) {
    PlannedFile swap;
    swap.shown = current.name;
    swap.target = target;
    swap.backup = backupPath;
    swap.state = current.state;
    swap.hash = current.hash;
    swap.swap = true;
    swap.backupShown = backup.name;
    swap.backupState = backup.state;
    swap.backupHash = backup.hash;
    return transaction.Stage(swap, BytesOf(current, current.before, current.length, target),
                             BytesOf(backup, backup.before, backup.length, backupPath));
}

}  // namespace

int RunRestore(const RunState& run, const char* const* names, int nameCount) {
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
    Transaction transaction(keep);
    bool dryRun = run.options.dryRun;
    std::vector<std::string> targets;
    for (int i = 0; i < nameCount; ++i) targets.push_back(ChangedPath(names[i]));
    if (!dryRun) {
        if (int status = HoldForRun(run, transaction, targets, kNothingRestored, true); status != kStatusOk) {
            return status;
        }
    }
    // Each file's comparison, gathered as it is read: the file's bytes now
    // against its backup's, which it takes.
    GatheredText text;
    if (int status = text.Open(run, kNothingRestored); status != kStatusOk) return status;
    const RunState gathering = text.Into(run);
    for (int i = 0; i < nameCount; ++i) {
        const std::string& target = targets[static_cast<std::size_t>(i)];
        std::string backupPath = target + ".bak";
        std::string backupName = target == names[i] ? std::string(names[i]) + ".bak" : backupPath;
        EditedFile current, backup;
        current.name = names[i];
        current.kind = FileKindOf(names[i])->kind;
        backup.name = backupName.c_str();
        backup.readFrom = backupPath.c_str();
        backup.kind = current.kind;
        if (int status = LoadEditedFile(run, &functions, true, kNothingRestored, current); status != kStatusOk ||
            (status = LoadEditedFile(run, &functions, true, kNothingRestored, backup)) != kStatusOk) {
            return status;
        }
        if (!dryRun) {
            if (std::string refusal = StageSwap(transaction, current, backup, target, backupPath); !refusal.empty()) {
                return RefuseChange(run, refusal, kNothingRestored);
            }
        }
        current.after = backup.before;
        PrintRestoreText(gathering, current, backupName);
    }
    if (!dryRun) {
        if (int status = CommitForRun(run, transaction); status != kStatusOk) return status;
    }
    text.CopyTo(run.out);
    // The old bytes of a file the backup could not take, and where they are.
    for (const PlannedFile& file : transaction.Files()) std::fputs(file.backupTrouble.c_str(), run.out);
    if (dryRun) std::fputs("\nDry run: no file was written.\n", run.out);
    return kStatusOk;
}
