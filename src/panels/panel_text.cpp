// The text of the toolbar and keypad listings: every format they print.
// Each button shows its number and position, then one row per shift state;
// a separator shows its position and " <Separator>".
#include <cstdio>

#include "panels/panel_file.h"
#include "run/report_heading.h"
#include "run/run_state.h"

namespace {

struct PanelText {
    const char* extension;      // in the heading "Format of ... file"
    const char* columnHeading;
    const char* ruleLine;
    int prefixColumns;          // the row prefix is padded to this width
};

constexpr PanelText kToolbarText = {
    .extension = "BAR",
    .columnHeading = "Num  Loc  Width  Shift     Type      I  R  Function\n",
    .ruleLine = "---  ---  -----  --------  --------  -  -  -----------------------\n\n",
    .prefixColumns = 16,
};

constexpr PanelText kKeypadText = {
    .extension = "PAD",
    .columnHeading = "Num   X    Y  Width  Shift     Type      I  R  Function\n",
    .ruleLine = "---  ---  --- -----  --------  --------  -  -  -----------------------\n\n",
    .prefixColumns = 20,
};

// The row prefix: number, position and width. The widest, a keypad's with
// a 16-bit X and Y and a 32-bit Width at their extremes, is 32 characters.
void FormatPrefix(PanelType type, int number, const ButtonRecord& record, char (&prefix)[48]) {
    if (type == PanelType::Toolbar) {
        std::snprintf(prefix, sizeof prefix, "%02d  %4d  %5d", number, record.x, record.width);
    } else {
        std::snprintf(prefix, sizeof prefix, "%02d   %3d  %3d %5d", number, record.x, record.y, record.width);
    }
}

}  // namespace

void PrintPanelListingText(const RunState& run, const Panel& panel) {
    const PanelText& text = panel.kind->type == PanelType::Toolbar ? kToolbarText : kKeypadText;
    PrintListingHeading(run, text.extension, true);
    std::fprintf(run.out, "%s", text.columnHeading);
    std::fprintf(run.out, "%s", text.ruleLine);
    for (int number = 0; number < panel.count; ++number) {
        const Button& button = panel.buttons[number];
        char prefix[48];
        FormatPrefix(panel.kind->type, number, button.record, prefix);
        if (button.separator) {
            std::fprintf(run.out, "%-*s <Separator>\n\n", text.prefixColumns, prefix);
            continue;
        }
        for (int shift = 0; shift < kShiftStates; ++shift) {
            const Binding& binding = button.bindings[shift];
            std::fprintf(run.out, "%-*s %-8s  %-8s  %d  %d  %.*s%s\n", text.prefixColumns, shift == 0 ? prefix : "",
                         ShiftNames[shift], binding.TypeName(),
                         binding.cell.iFlag, binding.cell.rFlag, binding.function.text.length,
                         binding.function.text.data, binding.function.Suffix());
        }
        std::fprintf(run.out, "\n");
    }
}
