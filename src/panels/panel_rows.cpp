// A toolbar's or keypad's rows for the outputs of many files: each
// button's numbers (its position and width), then its four bindings, the
// cells of a separator its own form.
#include <memory>

#include "binding/row_value.h"
#include "panels/panel_kind.h"

namespace {

class PanelRows final : public RowDecoder {
public:
    explicit PanelRows(const PanelKind& kind) : kind_(kind) {}

    void Decode(const FunctionList& functions, FileImage image, int, std::vector<RowValue>& rows) override {
        DecodePanel(functions, kind_, image, *panel_);
        const bool toolbar = kind_.type == PanelType::Toolbar;
        const int perButton = toolbar ? kToolbarRowsPerButton : kKeypadRowsPerButton;
        rows.resize(static_cast<std::size_t>(panel_->count * perButton));
        for (int number = 0; number < panel_->count; ++number) {
            const Button& button = panel_->buttons[number];
            RowValue* cells = &rows[static_cast<std::size_t>(number * perButton)];
            int field = 0;
            cells[field++] = {.form = RowValue::Form::Number, .number = button.record.x};
            if (!toolbar) cells[field++] = {.form = RowValue::Form::Number, .number = button.record.y};
            cells[field++] = {.form = RowValue::Form::Number, .number = button.record.width};
            for (int shift = 0; shift < kShiftStates; ++shift, ++field) {
                if (button.separator) {
                    cells[field] = {.form = RowValue::Form::Separator};
                } else {
                    cells[field] = {.form = RowValue::Form::Binding, .binding = button.bindings[shift]};
                }
            }
        }
    }

private:
    const PanelKind& kind_;
    std::unique_ptr<Panel> panel_ = std::make_unique<Panel>();
};

}  // namespace

std::unique_ptr<RowDecoder> ToolbarRowDecoder() { return std::make_unique<PanelRows>(kToolbar); }
std::unique_ptr<RowDecoder> KeypadRowDecoder() { return std::make_unique<PanelRows>(kKeypad); }
