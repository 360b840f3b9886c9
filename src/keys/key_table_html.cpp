// The HTML pages of the key table listing and comparison: the keyboard
// drawn from the key numbers (keyboard_layout.h), each key with its name
// and its four bindings; in a comparison the keys that differ are marked,
// both bindings on them, and the rows of the text comparison follow.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "binding/binding_html.h"
#include "keys/key_table_file.h"
#include "keys/keyboard_layout.h"
#include "output/html_writer.h"
#include "run/run_state.h"

namespace {

// Millimetres per quarter of a key, across and down: the drawing, 104 by
// 36 quarters, fills a landscape A4 or Letter sheet inside 8 mm margins
// under the page's heading.
constexpr double kQuarterWidth = 2.52;
constexpr double kQuarterHeight = 4.3;
// Width is held to landscape Letter's 279.4 mm and height to A4's 210 mm, the narrower of each
// pair, less two 8 mm margins and, down the page, 25 mm for the heading: at most 263.4 by 169 mm.
static_assert(kDrawingWidth * kQuarterWidth <= 279.4 - 16 && kDrawingHeight * kQuarterHeight <= 210 - 16 - 25);
// The room between two keys and inside a key, in millimetres.
constexpr double kKeyGap = 0.35;
// The style's 0.35 mm side padding plus its 0.2 mm border; Room takes both off each side, along
// with the gap.
constexpr double kKeyInside = 0.35 + 0.2;  // padding and border
// Must match the 6.5pt and 5.5pt the style gives .key>span and .key>b, since SizeClass judges a
// text's fit with these.
constexpr LineType kBindingType = {6.5, kRegularWidth};
constexpr LineType kNameType = {5.5, kBoldWidth};

// The type sizes of kBindingType and kNameType, and their steps down.
constexpr char kKeyboardStyle[] =
    ".board{position:relative}\n"
    ".key{position:absolute;overflow:hidden;border:0.2mm solid #777;border-radius:1mm;background:#fdfdfb;"
    "padding:0.3mm 0.35mm;line-height:1.15}\n"
    ".key>b,.key>span{display:block;white-space:nowrap;overflow:hidden;text-overflow:ellipsis;height:3mm}\n"
    ".key>b{font-size:5.5pt;color:#555;height:2.4mm}\n"
    ".key>b.m{font-size:4.7pt}.key>b.t{font-size:3.75pt}\n"
    ".key>span{font-size:6.5pt}\n"
    ".key>span.m{font-size:5.5pt}.key>span.t{font-size:4.4pt}\n"
    ".n{color:#000}.s{color:#0b4fbf}.c{color:#0a7a2a}.a{color:#b3261e}\n"
    ".key>.q{color:#999}\n"
    ".key.unbound{background:#ededed;border-color:#bbb}\n"
    ".key.differs{background:#fff3a8;border:0.2mm solid #c79100;box-shadow:inset 0 0 0 0.3mm #c79100}\n"
    ".key del{color:#777}.key ins{text-decoration:none;font-weight:bold}\n"
    ".caption{position:absolute;font-size:7pt;font-weight:bold;color:#333}\n"
    ".legend{position:absolute;font-size:7pt;color:#333}\n"
    ".legend .key{position:relative;float:left;width:14mm;height:16.5mm;margin-right:3mm}\n"
    ".legend p{margin:0 0 1mm 0}\n"
    "table.diff{border-collapse:collapse;font-size:8pt;margin-top:4mm}\n"
    "table.diff th,table.diff td{border:0.2mm solid #bbb;padding:0.3mm 1.5mm;text-align:left;white-space:pre}\n"
    "table.diff th{background:#eee}\n";
// Ties kSmallerType and kSmallestType to the style's stepped sizes: the name's middle step must
// stay above 4.65pt, against the style's 4.7pt, and the binding's smallest step below 4.45pt,
// against its 4.4pt.
static_assert(5.5 * kSmallerType > 4.65 && 6.5 * kSmallestType < 4.45, "the style's sizes follow the steps");

// The width of a key's text, in millimetres, for a key `width` quarters wide.
double Room(int width) { return width * kQuarterWidth - 2 * kKeyGap - 2 * kKeyInside; }

// Turns a box measured in whole quarters into millimetres, inset by the gap on every side: x 4 and
// width 4 give left 10.43 mm and width 9.38 mm.
void WriteBox(std::FILE* out, int x, int y, int width, int height) {
    std::fprintf(out, " style=\"left:%.2fmm;top:%.2fmm;width:%.2fmm;height:%.2fmm\"", x * kQuarterWidth + kKeyGap,
                 y * kQuarterHeight + kKeyGap, width * kQuarterWidth - 2 * kKeyGap,
                 height * kQuarterHeight - 2 * kKeyGap);
}

// A key is drawn grey only when all four of its shift states label as unbound; the first bound
// state ends the check.
bool Unbound(const Binding (&bindings)[kShiftStates]) {
    for (const Binding& binding : bindings) {
        BindingLabel label;
        LabelBinding(binding, label);
        if (!label.unbound) return false;
    }
    return true;
}

// A line of a key whose bindings differ: the first file's struck out, the
// second's after it; flags are added where they alone differ.
void WriteDifferingLine(HtmlWriter& html, int shift, const Binding& first, const Binding& second, double room) {
    BindingLabel a, b;
    LabelBinding(first, a);
    LabelBinding(second, b);
    auto flags = [](const Binding& binding) {
        return binding.cell.iFlag ? (binding.cell.rFlag ? " [I] [R]" : " [I]") : (binding.cell.rFlag ? " [R]" : "");
    };
    bool sameLabel = a.Length() == b.Length() && a.text.length == b.text.length &&
                     std::string_view(a.text.data, static_cast<std::size_t>(a.text.length)) ==
                         std::string_view(b.text.data, static_cast<std::size_t>(b.text.length));
    const char* aFlags = sameLabel ? flags(first) : "";
    const char* bFlags = sameLabel ? flags(second) : "";
    // The shown length counts both labels, the space between and any flags: labels of 5 and 7 with
    // flags " [I]" and none give 17, which picks the size class.
    int length = a.Length() + b.Length() + 1 + static_cast<int>(std::strlen(aFlags) + std::strlen(bFlags));
    // The tooltip spells out both bindings with their type names and writes (none) for an unbound
    // one; the visible text holds only the struck-out and inserted labels.
    std::fprintf(html.Out(), "<span class=\"%s%s\" title=\"%s: ", kShiftClasses[shift],
                 SizeClass(length, room, kBindingType), ShiftNames[shift]);
    html.Text(first.TypeName());
    html.Text(" ");
    if (a.unbound) {
        html.Text("(none)");
    } else {
        WriteLabelHtml(html, a);
    }
    std::fprintf(html.Out(), "%s, then ", aFlags);
    html.Text(second.TypeName());
    html.Text(" ");
    if (b.unbound) {
        html.Text("(none)");
    } else {
        WriteLabelHtml(html, b);
    }
    std::fprintf(html.Out(), "%s\"><del>", bFlags);
    WriteLabelHtml(html, a);
    std::fprintf(html.Out(), "%s</del> <ins>", aFlags);
    WriteLabelHtml(html, b);
    std::fprintf(html.Out(), "%s</ins></span>", bFlags);
}

// Which shift states of which keys differ.
struct DifferingCells {
    // All false until the comparison marks each row of the differences.
    bool cell[kKeyCount][kShiftStates] = {};
};

void WriteKey(HtmlWriter& html, const KeyPlace& place, const KeyTable& first, const KeyTable* second,
              const DifferingCells* differing) {
    const KeyGroupPlace& group = GroupPlace(place.group);
    const int key = place.key;
    bool differs = false;
    // The loop stops at once when there is no differing table, so a listing never marks a key;
    // when a cell is marked, second must be given.
    for (int shift = 0; differing && shift < kShiftStates; ++shift) differs |= differing->cell[key][shift];
    // Grey is judged from the first table alone.
    std::fprintf(html.Out(), "<div class=\"key%s%s\" data-key=\"%d\"", Unbound(first.bindings[key]) ? " unbound" : "",
                 differs ? " differs" : "", key);
    // A key's place is relative to its group's corner.
    WriteBox(html.Out(), group.x + place.x, group.y + place.y, place.width, place.height);
    const double room = Room(place.width);
    // The name's size class comes from its length measured against the key's text room.
    std::fprintf(html.Out(), "><b class=\"k%s\">", SizeClass(static_cast<int>(std::strlen(KeyNames[key])), room, kNameType));
    html.Text(KeyNames[key]);
    html.Markup("</b>");
    for (int shift = 0; shift < kShiftStates; ++shift) {
        if (differs && differing->cell[key][shift]) {
            // Only the marked shift states show both files; the others show the first file's
            // binding.
            WriteDifferingLine(html, shift, first.bindings[key][shift], second->bindings[key][shift], room);
        } else {
            WriteBindingLineHtml(html, shift, first.bindings[key][shift], room, kBindingType);
        }
    }
    html.Markup("</div>\n");
}

// Placed one quarter below the keyboard, across its full width.
void WriteLegend(HtmlWriter& html, const FunctionList& list, const KeyTable& table, bool comparison) {
    std::fprintf(html.Out(), "<div class=\"legend\" style=\"left:0;top:%.2fmm;width:%.2fmm\">\n",
                 (kKeyboardHeight + 1) * kQuarterHeight, kKeyboardWidth * kQuarterWidth);
    html.Markup("<div class=\"key\"><b>Key name</b><span class=\"n\">Normal</span><span class=\"s\">Shift</span>"
                "<span class=\"c\">Ctrl</span><span class=\"a\">Alt</span></div>\n");
    html.Markup("<p>Each key shows its name, then what it does alone, with Shift, with Ctrl and with Alt, "
                "always in this order and colour. Macros end in .mac; characters stand in quotes.</p>\n"
                "<p>An empty line is a binding nobody set: its two bytes are zero, which the emulator reads as "
                "the first Action function (<q>");
    // Names what two zero bytes mean by asking the function list for Action function 0, with this
    // table's macro names.
    html.Text(LookupFunctionName(list, kTypeAction, 0, table.macros).text);
    html.Markup("</q>). A grey key has nothing set in any state. Grey text names no function: a type "
                "without a name, &lt;Shift&gt;, or a number past its table.</p>\n"
                "<p>A name too long for its key is cut (&#8230;); the key&#39;s tooltip holds all of it.</p>\n");
    if (comparison) {
        html.Markup("<p>Yellow keys differ between the two files: the first file&#39;s binding is struck out, "
                    "the second&#39;s follows in bold. The list below gives every difference.</p>\n");
    }
    html.Markup("</div>\n");
}

void WriteKeyboard(HtmlWriter& html, const FunctionList& list, const KeyTable& first, const KeyTable* second,
                   const DifferingCells* differing) {
    std::fprintf(html.Out(), "<div class=\"board\" style=\"width:%.2fmm;height:%.2fmm\">\n",
                 kDrawingWidth * kQuarterWidth, kDrawingHeight * kQuarterHeight);
    for (const KeyGroupPlace& group : kKeyGroups) {
        // A caption is written only for a group that has one and holds at least one key below the
        // version's key count, so a 116-key table drops the captions of groups whose keys are all
        // higher.
        if (!group.caption) continue;
        bool any = false;
        for (const KeyPlace& place : kKeyPlaces) any |= place.group == group.group && place.key < first.keyCount;
        if (!any) continue;
        std::fprintf(html.Out(), "<div class=\"caption\" style=\"left:%.2fmm;top:%.2fmm\">",
                     group.x * kQuarterWidth + kKeyGap, (group.y - kCaptionHeight) * kQuarterHeight + kKeyGap);
        html.Text(group.caption);
        html.Markup("</div>\n");
    }
    // Keys numbered at or past the first table's key count are not drawn.
    for (const KeyPlace& place : kKeyPlaces) {
        if (place.key < first.keyCount) WriteKey(html, place, first, second, differing);
    }
    // The legend sits inside the board and says more only in a comparison.
    WriteLegend(html, list, first, second != nullptr);
    html.Markup("</div>\n");
}

// The four cells Type, I, R and Function of the comparison table's header, for one file.
void WriteCellsHtml(HtmlWriter& html, const Binding& binding) {
    html.Markup("<td>");
    html.Text(binding.TypeName());
    std::fprintf(html.Out(), "</td><td>%d</td><td>%d</td><td>", binding.cell.iFlag, binding.cell.rFlag);
    html.Text(binding.function.text, binding.function.Suffix());
    html.Markup("</td>");
}

}  // namespace

void WriteKeyTableListingHtml(const RunState& run, const FunctionList& list, const KeyTable& table) {
    HtmlWriter html(run.out);
    BeginBindingPageHtml(html, run, list, "Key table ", kKeyboardStyle);
    // No second table and no marks: every key shows its own four bindings.
    WriteKeyboard(html, list, table, nullptr, nullptr);
    html.EndPage();
}

void WriteKeyTableComparisonHtml(const RunState& run, const FunctionList& list, const KeyTable& first,
                                 const KeyTable& second, const KeyTableDifferences& differences) {
    HtmlWriter html(run.out);
    BeginBindingPageHtml(html, run, list, "Key tables ", kKeyboardStyle);
    DifferingCells differing;
    for (int row = 0; row < differences.count; ++row) {
        // Each difference row marks its key and shift state for the drawing.
        differing.cell[differences.rows[row].key][differences.rows[row].shift] = true;
    }
    // The drawing follows the first table's key count.
    WriteKeyboard(html, list, first, &second, &differing);
    // With no differences the keyboard is still drawn, without marks, and a note takes the place
    // of the table.
    if (differences.count == 0) {
        html.Markup("<p class=\"identical\">Files are identical</p>\n");
    } else {
        html.Markup("<table class=\"diff\">\n<thead><tr><th>Num</th><th>Key Name</th><th>Shift</th><th>Type</th>"
                    "<th>I</th><th>R</th><th>Function</th><th>Type</th><th>I</th><th>R</th><th>Function</th>"
                    "</tr></thead>\n<tbody>\n");
        for (int row = 0; row < differences.count; ++row) {
            const KeyRow& at = differences.rows[row];
            // Rows follow the order of the differences, which is key order, with the first file's
            // cells and then the second's.
            std::fprintf(html.Out(), "<tr><td>%d</td><td>", at.key);
            html.Text(KeyNames[at.key]);
            std::fprintf(html.Out(), "</td><td>%s</td>", ShiftNames[at.shift]);
            WriteCellsHtml(html, first.bindings[at.key][at.shift]);
            WriteCellsHtml(html, second.bindings[at.key][at.shift]);
            html.Markup("</tr>\n");
        }
        html.Markup("</tbody>\n</table>\n");
    }
    html.EndPage();
}
