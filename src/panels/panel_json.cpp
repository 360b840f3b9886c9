// The JSON document of the toolbar and keypad listings.
#include "output/json_writer.h"
#include "panels/panel_file.h"
#include "panels/panel_values.h"
#include "run/report_json.h"

// Writes one object: the report start, the function list, a "buttons" array in record-walk order,
// then the file's bytes.
void WritePanelListingJson(const RunState& run, const FunctionList& list, const Panel& panel) {
    JsonWriter json(run.out);
    json.BeginObject();
    WriteReportStart(json, run, panel.kind->jsonKind);
    WriteFunctionListJson(json, list);
    json.Key("buttons");
    json.BeginArray();
    for (int number = 0; number < panel.count; ++number) {
        const Button& button = panel.buttons[number];
        json.BeginObject();
        json.Key("number");
        json.Number(number);
        json.Key("separator");
        json.Bool(button.separator);
        // The kind sets the keys, "loc" and "width" for a toolbar and "x", "y" and "width" for a
        // keypad.
        for (const ButtonNumberName& field : panel.kind->numbers) {
            json.Key(field.name);
            json.Number(ButtonNumberOf(button.record, field.field));
        }
        ByteRun own[kButtonOwnFieldCount];
        // The hex spans kind, X, Y, length and width even where the kind does not read Y.
        ButtonOwnBytes(button.start, own);
        json.Key("hex");
        json.Hex(run.first, own);
        json.Key("bindings");
        json.BeginArray();
        // A separator still gets an empty "bindings" array, so every button object carries the
        // same keys.
        if (!button.separator) {
            for (int shift = 0; shift < kShiftStates; ++shift) {
                // Each binding gets its cell's file offset, cellsAt plus kBindingCellSize per
                // shift state.
                WriteBindingJson(json, shift, button.bindings[shift], run.first,
                                 button.record.cellsAt + kBindingCellSize * shift);
            }
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    WriteFileBytesJson(json, run);
    json.EndObject();
    json.Finish();
}
