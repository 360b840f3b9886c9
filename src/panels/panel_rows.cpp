// A toolbar's or keypad's rows for the outputs of many files: each
// button's numbers (its position and width), then its four bindings, the
// cells of a separator its own form.
#include <memory>

#include "binding/row_value.h"
#include "panels/panel_kind.h"
#include "panels/panel_values.h"

namespace {

// Decodes one toolbar or keypad file per call into rows, giving every button the same number of
// cells so that a reader finds button N's cells at N times that count.
class PanelRows final : public RowDecoder {
public:
    explicit PanelRows(const PanelKind& kind) : kind_(kind) {}

    // With a kind of three numbers, each button takes 3 + kShiftStates cells, so button 2's cells
    // begin at 2 * (3 + kShiftStates).
    void Decode(const FunctionList& functions, FileImage image, int, std::vector<RowValue>& rows) override {
        // Overwrites the Panel held in panel_, which is reused from one call to the next.
        DecodePanel(functions, kind_, image, *panel_);
        const int perButton = static_cast<int>(kind_.numbers.size()) + kShiftStates;
        rows.resize(static_cast<std::size_t>(panel_->count * perButton));
        for (int at = 0; at < panel_->count; ++at) {
            const Button& button = panel_->buttons[at];
            RowValue* cells = &rows[static_cast<std::size_t>(at * perButton)];
            int field = 0;
            for (const ButtonNumberName& number : kind_.numbers) {
                cells[field++] = {.form = RowValue::Form::Number,
                                  .number = static_cast<std::int32_t>(ButtonNumberOf(button.record, number.field))};
            }
            // A separator still fills its binding cells, with Separator cells, so the next button
            // starts where the stride expects.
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
    // Bound to kToolbar or kKeypad by the factories below.
    const PanelKind& kind_;
    std::unique_ptr<Panel> panel_ = std::make_unique<Panel>();
};

}  // namespace

std::unique_ptr<RowDecoder> ToolbarRowDecoder() { return std::make_unique<PanelRows>(kToolbar); }
std::unique_ptr<RowDecoder> KeypadRowDecoder() { return std::make_unique<PanelRows>(kKeypad); }
