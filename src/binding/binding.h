// A binding cell decoded for the reports: its numbers and the text a reader
// sees for it. Key tables, toolbars and keypads all show bindings this way.
#pragma once

#include "binding/binding_cell.h"
#include "funclist/function_list.h"
#include "run/run_state.h"

struct Binding {
    BindingCell cell;
    FunctionText function;
    const char* TypeName() const { return FunctionTypeNames[cell.type]; }
};

inline Binding DecodeBinding(const FunctionList& list, FileImage image, std::int64_t offset,
                             const MacroNames& macros) {
    BindingCell cell = ReadBindingCell(image, offset);
    return {cell, LookupFunctionName(list, cell.type, cell.index, macros)};
}

// The function list of a key table, toolbar or keypad report, loaded as the
// report's first step. As text a missing key.lst is told in its one line
// ("Error opening file ...") unless `tellMissing` is false (the check,
// whose every line is a finding); an invalid one refuses the run. Returns
// kStatusOk or the status the run ends with.
int LoadReportFunctionList(const RunState& run, FunctionList& list, bool tellMissing = true);

// Writes where the function list came from as the JSON member
// "functionList": {"source": "key.lst" or "built-in", "notice": the line the
// text output prints for a missing key.lst, or null}.
class JsonWriter;
void WriteFunctionListJson(JsonWriter& json, const FunctionList& list);

// Writes one binding as a JSON object: shift, type, typeNumber, i, r, index
// and function (the function text exactly as listed). A listing adds hex,
// the bytes of its cell at `cellOffset` of `image` (the bits no listing
// shows among them).
void WriteBindingJson(JsonWriter& json, int shift, const Binding& binding);
void WriteBindingJson(JsonWriter& json, int shift, const Binding& binding, FileImage image, std::int64_t cellOffset);
