/*
 * Builds the one HTML line a binding takes on a key or button. LabelBinding turns the decoded cell
 * into a label: a plain function name, a quoted character, a macro name with its suffix, a quiet
 * generated text, or nothing for an unbound cell. SizeClass estimates the label's printed width to
 * pick a size class. WriteBindingLineHtml writes the label twice, once in the title with the shift
 * name, type and flags and once as the visible text. BeginBindingPageHtml writes the page head and
 * heading before any of these lines.
 */
#include "binding/binding_html.h"

#include <cstdio>
#include <cstring>

#include "output/html_writer.h"

// Indexed by shift state in the same order as ShiftNames: Normal, Shift, Ctrl, Alt.
const char* const kShiftClasses[kShiftStates] = {"n", "s", "c", "a"};

int BindingLabel::Length() const {
    // Counts the quote marks or suffix as well: a quoted character 'a' is 3.
    return static_cast<int>(std::strlen(before)) + text.length + static_cast<int>(std::strlen(after));
}

void LabelBinding(const Binding& binding, BindingLabel& label) {
    const BindingCell& cell = binding.cell;
    // Clears the whole label so that no before, after or flag survives from an earlier use of the
    // same object.
    label = {};
    label.text = binding.function.text;
    auto quiet = [&label](TextView text) {
        label.text = text;
        label.quiet = true;
    };
    auto quietNumber = [&label, &quiet](int length) {
        // snprintf returns the length it would have written. A failure (negative) or a truncated
        // text (16 or more) becomes an empty label, so the label never spans unwritten bytes. For
        // example, "Oper 64" gives 7.
        quiet({label.scratch, length > 0 && length < static_cast<int>(sizeof label.scratch) ? length : 0});
    };
    switch (cell.type) {
        case kTypeAction:
        case kTypeEdit:
        case kTypeOper:
            // Only an Action cell with index 0 and both flags clear counts as unbound. Edit or
            // Oper index 0, or any cell with a flag set, keeps its text.
            if (cell.type == kTypeAction && cell.index == 0 && !cell.iFlag && !cell.rFlag) {
                label.unbound = true;
                label.text = {"", 0};
            } else if (label.text.length == 0) {
                quietNumber(std::snprintf(label.scratch, sizeof label.scratch, "%s %d", binding.TypeName(),
                                          cell.index));
            }
            break;
        case kTypeChar:
            if (label.text.length == 0) {
                quiet({"Char 0", 6});
            } else {
                label.before = "'";
                label.after = "'";
            }
            break;
        case kTypeMacro:
            label.after = kMacroSuffix;
            break;
        case kTypeShiftState:
            quiet({"<Shift>", 7});
            break;
        // Types 5 to 14 have empty names in FunctionTypeNames, so their number is shown instead,
        // for example "type 7".
        default:
            quietNumber(std::snprintf(label.scratch, sizeof label.scratch, "type %d", cell.type));
            break;
    }
}

void WriteLabelHtml(HtmlWriter& html, const BindingLabel& label) {
    html.Text(label.before);
    html.Text(label.text);
    html.Text(label.after);
}

const char* SizeClass(int length, double room, LineType type) {
    // For example, 10 characters at 9 points and 0.175 mm per point need 15.75 mm. With 14 mm of
    // room, 15.75 × 0.85 = 13.39 fits, giving " m". With 13 mm of room the result is " t".
    double needed = length * type.points * type.millimetresPerPoint;
    if (needed <= room) return "";
    if (needed * kSmallerType <= room) return " m";
    return " t";
}

void WriteBindingLineHtml(HtmlWriter& html, int shift, const Binding& binding, double room, LineType type,
                          bool showUnbound) {
    BindingLabel label;
    LabelBinding(binding, label);
    // Restores the looked-up text, so an unbound cell is drawn like any other line instead of as
    // an empty span.
    if (showUnbound && label.unbound) {
        label.unbound = false;
        label.text = binding.function.text;
    }
    std::fprintf(html.Out(), "<span class=\"%s", kShiftClasses[shift]);
    if (label.unbound) {
        std::fputs("\"></span>", html.Out());
        return;
    }
    std::fprintf(html.Out(), "%s%s\" title=\"%s: ", SizeClass(label.Length(), room, type), label.quiet ? " q" : "",
                 ShiftNames[shift]);
    // Quiet labels already carry their type ("type 7", "<Shift>"), and types 5 to 14 have no name,
    // so neither gets a type prefix.
    if (*binding.TypeName() && !label.quiet) {
        html.Text(binding.TypeName());
        html.Text(" ");
    }
    WriteLabelHtml(html, label);
    std::fprintf(html.Out(), "%s%s\">", binding.cell.iFlag ? " [I]" : "", binding.cell.rFlag ? " [R]" : "");
    WriteLabelHtml(html, label);
    std::fputs("</span>", html.Out());
}

void BeginBindingPageHtml(HtmlWriter& html, const RunState& run, const FunctionList& list, const char* title,
                          const char* style) {
    html.BeginPage(title, run.firstName, style);
    html.Markup("<h1>");
    html.Text(title);
    html.Text(run.firstName);
    if (run.compareMode) {
        html.Text(" : ");
        html.Text(run.secondName);
    }
    html.Markup("</h1>\n<p class=\"about\">Version <q>");
    // The version is shown as the first 20 bytes of the first file, read as text.
    html.Text(ReadText(run.first, 0, 20));
    html.Markup("</q>; function names from ");
    html.Markup(list.builtIn ? "the built-in list (no key.lst)" : "key.lst");
    html.Markup("</p>\n");
}
