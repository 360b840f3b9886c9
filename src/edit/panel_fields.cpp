// The fields of a toolbar or keypad as the reports read them, for the
// guard of --set against records that overlap.
#include "edit/panel_fields.h"

#include <memory>

#include "binding/binding_cell.h"
#include "panels/panel_file.h"

namespace {

// One field of a toolbar or keypad as the reports read it: its bytes and
// its owner, a button (or -1 for the header and the macro names) and which
// of the button's fields it is.
struct PanelField {
    std::int64_t offset, end;
    int button;
    int field;  // 0-3 the cells of the shift states, then these:
};
enum : int { kFieldCell = 0, kFieldKind = 4, kFieldX, kFieldY, kFieldLength, kFieldWidth, kFieldOther };

std::vector<PanelField> PanelFields(const EditContext& context, FileImage image) {
    auto panel = std::make_unique<Panel>();
    DecodePanel(*context.functions, context.kind == FileKind::Toolbar ? kToolbar : kKeypad, image, *panel);
    std::vector<PanelField> fields = {{0, 20, -1, kFieldOther},
                                      {kPanelCountOffset, kPanelCountOffset + 1, -1, kFieldOther},
                                      {kPanelMacroOffsetField, kPanelMacroOffsetField + 2, -1, kFieldOther}};
    for (int number = 0; number < panel->count; ++number) {
        const Button& button = panel->buttons[number];
        const std::int64_t start = button.start;
        auto add = [&](const RecordField& field, int which) {
            fields.push_back({start + field.offset, start + field.offset + field.width, number, which});
        };
        add(kButtonLayout.kind, kFieldKind);
        add(kButtonLayout.x, kFieldX);
        // A toolbar does not read Y.
        if (context.kind == FileKind::Keypad) add(kButtonLayout.y, kFieldY);
        add(kButtonLayout.length, kFieldLength);
        add(kButtonLayout.width, kFieldWidth);
        if (button.separator) continue;
        for (int shift = 0; shift < kShiftStates; ++shift) {
            const std::int64_t cell = button.record.cellsAt + 2 * shift;
            fields.push_back({cell, cell + 2, number, kFieldCell + shift});
            // The name of a macro a cell binds, with its NUL.
            BindingCell binding = ReadBindingCell(image, cell);
            if (binding.type == kTypeMacro) {
                const std::int64_t name = panel->macros.start[binding.index];
                fields.push_back({name, name + ReadText(image, name).length + 1, -1, kFieldOther});
            }
        }
    }
    return fields;
}

int FieldOfPath(const EditPath& path) {
    switch (path.target) {
        case PathTarget::ButtonBinding: return kFieldCell + path.shift;
        case PathTarget::ButtonX: return kFieldX;
        case PathTarget::ButtonY: return kFieldY;
        default: return kFieldWidth;
    }
}

}  // namespace

// What the record walk of a toolbar or keypad rests on: the count, the
// macro list position and where each record starts.
std::vector<std::int64_t> PanelLayout(const EditContext& context, FileImage image) {
    auto panel = std::make_unique<Panel>();
    DecodePanel(*context.functions, context.kind == FileKind::Toolbar ? kToolbar : kKeypad, image, *panel);
    std::vector<std::int64_t> layout = {panel->count, ReadI16(image, kPanelMacroOffsetField)};
    for (int number = 0; number < panel->count; ++number) layout.push_back(panel->buttons[number].start);
    return layout;
}

bool IsPanel(FileKind kind) { return kind == FileKind::Toolbar || kind == FileKind::Keypad; }

// Whether the bytes a change wrote are also those of another field: in a
// damaged toolbar or keypad (a record shorter than the fields the reports
// read) a button's width can be the next button's binding.
bool SharesBytes(const EditContext& context, FileImage image, const EditPath& path, const FieldSpans& spans) {
    const int own = FieldOfPath(path);
    for (const PanelField& field : PanelFields(context, image)) {
        if (field.button == path.button && field.field == own) continue;
        for (int span = 0; span < spans.count; ++span) {
            if (spans.offset[span] < field.end && field.offset < spans.offset[span] + spans.size[span]) return true;
        }
    }
    return false;
}

bool RecordSharesBytes(const EditContext& context, FileImage image, int button, std::span<const ByteRun> runs) {
    for (const PanelField& field : PanelFields(context, image)) {
        if (field.button == button && field.field >= kFieldKind) continue;
        for (const ByteRun& run : runs) {
            if (run.offset < field.end && field.offset < run.offset + run.size) return true;
        }
    }
    return false;
}
