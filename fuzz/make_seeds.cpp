// Writes the seed corpus of every fuzz target, made by the test builders:
// `fuzz_seed_writer DIR` fills DIR/<target>/. The inputs follow the layout
// the targets read (fuzz_input.h): option byte, function list length and
// bytes, then the file or the two files of a comparison.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "key_list_builder.h"
#include "key_table_builder.h"
#include "listings.h"
#include "panel_builder.h"
#include "session_builder.h"

namespace {

std::filesystem::path outputFolder;

Bytes Input(std::uint8_t options, const Bytes& keyList, const Bytes& first, const Bytes& second = {}) {
    Bytes input = keyList;
    input.insert(input.begin(), {options, static_cast<std::uint8_t>(keyList.size() & 0xFF),
                                 static_cast<std::uint8_t>(keyList.size() >> 8)});
    if (second.empty()) {
        input.insert(input.end(), first.begin(), first.end());
        return input;
    }
    // The two files are split at the middle: both take the same room.
    std::size_t room = std::max(first.size(), second.size());
    Bytes a = first, b = second;
    a.resize(room, 0);
    b.resize(room, 0);
    input.insert(input.end(), a.begin(), a.end());
    input.insert(input.end(), b.begin(), b.end());
    return input;
}

void Seed(const std::string& target, const std::string& name, const Bytes& input) {
    std::filesystem::create_directories(outputFolder / target);
    std::ofstream(outputFolder / target / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
}

// Option bits: 1 version text laid over the file, 2 function list handed
// in, 4 its magic laid over it, 8 near-identical second file; bits 4-5 the
// version or kind.
constexpr std::uint8_t kVersion = 1, kList = 2, kListMagic = 4, kNearCopy = 8;
constexpr std::uint8_t Choice(int n) { return static_cast<std::uint8_t>(n << 4); }

Bytes SmallKeyList() {
    return KeyListBuilder().Action({"Attention", "Clear", "Enter"}).Edit({"Backspace", "Tab"})
        .Oper({"Capture", "PrintScreen"}).Build();
}

KeyTableBuilder OfficeKeys(KeyVersion version) {
    return KeyTableBuilder(version)
        .Bind(0, Shift::Normal, Edit(21)).Bind(1, Shift::Normal, Action(6)).Bind(1, Shift::Shift, Action(18))
        .Bind(37, Shift::Ctrl, Oper(5)).Bind(59, Shift::Normal, Char('a')).Bind(59, Shift::Shift, Char('A'))
        .Bind(67, Shift::Ctrl, Macro(0)).Bind(46, Shift::Ctrl, Macro(1).WithI().WithR())
        .Bind(14, Shift::Alt, OfType(15, 3)).Bind(13, Shift::Alt, OfType(7, 9))
        .Macros({"logon", "logoff"});
}

// A key table whose macro names fill the file to 100000 bytes, the last
// one cut by the end; every cell of key 118 names macro 255, far down the
// list.
Bytes MacroNamesToTheEnd(KeyTableBuilder table) {
    std::vector<std::string> names;
    for (std::size_t end = table.MacroListStart(); end < 100000; end += names.back().size() + 1) {
        names.push_back("macro" + std::to_string(names.size()));
    }
    for (Shift shift : {Shift::Normal, Shift::Shift, Shift::Ctrl, Shift::Alt}) table.Bind(118, shift, Macro(255));
    Bytes file = table.Macros(names).Build();
    file.resize(100000);
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: fuzz_seed_writer DIR\n");
        return 2;
    }
    outputFolder = argv[1];
    const Bytes none;
    const Bytes keyList = SmallKeyList();

    Seed("fuzz_key_table", "v126_builtin_list",
         Input(kVersion | Choice(2), none, OfficeKeys(KeyVersion::V1_26).Build()));
    Seed("fuzz_key_table", "v100_key_list",
         Input(kVersion | kList | kListMagic, keyList, OfficeKeys(KeyVersion::V1_00).Build()));
    Seed("fuzz_key_table", "v101_as_stored", Input(kList, keyList, OfficeKeys(KeyVersion::V1_01).Build()));

    Seed("fuzz_session", "full_profile", Input(kVersion, none, FullSessionProfile().Build()));
    Seed("fuzz_session", "version_only", Input(0, none, SessionBuilder().Build()));

        Bytes toolbar = PanelBuilder::Toolbar()
                        .Add({.x = 0, .width = 24, .normal = Action(2), .shift = Edit(3)})
                        .Separator({.x = 26, .width = 8})
                        .Add({.x = -4, .width = 100000, .normal = Macro(1), .alt = Char('x')})
                        .Macros({"logon", "logoff"})
                        .Build();
    Bytes keypad = PanelBuilder::Keypad()
                       .Add({.x = 4, .y = 4, .width = 40, .normal = Oper(17), .ctrl = OfType(15, 1)})
                       .Separator({.x = 4, .y = 30, .width = 80})
                       .Add({.x = 48, .y = -8, .width = 40, .normal = Macro(0), .size = 30})
                       .Macros({"logon"})
                       .Build();
    Seed("fuzz_panels", "toolbar", Input(kVersion | Choice(0), none, toolbar));
    Seed("fuzz_panels", "keypad_key_list", Input(kVersion | kList | kListMagic | Choice(1), keyList, keypad));

    Bytes office = FullSessionProfile().Build();
    Bytes branch = FullSessionProfile().Set("Window Width", 1280).Text("Session Name", "Branch").FindByte(0x05).Build();
    Seed("fuzz_compare", "session_pair", Input(kVersion | Choice(0), none, office, branch));
    // The table: two files split evenly, as a comparison's are.
    Seed("fuzz_table", "session_pair", Input(kVersion | Choice(0), none, office, branch));
    
    Bytes keys = OfficeKeys(KeyVersion::V1_26).Build();
    Bytes otherKeys = KeyTableBuilder(KeyVersion::V1_26).Bind(37, Shift::Ctrl, Oper(6)).Bind(67, Shift::Ctrl, Macro(0))
                          .Macros({"branchon"}).Build();
    Seed("fuzz_compare", "key_pair", Input(kVersion | Choice(3), none, keys, otherKeys));
    Seed("fuzz_table", "key_pair", Input(kVersion | Choice(1), none, keys, otherKeys));
    // The second file is the first from byte 20 on, with key 0 Normal made
    // a Macro cell.
    Bytes nearCopy(keys.begin() + 20, keys.end());
    nearCopy[24 - 20] = 0x08;
    Seed("fuzz_compare", "key_near_copy", Input(kVersion | kNearCopy | Choice(3), none, keys, nearCopy));

    // Files that reach the end of the 100000-byte block, so that the fuzzer
    // starts from inputs where reads meet that end.
    Bytes longKeys = MacroNamesToTheEnd(OfficeKeys(KeyVersion::V1_26));
    Seed("fuzz_key_table", "v126_macro_names_to_the_end", Input(kVersion | Choice(2), none, longKeys));
    Bytes longKeysWithAnotherName = longKeys;
    longKeysWithAnotherName[99990] = 'Z';
    Seed("fuzz_compare", "key_pair_to_the_end", Input(kVersion | Choice(3), none, longKeys, longKeysWithAnotherName));
    SessionBuilder longProfile = FullSessionProfile();
    longProfile.Image().Fill(6605, 100000 - 6605, 'p');
    Seed("fuzz_session", "full_profile_to_the_end", Input(kVersion, none, longProfile.Build()));
    Bytes longBranch = FullSessionProfile().Text("Session Name", "Branch").Build();
    longBranch.resize(100000, 'p');
    Seed("fuzz_compare", "session_pair_to_the_end",
         Input(kVersion | Choice(0), none, longProfile.Build(), longBranch));
    // Records of 33000 bytes lead to one at 99028 and macro names that run
    // past the block's end.
    Bytes longKeypad = PanelBuilder::Keypad()
                           .Add({.x = 1, .y = 1, .width = 10, .normal = Macro(0), .size = 33000})
                           .Add({.x = 2, .y = 2, .width = 20, .normal = Oper(1), .size = 33000})
                           .Add({.x = 3, .y = 3, .width = 30, .normal = Char('k'), .size = 33000})
                           .Add({.x = 4, .y = 4, .width = 40, .normal = Macro(1), .shift = Edit(2)})
                           .Macros({"first", std::string(1000, 'm')})
                           .Build();
    Seed("fuzz_panels", "keypad_to_the_end", Input(kVersion | kList | kListMagic | Choice(1), keyList, longKeypad));
    // The check: clean files of each kind, and damaged ones (a choice past
    // its list, a text without its NUL, a macro past the names, a record of
    // length 0, a count past the records, a file longer than read).
    constexpr std::uint8_t kLongFile = 8;
    Seed("fuzz_check", "full_profile", Input(kVersion | Choice(0), none, FullSessionProfile().Build()));
    Seed("fuzz_check", "damaged_profile",
         Input(kLongFile | Choice(0), none,
               FullSessionProfile().Set("Cursor Color", 9).Text("Last Used Host Name", std::string(65, 'h')).Build()));
    Seed("fuzz_check", "keys_past_names", Input(kVersion | kList | kListMagic | Choice(1), keyList,
                                                KeyTableBuilder().Bind(37, Shift::Ctrl, Macro(3)).Bind(1, Shift::Alt, Oper(40))
                                                    .Macros({"logon"}).Build()));
    Seed("fuzz_check", "toolbar", Input(kVersion | Choice(2), none, toolbar));
    Seed("fuzz_check", "keypad_broken_walk",
         Input(kVersion | Choice(3), none,
               PanelBuilder::Keypad().Add({.normal = Macro(2)}).Add({.length = 0}).Count(5).Build()));
    // Pages: a key table, a comparison, a toolbar and a keypad, named
    // through a function list full of markup.
    Bytes markupList = KeyListBuilder().Action({"<b>&\"'", "\x1b\x85\xe9"}).Edit({"</p>"}).Oper({"&amp;"}).Build();
    Seed("fuzz_html", "keys", Input(kVersion | kList | kListMagic | Choice(0), markupList, keys));
    Seed("fuzz_html", "key_pair", Input(kVersion | Choice(1), none, OfficeKeys(KeyVersion::V1_00).Build(),
                                        KeyTableBuilder(KeyVersion::V1_00).Bind(1, Shift::Alt, Macro(0))
                                            .Macros({"<logon>"}).Build()));
    Seed("fuzz_html", "toolbar", Input(kVersion | kList | kListMagic | Choice(2), markupList, toolbar));
    Seed("fuzz_html", "keypad", Input(kVersion | Choice(3), none, keypad));
    // fuzz_edit: a file of each kind (bits 4-5) and eight bytes more that
    // choose the path and the value.
    const Bytes editFiles[] = {office, keys, toolbar, keypad};
    for (int kind = 0; kind < 4; ++kind) {
        for (std::uint8_t draw = 0; draw < 8; ++draw) {
            Bytes file = editFiles[kind];
            for (int i = 0; i < 8; ++i) file.push_back(static_cast<std::uint8_t>(draw * 37 + i));
            // Odd draws hand the key list in; even ones leave it unread.
            auto options = static_cast<std::uint8_t>(kVersion | Choice(kind) | (draw % 2 ? kList | kListMagic : 0));
            Seed("fuzz_edit", "kind" + std::to_string(kind) + "_" + std::to_string(draw), Input(options, keyList, file));
        }
    }
    // fuzz_build: a file of each kind (bits 4-5), whole and cut short.
    for (int kind = 0; kind < 4; ++kind) {
        auto options = static_cast<std::uint8_t>(kVersion | Choice(kind) | (kind ? kList | kListMagic : 0));
        Seed("fuzz_build", "kind" + std::to_string(kind), Input(options, keyList, editFiles[kind]));
        Bytes cut(editFiles[kind].begin(), editFiles[kind].begin() + static_cast<std::ptrdiff_t>(editFiles[kind].size() / 3));
        Seed("fuzz_build", "kind" + std::to_string(kind) + "_cut", Input(options, keyList, cut));
    }
    // fuzz_convert: key tables of each version for each emulator (bits
    // 6-7), with the built-in function list and a small one; bit 3 also
    // converts the all-zero cells.
    for (int target = 0; target < 3; ++target) {
        auto emulator = static_cast<std::uint8_t>(target << 6);
        const std::string name = std::to_string(target);
        Seed("fuzz_convert", "office_" + name, Input(kVersion | Choice(2) | emulator, none, keys));
        Seed("fuzz_convert", "small_list_" + name,
             Input(kVersion | kList | kListMagic | kNearCopy | Choice(0) | emulator, keyList,
                   OfficeKeys(KeyVersion::V1_00).Build()));
    }
    // fuzz_build_document: the JSON listing of a file of each kind, as the
    // tool writes it, with no key.lst.
    for (int kind = 0; kind < 4; ++kind) {
        Bytes image = editFiles[kind];
        image.resize(kImageSize, 0);
        RunState run;
        run.functionListSource.origin = FunctionListSource::Missing;
        std::strcpy(run.firstName, "seed");
        run.first.bytes = image.data();
        run.firstLength = static_cast<std::int64_t>(editFiles[kind].size());
        run.options.format = OutputFormat::Json;
        const Printed listing = Print(ListingOf(static_cast<FileKind>(kind)), run);
        Seed("fuzz_build_document", "kind" + std::to_string(kind), Bytes(listing.text.begin(), listing.text.end()));
    }
    return 0;
}
