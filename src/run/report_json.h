// The members every listing and comparison document opens with: schema,
// kind, file (a listing) or files (a comparison), and version, the first
// file's 20 bytes.
#pragma once

#include "output/json_writer.h"
#include "run/run_state.h"

inline void WriteReportStart(JsonWriter& json, const RunState& run, const char* kind) {
    json.Key("schema");
    json.Number(1);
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
