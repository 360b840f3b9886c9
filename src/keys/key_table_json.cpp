// The JSON documents of the key table listing and comparison.
#include "keys/key_table_file.h"
#include "output/json_writer.h"
#include "run/report_json.h"

namespace {

// The start both documents share: the report start tagged "keys", then the function list.
void WriteHeader(JsonWriter& json, const RunState& run, const FunctionList& list) {
    WriteReportStart(json, run, "keys");
    WriteFunctionListJson(json, list);
}

}  // namespace

void WriteKeyTableListingJson(const RunState& run, const FunctionList& list, const KeyTable& table) {
    JsonWriter json(run.out);
    json.BeginObject();
    WriteHeader(json, run, list);
    json.Key("keys");
    json.BeginArray();
    // One object per key of the version's count, with its four bindings in shift order; each
    // binding is also given the image and its cell's offset.
    for (int key = 0; key < table.keyCount; ++key) {
        json.BeginObject();
        json.Key("number");
        json.Number(key);
        json.Key("name");
        json.Text(KeyNames[key]);
        json.Key("bindings");
        json.BeginArray();
        for (int shift = 0; shift < kShiftStates; ++shift) {
            WriteBindingJson(json, shift, table.bindings[key][shift], table.image, KeyCellOffset(key, shift));
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    // The file bytes come after the keys array, in the same top-level object.
    WriteFileBytesJson(json, run);
    json.EndObject();
    json.Finish();
}

void WriteKeyTableComparisonJson(const RunState& run, const FunctionList& list, const KeyTable& first,
                                 const KeyTable& second, const KeyTableDifferences& differences) {
    JsonWriter json(run.out);
    json.BeginObject();
    WriteHeader(json, run, list);
    json.Key("identical");
    // True exactly when no key and shift state is shown differently.
    json.Bool(differences.count == 0);
    json.Key("differences");
    json.BeginArray();
    // One object per difference row, in key order, naming the key and its shift state.
    for (int row = 0; row < differences.count; ++row) {
        const KeyRow& at = differences.rows[row];
        json.BeginObject();
        json.Key("number");
        json.Number(at.key);
        json.Key("name");
        json.Text(KeyNames[at.key]);
        json.Key("shift");
        json.Text(ShiftNames[at.shift]);
        json.Key("bindings");
        json.BeginArray();
        // The first file's binding, then the second's, written without the image or an offset.
        WriteBindingJson(json, at.shift, first.bindings[at.key][at.shift]);
        WriteBindingJson(json, at.shift, second.bindings[at.key][at.shift]);
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    json.Finish();
}
