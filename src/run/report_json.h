// The members every listing and comparison document opens with: schema,
// kind, file (a listing) or files (a comparison), and version, the first
// file's 20 bytes.
#pragma once

#include "output/json_writer.h"
#include "run/run_state.h"

// "schema", the first member of every document, and "hiddenLeftOut" when
// folders and patterns passed over hidden or system parameter files.
inline void WriteSchema(JsonWriter& json, const RunState& run) {
    json.Key("schema");
    json.Number(1);
    if (run.hiddenLeftOut > 0) {
        json.Key("hiddenLeftOut");
        json.Number(run.hiddenLeftOut);
    }
}

inline void WriteReportStart(JsonWriter& json, const RunState& run, const char* kind) {
    WriteSchema(json, run);
    json.Key("kind");
    json.Text(kind);
    if (run.compareMode) {
        json.Key("files");
        json.BeginArray();
        json.Name(run.firstName);
        json.Name(run.secondName);
        json.EndArray();
    } else {
        json.Key("file");
        json.Name(run.firstName);
    }
    json.Key("version");
    json.Text(reinterpret_cast<const char*>(run.first.bytes), 20);
}

// The member "bytes" that closes a listing's document: the file's length,
// whether it runs past the block the tool reads, and every byte it read as
// hexadecimal, so that --build can write the same file again and tell
// which readable values a user edited.
inline void WriteFileBytesJson(JsonWriter& json, const RunState& run) {
    if (run.compareMode || run.firstLength < 0) return;
    const ByteRun held[] = {{0, run.firstLength < kImageSize ? run.firstLength : kImageSize}};
    json.Key("bytes");
    json.BeginObject();
    json.Key("length");
    json.Number(run.firstLength);
    json.Key("truncated");
    json.Bool(run.firstLength > kImageSize);
    json.Key("hex");
    json.Hex(run.first, held);
    json.EndObject();
}
