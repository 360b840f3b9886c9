// Writes the files the browser checks draw besides the bundled examples,
// described in the builders' words: a function list and a key table,
// toolbar and keypad whose names are full of markup characters, quotes,
// control characters and bytes above 0x7F, and names too long for a key.
// `html_fixture_writer DIR` fills DIR.
#include <cstdio>
#include <fstream>
#include <string>

#include "key_list_builder.h"
#include "key_table_builder.h"
#include "panel_builder.h"

namespace {

void Write(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Names that would break a page written without escaping, or break out of
// an attribute, a comment or an element.
Bytes MarkupKeyList() {
    return KeyListBuilder()
        .Action({"<script>alert(1)</script>", "Clear & \"Reset\"", "'quoted'"})
        .Edit({"Tab\x1b\x7f", "caf\xe9 \x85"})
        .Oper({"</div></body>", "&amp;&lt;", "<!--"})
        .Build();
}

const std::vector<std::string> kMarkupMacros = {"\"><img src=x onerror=alert(1)>", "--></style><b>",
                                                 "a_macro_name_far_too_long_for_any_key_of_the_keyboard"};

KeyTableBuilder MarkupKeys() {
    KeyTableBuilder keys(KeyVersion::V1_26);
    keys.Bind(0, Shift::Normal, Action(0).WithI())   // the first Action name, shown for its flag
        .Bind(1, Shift::Normal, Action(1)).Bind(1, Shift::Shift, Action(2))
        .Bind(2, Shift::Ctrl, Edit(0)).Bind(2, Shift::Alt, Edit(1))
        .Bind(3, Shift::Normal, Oper(0)).Bind(3, Shift::Shift, Oper(1)).Bind(3, Shift::Ctrl, Oper(2))
        .Bind(16, Shift::Normal, Char('<')).Bind(16, Shift::Shift, Char('&'))
        .Bind(16, Shift::Ctrl, Char('"')).Bind(16, Shift::Alt, Char('\''))
        .Bind(17, Shift::Normal, Char(0x1b)).Bind(17, Shift::Shift, Char(0xff))
        .Bind(38, Shift::Normal, Macro(0)).Bind(38, Shift::Alt, Macro(1))
        .Bind(39, Shift::Normal, Macro(2))      // too long for a key: cut, whole in the title
        .Bind(93, Shift::Normal, Macro(2))      // the space bar holds it whole
        .Bind(118, Shift::Normal, OfType(9, 3)).Bind(118, Shift::Shift, OfType(15))
        .Bind(118, Shift::Ctrl, Oper(200))      // past every table: no name
        .Macros(kMarkupMacros);
    return keys;
}

Bytes MarkupPanel(PanelBuilder panel) {

    return panel.Add({.x = 0, .y = 0, .width = 40, .normal = Action(0), .shift = Action(1)})
        .Add({.x = 44, .y = 0, .width = 40, .normal = Macro(0), .ctrl = Char('<'), .alt = Edit(1)})
        .Separator({.x = 0, .y = 26, .width = 84})
        .Add({.x = 0, .y = 30, .width = 20, .normal = Macro(2), .shift = Oper(0)})
        .Add({.x = 24, .y = 30, .width = 60, .normal = Macro(1), .alt = Oper(2)})
        .Macros(kMarkupMacros)
        .Build();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: html_fixture_writer DIR\n");
        return 2;
    }
    std::string folder = argv[1];
    Write(folder + "/key.lst", MarkupKeyList());
    Write(folder + "/markup.key", MarkupKeys().Build());
    Write(folder + "/markup.bar", MarkupPanel(PanelBuilder::Toolbar()));
    Write(folder + "/markup.pad", MarkupPanel(PanelBuilder::Keypad()));
    return 0;
}
