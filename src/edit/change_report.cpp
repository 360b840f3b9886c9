// The refusals and failures of a change of files as a run prints them, in
// its output format, and the text it gathers before its commit.
#include "edit/change_report.h"

#include "output/json_writer.h"
#include "platform/platform.h"
#include "run/report_json.h"

// The transaction keeps backups unless the run's options turn them off, so `backup` is the inverse
// of `noBackup`; the other three options are copied as they are.
KeepOptions KeepOptionsOf(const RunOptions& options) {
    KeepOptions keep;
    keep.waitSeconds = options.waitSeconds;
    keep.backup = !options.noBackup;
    keep.numbered = options.numberedBackups;
    keep.inPlace = options.inPlace;
    return keep;
}

int HoldForRun(const RunState& run, Transaction& transaction, const std::vector<std::string>& targets,
               const char* lastLine, bool printRemoved) {
    // A closed output must not end the run between two renames.
    KeepRunningOnClosedOutput();
    // An empty string from Hold means the folders are held; any other text is the refusal, printed
    // before `lastLine`, and the run's refusal status is returned.
    if (std::string refusal = transaction.Hold(targets); !refusal.empty()) {
        return RefuseChange(run, refusal, lastLine);
    }
    if (printRemoved) {
        // Each cleared entry goes on its own line of the run's output, and only when the caller
        // asks for it.
        for (const std::string& line : transaction.Removed()) std::fprintf(run.out, "%s\n", line.c_str());
    }
    return kStatusOk;
}

int RefuseChange(const RunState& run, const std::string& refusal, const char* lastLine) {
    // The refusal is passed as an argument to "%s%s", not as the format, so a '%' in it prints as
    // it is.
    return RefuseRun(run, "%s%s", refusal.c_str(), lastLine);
}

namespace {

// The renames failed at `result.failed`: which files changed and which did
// not, and where the old bytes of each file left changed are.
void ReportFailedRenames(const RunState& run, const CommitResult& result, const std::vector<PlannedFile>& files) {
    std::string changed, unchanged;
    for (const PlannedFile& file : files) {
        // Each file joins one of two comma-separated lists by its fate. For example, a left
        // changed and b not gives "a (its old bytes are in …)" and "b".
        std::string& list = file.fate == FileFate::LeftChanged ? changed : unchanged;
        list += list.empty() ? "" : ", ";
        list += file.shown;
        // A created file had no old bytes, so no copy is named for it.
        if (file.fate == FileFate::LeftChanged && !file.created) list += " (its old bytes are in " + file.oldCopy + ")";
    }
    const int code = result.code;
    if (run.options.format != OutputFormat::Json) {
        std::fprintf(run.out, "rareduzuver: replacing %s failed\nrc=%d msg=%sChanged: %s\nNot changed: %s\n",
                     result.failed.c_str(), code, SystemErrorText(code), changed.empty() ? "none" : changed.c_str(),
                     unchanged.c_str());
        return;
    }
    // As JSON: the error, each file's result, and the run's own status.
    std::string error = "rareduzuver: replacing " + result.failed + " failed\nrc=" + std::to_string(code) + " msg=" +
                        SystemErrorText(code);
    JsonWriter json(run.out);
    json.BeginObject();
    WriteSchema(json, run);
    json.Key("error");
    json.Text(error.c_str());
    json.Key("files");
    json.BeginArray();
    for (const PlannedFile& file : files) {
        json.BeginObject();
        json.Key("file");
        json.Text(file.shown.c_str());
        json.Key("result");
        json.Text(file.fate == FileFate::LeftChanged ? "changed" : "not changed");
        if (file.fate == FileFate::LeftChanged && !file.created) {
            json.Key("oldBytes");
            json.Text(file.oldCopy.c_str());
        }
        json.EndObject();
    }
    json.EndArray();
    json.Key("status");
    // The run's status from the commit, not the system error code shown in the error.
    json.Number(result.status);
    json.EndObject();
    json.Finish();
}

}  // namespace

int CommitForRun(const RunState& run, Transaction& transaction) {
    const CommitResult result = transaction.Commit();
    // A refusal returns RefuseRun's status, not the commit's status.
    if (!result.refusal.empty()) return RefuseRun(run, "%s", result.refusal.c_str());
    // After the report, the commit's own status is still returned.
    if (!result.failed.empty()) ReportFailedRenames(run, result, transaction.Files());
    return result.status;
}

GatheredText::~GatheredText() {
    // stream_ stays null when Open was never called or failed, so there is nothing to close.
    if (stream_) std::fclose(stream_);
}

int GatheredText::Open(const RunState& run, const char* lastLine) {
    stream_ = OpenScratchFile();
    if (stream_) return kStatusOk;
    // The error code is read right after the failed open, before other calls can change it.
    int code = LastErrorCode();
    return RefuseRun(run, "rareduzuver: the output cannot be gathered before the files change (no temporary file "
                          "can be made)\nrc=%d msg=%s%s",
                     code, SystemErrorText(code), lastLine);
}

RunState GatheredText::Into(const RunState& run) const {
    // Only `out` differs, so whatever the copy writes lands in the scratch stream owned by this
    // object.
    RunState into = run;
    into.out = stream_;
    return into;
}

std::int64_t GatheredText::End() {
    // Besides measuring, this moves the position back to the end after Part or CopyTo has read
    // from the middle.
    std::fseek(stream_, 0, SEEK_END);
    return static_cast<std::int64_t>(std::ftell(stream_));
}

std::string GatheredText::Part(std::int64_t from, std::int64_t to) {
    // For example, from 10 to 25 asks for 15 bytes; the string is cut to what fread returns.
    std::string text(static_cast<std::size_t>(to - from), '\0');
    std::fseek(stream_, static_cast<long>(from), SEEK_SET);
    text.resize(std::fread(text.data(), 1, text.size(), stream_));
    return text;
}

void GatheredText::CopyTo(std::FILE* out) {
    // The copy always starts at the beginning and reads 64 KiB pieces until fread returns nothing.
    std::rewind(stream_);
    char piece[1 << 16];
    for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, stream_)) > 0;) std::fwrite(piece, 1, got, out);
}
