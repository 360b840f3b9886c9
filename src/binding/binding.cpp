// What every report of bindings shares: loading the function list for the
// run, and the JSON form of a binding.
#include "binding/binding.h"

#include "output/json_writer.h"

int LoadReportFunctionList(const RunState& run, FunctionList& list, bool tellMissing) {
    switch (LoadFunctionList(run.functionListSource, list)) {
        case FunctionListLoad::Invalid:
            // An invalid key table ends the run at once; no fallback to the built-in list is
            // tried.
            return RefuseRun(run, "Invalid KEY.LST key table\n");
        case FunctionListLoad::NoMemory:
        case FunctionListLoad::Unreadable: {
            // The system error code is read first and then passed to SystemErrorText, so the
            // printed number and message describe the same failure.
            int code = LastErrorCode();
            return RefuseRun(run, "Error opening file %s\nrc=%d msg=%s", run.functionListSource.Path(), code,
                             SystemErrorText(code));
        }
        case FunctionListLoad::Loaded:
            break;
    }
    // A loaded list marked builtIn means key.lst was not found but the run goes on. Only text
    // output prints the notice here; JSON carries it through WriteFunctionListJson instead.
    if (list.builtIn && tellMissing && run.options.format == OutputFormat::Text) {
        std::fprintf(run.out, "Error opening file %s\n", kFunctionListPath);
    }
    return kStatusOk;
}

void WriteFunctionListJson(JsonWriter& json, const FunctionList& list) {
    json.Key("functionList");
    json.BeginObject();
    json.Key("source");
    json.Text(list.builtIn ? "built-in" : "key.lst");
    json.Key("notice");
    if (list.builtIn) {
        // The 32 spare bytes hold the 19-character prefix "Error opening file " and the
        // terminator. snprintf truncates rather than overruns.
        char notice[sizeof kFunctionListPath + 32];
        std::snprintf(notice, sizeof notice, "Error opening file %s", kFunctionListPath);
        json.Text(notice);
    } else {
        json.Null();
    }
    json.EndObject();
}

namespace {

void WriteBindingMembers(JsonWriter& json, int shift, const Binding& binding) {
    json.Key("shift");
    // `shift` indexes ShiftNames, so it must be 0 to 3.
    json.Text(ShiftNames[shift]);
    json.Key("type");
    json.Text(binding.TypeName());
    json.Key("typeNumber");
    // The numeric type is always written because types 5 to 14 have an empty name in "type".
    json.Number(binding.cell.type);
    json.Key("i");
    json.Number(binding.cell.iFlag);
    json.Key("r");
    json.Number(binding.cell.rFlag);
    json.Key("index");
    json.Number(binding.cell.index);
    json.Key("function");
    json.Text(binding.function.text, binding.function.Suffix());
}

}  // namespace

void WriteBindingJson(JsonWriter& json, int shift, const Binding& binding) {
    json.BeginObject();
    WriteBindingMembers(json, shift, binding);
    json.EndObject();
}

void WriteBindingJson(JsonWriter& json, int shift, const Binding& binding, FileImage image, std::int64_t cellOffset) {
    json.BeginObject();
    WriteBindingMembers(json, shift, binding);
    // Only this overload adds the two raw cell bytes, which include bits 5 and 7, bits no other
    // member shows.
    json.Key("hex");
    const ByteRun cell[] = {{cellOffset, kBindingCellSize}};
    json.Hex(image, cell);
    json.EndObject();
}
