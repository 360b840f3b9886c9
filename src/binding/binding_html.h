// What the HTML pages of key tables, toolbars and keypads share: their
// heading, and the one line a binding takes on a key or a button, in the
// colour and place of its shift state.
#pragma once

#include "binding/binding.h"

class HtmlWriter;

// The label a binding is drawn with: the function's name, a character in
// quotes, a macro's name with ".mac", or a quiet text where no function
// stands behind the cell ("type 7", "<Shift>", "Oper 64" for a number past
// its table, "Char 0"). A cell of two zero bytes, as every key nobody bound
// holds, is "unbound" and drawn as an empty line.
struct BindingLabel {
    TextView text;
    const char* before = "";
    const char* after = "";
    bool quiet = false;
    bool unbound = false;
    char scratch[16] = {};  // the quiet texts made from numbers
    int Length() const;
};
// `label` keeps pointers into itself: it is filled in place.
void LabelBinding(const Binding& binding, BindingLabel& label);

void WriteLabelHtml(HtmlWriter& html, const BindingLabel& label);

// The type of a line of text: its normal size in points, and the
// millimetres one character takes per point of size (a wide one, so that
// a text estimated to fit does fit).
struct LineType {
    double points;
    double millimetresPerPoint;
};
inline constexpr double kRegularWidth = 0.175;
inline constexpr double kBoldWidth = 0.24;
// The sizes a line steps down to before its text is cut, as fractions of
// its normal size; the pages' style sheets give the classes " m" and " t"
// these sizes.
inline constexpr double kSmallerType = 0.85;
inline constexpr double kSmallestType = 0.68;

// The size class of a text of `length` characters on a line `room`
// millimetres wide: "" (the normal size), " m" or " t"; a text too long
// even then is cut, its whole text in the line's title.
const char* SizeClass(int length, double room, LineType type);

// The line of one shift state: <span class="n|s|c|a SIZE" title="STATE:
// TYPE LABEL">LABEL</span>, empty for an unbound cell unless `showUnbound`.
void WriteBindingLineHtml(HtmlWriter& html, int shift, const Binding& binding, double room, LineType type,
                          bool showUnbound = false);

// The CSS class of each shift state's line: n, s, c, a.
extern const char* const kShiftClasses[kShiftStates];

// The page's head and heading: "TITLE NAME" (or both names of a
// comparison), the file's version and where the function names came from.
void BeginBindingPageHtml(HtmlWriter& html, const RunState& run, const FunctionList& list, const char* title,
                          const char* style);
