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

#include "edit/change_report.h"
#include "edit/edit_runs.h"
#include "edit/edit_transaction.h"
#include "edit/set_changes.h"
#include "output/json_writer.h"
#include "output/visible_text.h"
#include "run/report_heading.h"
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
        if (std::string refused = ParseAddress(kind, set.path, change.path); !refused.empty()) {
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
        if (refused.empty()) refused = ShowField(file.context, file.After(), change.path, shown[i]);
        if (!refused.empty()) {
            return RefuseRun(run, "rareduzuver: %s: %s: %s\n%s", file.name, change.pathText, refused.c_str(),
                             kNothingChanged);
        }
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

// What a run keeps of each named file once its bytes are gone: what is
// printed of its change.
struct SetFile {
    const char* name = "";
    bool repeated = false;  // the same file named again: changed once
    bool changes = false;
    std::size_t staged = 0;  // its place among the transaction's files, when it changes
    // Its comparison as text, gathered; or, for JSON, each value changed.
    std::int64_t textFrom = 0;
    std::int64_t textTo = 0;
    struct Value {
        std::string path, before, after;
    };
    std::vector<Value> values;
};

// The name the comparison gives the old bytes: where they are kept (the
// backup, or, once the commit is done, the numbered backup that took them
// when the backup could not), otherwise the file's own.
std::string BeforeName(const SetFile& file, const PlannedFile* planned, bool committed = true) {
    if (!planned || planned->backup.empty()) return file.name;
    if (committed && planned->oldBytesAt == OldBytesPlace::KeptAs) return planned->keptAs;
    return planned->target == file.name ? std::string(file.name) + ".bak" : planned->backup;
}

// The kind of the named files, which must be one. Returns kStatusOk or the
// status of the refused run.
int KindOfFiles(const RunState& run, const std::vector<SetFile>& files, FileKind& kind) {
    for (const SetFile& file : files) {
        const FileKindRow* named = FileKindOf(file.name);
        if (!named) {
            return RefuseRun(run, "rareduzuver: %s: the tool reads SES, KEY, BAR and PAD files\n%s", file.name,
                             kNothingChanged);
        }
        if (&file == &files[0]) kind = named->kind;
        if (named->kind != kind) {
            return RefuseRun(run, "rareduzuver: %s: --set changes files of one kind, as %s\n%s", file.name,
                             files[0].name, kNothingChanged);
        }
    }
    return kStatusOk;
}

// A --set run: each file read once, changed in memory, staged in the
// transaction and what is printed of it gathered; then the commit, and
// what was gathered printed with what the commit did to each backup.
class SetRun {
public:
    SetRun(const RunState& run, const char* const* names, int nameCount)
        : run_(run), keep_(KeepOptionsOf(run.options)), transaction_(keep_), dryRun_(run.options.dryRun),
          json_(run.options.format == OutputFormat::Json) {
        files_.resize(static_cast<std::size_t>(nameCount));
        for (int i = 0; i < nameCount; ++i) files_[static_cast<std::size_t>(i)].name = names[i];
    }

    // The kind, the changes and the function list; then the folders held.
    int Begin(const std::vector<SetRequest>& sets) {
        if (int status = KindOfFiles(run_, files_, kind_); status != kStatusOk) return status;
        if (int status = ReadChanges(run_, kind_, sets, changes_); status != kStatusOk) return status;
        if (int status = LoadFunctionsFor(run_, kind_, functions_); status != kStatusOk) return status;
        // The file each name changes, found once: a link changed meanwhile
        // cannot lead the change into a folder the run does not hold.
        for (const SetFile& file : files_) targets_.push_back(ChangedPath(file.name));
        if (!dryRun_) {
            int status = HoldForRun(run_, transaction_, targets_, kNothingChanged, !json_);
            if (status != kStatusOk) return status;
        }
        return json_ ? kStatusOk : text_.Open(run_, kNothingChanged);
    }

    // Every check and every new file, one file at a time, before any file
    // is replaced: a file's bytes are gone once its new file is written.
    int Stage() {
        for (std::size_t index = 0; index < files_.size(); ++index) {
            if (int status = StageFile(index); status != kStatusOk) return status;
        }
        return dryRun_ ? kStatusOk : CommitForRun(run_, transaction_);
    }

    void Print() {
        std::unique_ptr<JsonWriter> json;
        if (json_) json = BeginJson();
        for (const SetFile& file : files_) {
            if (file.repeated) continue;
            const PlannedFile* planned = file.changes && !dryRun_ ? &transaction_.Files()[file.staged] : nullptr;
            if (json) {
                WriteFileJson(*json, file, planned);
            } else {
                PrintFileText(file, planned);
            }
        }
        if (json) {
            json->EndArray();
            json->Key("status");
            json->Number(0);
            json->EndObject();
            json->Finish();
        }
        if (dryRun_ && !json) std::fputs("\nDry run: no file was written.\n", run_.out);
    }

private:
    int StageFile(std::size_t index) {
        SetFile& file = files_[index];
        EditedFile edited;
        edited.name = file.name;
        edited.kind = kind_;
        if (int status = LoadEditedFile(run_, &functions_, true, kNothingChanged, edited); status != kStatusOk) {
            return status;
        }
        if (!seen_.insert({edited.state.device, edited.state.inode}).second) {
            file.repeated = true;
            return kStatusOk;
        }
        if (int status = MakeChanges(run_, edited, changes_); status != kStatusOk) return status;
        file.changes = edited.changed;
        PlannedFile plan;
        plan.shown = file.name;
        plan.target = dryRun_ ? file.name : targets_[index];
        if (keep_.backup) plan.backup = plan.target + ".bak";
        if (file.changes && !dryRun_) {
            plan.state = edited.state;
            plan.hash = edited.hash;
            file.staged = transaction_.Files().size();
            // A file longer than the formats reach keeps its tail: both of
            // its new files copy it from the file itself.
            std::string refusal = transaction_.Stage(plan, BytesOf(edited, edited.before, edited.length, plan.target),
                                                     BytesOf(edited, edited.after, edited.newLength, plan.target));
            if (!refusal.empty()) return RefuseChange(run_, refusal, kNothingChanged);
        }
        Gather(file, edited, file.changes ? &plan : nullptr);
        return kStatusOk;
    }

    // What is printed of the file's change: each value changed, or its
    // comparison.
    void Gather(SetFile& file, const EditedFile& edited, const PlannedFile* planned) {
        if (!json_) {
            const std::string beforeName = BeforeName(file, planned);
            file.textFrom = text_.End();
            PrintChangeText(text_.Into(run_), edited, beforeName.c_str(), changes_);
            file.textTo = text_.End();
            return;
        }
        for (const SetChange& change : changes_) {
            SetFile::Value value;
            if (!ShowChange(edited, change.path, value.before, value.after) || value.before == value.after) continue;
            value.path = AddressName(edited.kind, change.path);
            file.values.push_back(std::move(value));
        }
    }

    // The file's change as text: its comparison, then what became of an
    // earlier backup.
    void PrintFileText(const SetFile& file, const PlannedFile* planned) {
        std::string text = text_.Part(file.textFrom, file.textTo);
        // Old bytes that a numbered backup took are named by it.
        const std::string beforeName = BeforeName(file, planned);
        if (planned && planned->oldBytesAt == OldBytesPlace::KeptAs) {
            const char* extension = KindRow(kind_).extension;
            const std::string staged = BeforeName(file, planned, false);
            const std::string heading = ComparisonHeading(extension, staged.c_str(), file.name);
            if (text.starts_with(heading)) {
                text.replace(0, heading.size(), ComparisonHeading(extension, beforeName.c_str(), file.name));
            }
        }
        std::fwrite(text.data(), 1, text.size(), run_.out);
        if (planned && !planned->backupTrouble.empty()) {
            std::fputs(planned->backupTrouble.c_str(), run_.out);
        } else if (planned && planned->replacedBackup) {
            if (keep_.numbered) {
                std::fprintf(run_.out, "The earlier %s is kept as %s.\n", beforeName.c_str(),
                             planned->numberedBackup.empty() ? "a numbered backup" : planned->numberedBackup.c_str());
            } else {
                std::fprintf(run_.out, "The earlier %s was replaced (--numbered-backups keeps each one).\n",
                             beforeName.c_str());
            }
        }
    }

    std::unique_ptr<JsonWriter> BeginJson() {
        auto json = std::make_unique<JsonWriter>(run_.out);
        json->BeginObject();
        WriteSchema(*json, run_);
        json->Key("kind");
        json->Text("set");
        json->Key("dryRun");
        json->Bool(dryRun_);
        if (!transaction_.Removed().empty()) {
            json->Key("removed");
            json->BeginArray();
            for (const std::string& name : transaction_.Removed()) json->Text(name.c_str());
            json->EndArray();
        }
        json->Key("files");
        json->BeginArray();
        return json;
    }

    void WriteFileJson(JsonWriter& json, const SetFile& file, const PlannedFile* planned) {
        json.BeginObject();
        json.Key("file");
        json.Text(file.name);
        json.Key("result");
        json.Text(!file.changes ? "unchanged" : dryRun_ ? "would change" : "changed");
        json.Key("backup");
        if (planned && !planned->backup.empty()) {
            std::string name = BeforeName(file, planned);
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
        for (const SetFile::Value& value : file.values) {
            json.BeginObject();
            json.Key("path");
            json.Text(value.path.c_str());
            json.Key("before");
            json.Text(value.before.data(), value.before.size());
            json.Key("after");
            json.Text(value.after.data(), value.after.size());
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }

    const RunState& run_;
    KeepOptions keep_;
    Transaction transaction_;
    bool dryRun_;
    bool json_;
    FileKind kind_ = FileKind::Session;
    std::vector<SetChange> changes_;
    FunctionList functions_;
    std::vector<SetFile> files_;
    std::vector<std::string> targets_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> seen_;
    GatheredText text_;
};

}  // namespace

int RunSet(const RunState& run, const std::vector<SetRequest>& sets, const char* const* names, int nameCount) {
    SetRun set(run, names, nameCount);
    if (int status = set.Begin(sets); status != kStatusOk) return status;
    if (int status = set.Stage(); status != kStatusOk) return status;
    set.Print();
    return kStatusOk;
}
