// --set PATH VALUE ... FILE...: every change is checked against every file
// and prepared beside it before any file is replaced; then all the files
// are replaced together (or none), each original kept as NAME.bak, and
// each file's change printed.
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "edit/edit_runs.h"
#include "edit/edit_transaction.h"
#include "edit/set_changes.h"
#include "output/json_writer.h"
#include "output/visible_text.h"
#include "run/report_json.h"
#include "platform/platform.h"

namespace {

constexpr char kNothingChanged[] = "No file was changed.\n";

// Why a value (UTF-8, as a run with options reads its arguments) cannot be
// a file's text: its first character past U+00FF, or its first byte that is
// not UTF-8.
std::string FileTextRefusal(const char* value) {
    const auto* data = reinterpret_cast<const unsigned char*>(value);
    const std::size_t size = std::strlen(value);
    for (std::size_t at = 0; at < size;) {
        const std::size_t length = Utf8SequenceLength(data + at, size - at);
        if (length == 0) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "the value holds the byte %02X, which is no UTF-8 text (a run with options reads its "
                          "arguments as UTF-8)",
                          data[at]);
            return text;
        }
        std::uint32_t code = length == 1 ? data[at] : data[at] & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (data[at + i] & 0x3F);
        if (code > 0xFF) {
            char text[320];
            std::snprintf(text, sizeof text,
                          "%.*s (U+%04X) cannot be written: a text in these files is one byte a character, read and "
                          "written as ISO-8859-1 (as the JSON output shows it), so it holds only the characters up "
                          "to U+00FF (such as \xC3\xA9, \xC3\xBC and \xC3\x9F)",
                          static_cast<int>(length), value + at, static_cast<unsigned>(code));
            return text;
        }
        at += length;
    }
    return "the value cannot be a text of these files";
}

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
            return RefuseRun(run, "rareduzuver: %s: %s\n%s", set.path, FileTextRefusal(set.value).c_str(),
                             kNothingChanged);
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
    if (file.after.size() < file.newLength) file.after.resize(file.newLength, 0);
    return kStatusOk;
}

// What a run needs of each named file once its bytes are gone: its fate
// and where its old bytes are.
struct SetFile {
    const char* name;
    std::size_t planned = 0;  // its entry in the transaction, when it changes
    bool changes = false;
    bool repeated = false;  // the same file named again: changed once
};

// The name the comparison gives the old bytes: where they are kept (the
// backup, or the numbered backup that took them when the backup could
// not), otherwise the file's own.
std::string BeforeName(const SetFile& file, const PlannedFile* planned) {
    if (!planned || planned->backup.empty()) return file.name;
    if (planned->oldBytesAt == OldBytesPlace::KeptAs) return planned->keptAs;
    return planned->target == file.name ? std::string(file.name) + ".bak" : planned->backup;
}

// The file's change as text: its comparison, then what became of an earlier
// backup.
void PrintFileText(const RunState& run, const EditedFile& file, const SetFile& set, const PlannedFile* planned,
                   const KeepOptions& keep, const std::vector<SetChange>& changes) {
    std::string beforeName = BeforeName(set, planned);
    PrintChangeText(run, file, beforeName.c_str(), changes);
    if (planned && !planned->backupTrouble.empty()) {
        std::fputs(planned->backupTrouble.c_str(), run.out);
    } else if (planned && planned->replacedBackup && !run.options.dryRun) {
        if (keep.numbered) {
            std::fprintf(run.out, "The earlier %s is kept as %s.\n", beforeName.c_str(),
                         planned->numberedBackup.empty() ? "a numbered backup" : planned->numberedBackup.c_str());
        } else {
            std::fprintf(run.out, "The earlier %s was replaced (--numbered-backups keeps each one).\n",
                         beforeName.c_str());
        }
    }
}

void WriteFileJson(JsonWriter& json, const EditedFile& file, const SetFile& set, const PlannedFile* planned,
                   const std::vector<SetChange>& changes, bool dryRun) {
    json.BeginObject();
    json.Key("file");
    json.Text(set.name);
    json.Key("result");
    json.Text(!set.changes ? "unchanged" : dryRun ? "would change" : "changed");
    json.Key("backup");
    if (planned && !planned->backup.empty() && !dryRun) {
        std::string name = BeforeName(set, planned);
        json.Text(name.c_str());
    } else {
        json.Null();
    }
    if (planned && !planned->numberedBackup.empty()) {
        json.Key("earlierBackup");
        json.Text(planned->numberedBackup.c_str());
    }
    if (planned && !planned->backupTrouble.empty()) {
        json.Key("warning");
        json.Text(planned->backupTrouble.c_str());
    }
    json.Key("changes");
    json.BeginArray();
    for (const SetChange& change : changes) {
        std::string before, after;
        ShowField(file.context, file.Before(), change.path, before);
        ShowField(file.context, file.After(), change.path, after);
        if (before == after) continue;
        json.BeginObject();
        json.Key("path");
        std::string name = PathName(file.kind, change.path);
        json.Text(name.c_str());
        json.Key("before");
        json.Text(before.data(), before.size());
        json.Key("after");
        json.Text(after.data(), after.size());
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

}  // namespace

int RunSet(const RunState& run, const std::vector<SetRequest>& sets, const char* const* names, int nameCount) {
    if (run.options.format != OutputFormat::Text && run.options.format != OutputFormat::Json) {
        return RefuseRun(run, "rareduzuver: --set prints text or JSON (--csv goes with --table or --get)\n");
    }
    if (nameCount < 1) return RefuseRun(run, "rareduzuver: --set PATH VALUE needs one or more files (see rareduzuver --help)\n");
    std::vector<SetFile> files(static_cast<std::size_t>(nameCount));
    FileKind kind = FileKind::Session;
    for (int i = 0; i < nameCount; ++i) {
        SetFile& file = files[static_cast<std::size_t>(i)];
        file.name = names[i];
        const FileKindRow* named = FileKindOf(file.name);
        if (!named) {
            return RefuseRun(run, "rareduzuver: %s: the tool reads SES, KEY, BAR and PAD files\n%s", file.name,
                             kNothingChanged);
        }
        if (i == 0) kind = named->kind;
        if (named->kind != kind) {
            return RefuseRun(run, "rareduzuver: %s: --set changes files of one kind, as %s\n%s", file.name,
                             files[0].name, kNothingChanged);
        }
    }
    std::vector<SetChange> changes;
    if (int status = ReadChanges(run, kind, sets, changes); status != kStatusOk) return status;
    FunctionList functions;
    if (int status = LoadFunctionsFor(run, kind, functions); status != kStatusOk) return status;

    KeepOptions keep;
    keep.waitSeconds = run.options.waitSeconds;
    keep.backup = !run.options.noBackup;
    keep.numbered = run.options.numberedBackups;
    keep.inPlace = run.options.inPlace;
    Transaction transaction(run, keep);
    // The file each name changes, found once: a link changed meanwhile
    // cannot lead the change into a folder the run does not hold.
    std::vector<std::string> targets;
    for (const SetFile& file : files) targets.push_back(ChangedPath(file.name));
    std::vector<PlannedFile> planned;
    std::vector<std::string> removed;  // what runs that ended early left
    bool dryRun = run.options.dryRun;
    if (!dryRun) {
        // A closed output must not end the run between two renames.
        KeepRunningOnClosedOutput();
        if (int status = transaction.HoldFolders(targets, kNothingChanged, removed); status != kStatusOk) return status;
        if (run.options.format == OutputFormat::Text) {
            for (const std::string& name : removed) {
                std::fprintf(run.out, "%s\n", name.c_str());
            }
        }
    }

    // Every check and every new file, one file at a time, before any file
    // is replaced: a file's bytes are gone once its new file is written.
    std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
    for (std::size_t index = 0; index < files.size(); ++index) {
        SetFile& file = files[index];
        EditedFile edited;
        edited.name = file.name;
        edited.kind = kind;
        if (int status = LoadEditedFile(run, &functions, true, kNothingChanged, edited); status != kStatusOk) {
            transaction.Discard(planned);
            return status;
        }
        if (!seen.insert({edited.state.device, edited.state.inode}).second) {
            file.repeated = true;
            continue;
        }
        if (int status = MakeChanges(run, edited, changes); status != kStatusOk) {
            transaction.Discard(planned);
            return status;
        }
        file.changes = edited.changed;
        if (!edited.changed || dryRun) continue;
        PlannedFile plan;
        plan.shown = file.name;
        plan.target = targets[index];
        if (keep.backup) plan.backup = plan.target + ".bak";
        plan.state = edited.state;
        plan.hash = edited.hash;
        std::string why;
        int code = 0;
        file.planned = planned.size();
        planned.push_back(plan);
        // A file longer than the formats reach keeps its tail: both of its
        // new files copy it from the file itself.
        if (!transaction.Prepare(planned.back(), BytesOf(edited, edited.before, edited.length, plan.target),
                                 BytesOf(edited, edited.after, edited.newLength, plan.target), why, code)) {
            transaction.Discard(planned);
            if (code == 0) return RefuseRun(run, "rareduzuver: %s: %s\n%s", file.name, why.c_str(), kNothingChanged);
            return RefuseRun(run, "rareduzuver: %s: %s\nrc=%d msg=%s%s", file.name, why.c_str(), code,
                             SystemErrorText(code), kNothingChanged);
        }
    }
    if (!dryRun) {
        if (int status = transaction.Commit(planned); status != kStatusOk) return status;
        transaction.KeepBackups(planned);
    }

    // Each file's change, read back from where its old bytes are now.
    std::unique_ptr<JsonWriter> json;
    if (run.options.format == OutputFormat::Json) {
        json = std::make_unique<JsonWriter>(run.out);
        json->BeginObject();
        WriteSchema(*json, run);
        json->Key("kind");
        json->Text("set");
        json->Key("dryRun");
        json->Bool(dryRun);
        if (!removed.empty()) {
            json->Key("removed");
            json->BeginArray();
            for (const std::string& name : removed) json->Text(name.c_str());
            json->EndArray();
        }
        json->Key("files");
        json->BeginArray();
    }
    for (const SetFile& file : files) {
        if (file.repeated) continue;
        const PlannedFile* plan = file.changes && !dryRun ? &planned[file.planned] : nullptr;
        EditedFile edited;
        edited.name = file.name;
        edited.kind = kind;
        const std::string oldBytes = plan ? transaction.OldBytesAt(*plan) : std::string();
        edited.readFrom = plan ? oldBytes.c_str() : nullptr;
        if (LoadEditedFile(run, &functions, false, "", edited) != kStatusOk) continue;
        edited.after = edited.before;
        if (MakeChanges(run, edited, changes) != kStatusOk) continue;
        if (json) {
            WriteFileJson(*json, edited, file, plan, changes, dryRun);
        } else {
            if (dryRun && file.changes) {
                PlannedFile shown;
                shown.target = file.name;
                shown.backup = keep.backup ? std::string(file.name) + ".bak" : "";
                PrintFileText(run, edited, file, &shown, keep, changes);
            } else {
                PrintFileText(run, edited, file, plan, keep, changes);
            }
        }
    }
    if (!dryRun) transaction.Done(planned);
    if (json) {
        json->EndArray();
        json->Key("status");
        json->Number(0);
        json->EndObject();
        json->Finish();
    }
    if (dryRun && !json) std::fputs("\nDry run: no file was written.\n", run.out);
    return kStatusOk;
}
