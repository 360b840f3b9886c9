// The HTML page of a toolbar or keypad: its buttons drawn where the file
// puts them (a keypad's X, Y and Width, a toolbar's Loc and Width, all in
// one scale), each labelled with its Normal function in large type and its
// Shift, Ctrl and Alt functions in smaller lines; separators drawn as lines.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "binding/binding_html.h"
#include "output/html_writer.h"
#include "panels/panel_file.h"
#include "run/run_state.h"

namespace {

// The drawing fits this many millimetres of a landscape sheet, at no more
// than one millimetre per unit of the file's positions.
constexpr double kRoomAcross = 255;
constexpr double kRoomDown = 150;
constexpr double kLargestScale = 1.0;
// A toolbar's buttons are this many units high; a keypad's are as high as
// the smallest step between two rows of buttons, less a gap, or this high
// when all share one row.
constexpr int kButtonHeight = 24;
constexpr int kRowGap = 4;
// The Normal line in bold, the others in three quarters of its size; the
// type grows with the buttons, up to a limit. Padding and border of a
// button in millimetres.
constexpr double kShiftedScale = 0.75;
constexpr double kPointsPerMillimetre = 0.5;  // of a button's inner height
constexpr double kLargestPoints = 12;
constexpr double kSmallestPoints = 4;
constexpr double kInside = 0.6 + 0.25;

// Lines take fixed shares of a button's height, so each shift state keeps
// its place whatever size its text takes; sizes are relative to the type
// the board sets, and their steps down follow kSmallerType and
// kSmallestType.
constexpr char kPanelStyle[] =
    ".board{position:relative;border:0.3mm solid #999;background:#f4f4f0}\n"
    ".btn{position:absolute;overflow:hidden;border:0.25mm solid #777;border-radius:1mm;background:#fdfdfb;"
    "padding:0.6mm;line-height:1.15}\n"
    ".btn>span{display:block;white-space:nowrap;overflow:hidden;text-overflow:ellipsis;font-size:0.75em;"
    "height:22%}\n"
    ".btn>.n{font-size:1em;font-weight:bold;height:32%}\n"
    ".btn>.m{font-size:0.6375em}.btn>.t{font-size:0.51em}\n"
    ".btn>.n.m{font-size:0.85em}.btn>.n.t{font-size:0.68em}\n"
    ".n{color:#000}.s{color:#0b4fbf}.c{color:#0a7a2a}.a{color:#b3261e}\n"
    ".btn>.q{color:#999}\n"
    ".sep{position:absolute;border-color:#555;border-style:solid;border-width:0}\n"
    ".sep.across{border-top-width:0.5mm}.sep.down{border-left-width:0.5mm}\n"
    ".legend{font-size:7pt;color:#333;margin-top:3mm}\n"
    ".legend span{font-weight:bold}\n";
static_assert(0.75 * kSmallerType == 0.6375 && 0.75 * kSmallestType == 0.51, "the style's sizes follow the steps");

struct Extent {
    double low = 0, high = 0;
    bool any = false;
    void Take(double from, double to) {
        low = any ? std::min(low, from) : from;
        high = any ? std::max(high, to) : to;
        any = true;
    }
};

double WidthOf(const Button& button) { return std::max<double>(button.record.width, 0); }

int ButtonHeight(const Panel& panel) {
    if (panel.kind->type == PanelType::Toolbar) return kButtonHeight;
    int step = 0;
    for (int a = 0; a < panel.count; ++a) {
        for (int b = 0; b < panel.count; ++b) {
            if (panel.buttons[a].separator || panel.buttons[b].separator) continue;
            int gap = panel.buttons[b].record.y - panel.buttons[a].record.y;
            if (gap > 0 && (step == 0 || gap < step)) step = gap;
        }
    }
    return step > kRowGap * 2 ? step - kRowGap : kButtonHeight - 2;
}

}  // namespace

void WritePanelHtml(const RunState& run, const FunctionList& list, const Panel& panel) {
    HtmlWriter html(run.out);
    const bool toolbar = panel.kind->type == PanelType::Toolbar;
    BeginBindingPageHtml(html, run, list, toolbar ? "Toolbar " : "Keypad ", kPanelStyle);

    const int height = ButtonHeight(panel);
    Extent across, down;
    for (int number = 0; number < panel.count; ++number) {
        const ButtonRecord& record = panel.buttons[number].record;
        double y = toolbar ? 0 : record.y;
        across.Take(record.x, record.x + WidthOf(panel.buttons[number]));
        down.Take(y, y + height);
    }
    constexpr double kMargin = 4;  // units of room around the buttons
    double spanAcross = across.high - across.low + 2 * kMargin;
    double spanDown = down.high - down.low + 2 * kMargin;
    double scale = std::min({kLargestScale, kRoomAcross / spanAcross, kRoomDown / spanDown});
    auto left = [&](double x) { return (x - across.low + kMargin) * scale; };
    auto top = [&](double y) { return (y - down.low + kMargin) * scale; };

    const double points =
        std::clamp((height * scale - 2 * kInside) * kPointsPerMillimetre, kSmallestPoints, kLargestPoints);
    const LineType normalType = {points, kBoldWidth};
    const LineType shiftedType = {points * kShiftedScale, kRegularWidth};
    std::fprintf(html.Out(), "<div class=\"board\" style=\"width:%.2fmm;height:%.2fmm;font-size:%.2fpt\">\n",
                 panel.count ? spanAcross * scale : 0.0, panel.count ? spanDown * scale : 0.0, points);
    for (int number = 0; number < panel.count; ++number) {
        const Button& button = panel.buttons[number];
        const double x = button.record.x;
        const double y = toolbar ? 0 : button.record.y;
        const double width = WidthOf(button);
        if (button.separator) {
            if (toolbar) {
                std::fprintf(html.Out(), "<div class=\"sep down\" data-button=\"%d\" style=\"left:%.2fmm;top:%.2fmm;"
                             "height:%.2fmm\"></div>\n", number, left(x + width / 2), top(y), height * scale);
            } else {
                std::fprintf(html.Out(), "<div class=\"sep across\" data-button=\"%d\" style=\"left:%.2fmm;"
                             "top:%.2fmm;width:%.2fmm\"></div>\n", number, left(x), top(y), width * scale);
            }
            continue;
        }
        std::fprintf(html.Out(), "<div class=\"btn\" data-button=\"%d\" style=\"left:%.2fmm;top:%.2fmm;width:%.2fmm;"
                     "height:%.2fmm\">", number, left(x), top(y), width * scale, height * scale);
        const double room = width * scale - 2 * kInside;
        // A button is there to do something: its Normal function shows even
        // when its cell is two zero bytes.
        WriteBindingLineHtml(html, 0, button.bindings[0], room, normalType, true);
        for (int shift = 1; shift < kShiftStates; ++shift) {
            WriteBindingLineHtml(html, shift, button.bindings[shift], room, shiftedType);
        }
        html.Markup("</div>\n");
    }
    html.Markup("</div>\n<div class=\"legend\"><p>Each button shows what it does alone in large type, then "
                "<span class=\"s\">with Shift</span>, <span class=\"c\">with Ctrl</span> and "
                "<span class=\"a\">with Alt</span>, always in this order and colour. An empty line is a binding "
                "nobody set (two zero bytes, which the emulator reads as the first Action function, <q>");
    html.Text(LookupFunctionName(list, kTypeAction, 0, panel.macros).text);
    html.Markup("</q>, shown on the first line only). Macros end in .mac; characters stand in quotes; grey text names no function. "
                "A name too long for its button is cut (&#8230;); the tooltip holds all of it.</p></div>\n");
    html.EndPage();
}
