// --to TARGET FILE: the checks of the request, then a key table's keymap
// or a session profile's session file. The output is the emulator's own
// syntax; everything a reader must know lies in its "!" comments.
#include <cstring>
#include <memory>
#include <string_view>

#include "convert/convert.h"
#include "kinds/file_kinds.h"
#include "session/session_model.h"

namespace {

// Ends the refusal of an unknown --to target, pointing to the help.
const char kHowToCall[] = "see rareduzuver --help";

// The keymap's name: the file name without its folders and extension,
// in the letters, digits, "-" and "_" a resource name may hold.
std::string KeymapName(const char* fileName) {
    // base moves past each '/', '\\' or ':', so it ends after the last of them: "C:\keys\my
    // table.v2.key" leaves "my table.v2.key".
    const char* base = fileName;
    for (const char* at = fileName; *at; ++at) {
        if (*at == '/' || *at == '\\' || *at == ':') base = at + 1;
    }
    std::string name;
    // Stops at the first dot, so "my table.v2.key" gives "my_table", each character outside the
    // allowed set becoming '_'.
    for (const char* at = base; *at && *at != '.'; ++at) {
        char c = *at;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        name += plain ? c : '_';
    }
    // A name with nothing before its first dot, such as ".key", yields "converted".
    return name.empty() ? "converted" : name;
}

// A text from the file inside a comment line: control characters become
// blanks, so that the comment stays one line.
std::string CommentText(std::string text) {
    // The cast keeps bytes 0x80 and above, which a signed char would see as negative, from being
    // blanked.
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    return text;
}

// Writes the comment lines that open each keymap: where it came from, the code page with the
// reason it was chosen, and a note when the function list is the built-in one.
void PrintKeymapHeading(std::FILE* out, const char* fileName, const KeymapOptions& options, const FunctionList& list,
                        const char* codePageWhy) {
    std::fprintf(out, "! %s keymap converted from %s by rareduzuver %s.\n", TargetName(options.target),
                 CommentText(fileName).c_str(), RAREDUZUVER_VERSION);
    // options.codePage must not be null here; both callers set it before calling.
    std::fprintf(out, "! Characters are read through %s (%s).\n", options.codePage->name, codePageWhy);
    if (list.builtIn) {
        std::fprintf(out, "! Function names come from the built-in list (no key.lst at %s).\n", kFunctionListPath);
    }
}

// Decodes a key table held in `image`; false for an unknown version.
bool DecodeKeys(const FunctionList& list, FileImage image, KeyTable& table) {
    // KeyCountOf answers 0 for a version text it does not know; only then is the table left
    // undecoded.
    int keyCount = KeyCountOf(image);
    if (keyCount == 0) return false;
    DecodeKeyTable(list, image, keyCount, table);
    return true;
}

// Reads the function list, decodes the table from run.first, plans the keymap once and prints it
// with its heading, usage lines and summary; a failed function list returns its status before
// anything is printed.
int ConvertKeyTable(const RunState& run, const char* name, const KeymapOptions& options, const char* codePageWhy) {
    FunctionList list;
    if (int status = LoadReportFunctionList(run, list, false); status != kStatusOk) return status;
    // Allocated without zeroing; its contents come from DecodeKeys before PlanKeymap reads them.
    auto table = std::make_unique_for_overwrite<KeyTable>();
    if (!DecodeKeys(list, run.first, *table)) return RefuseRun(run, "%s for %s\n", kKeyTableVersionRefusal, name);
    KeymapPlan plan;
    PlanKeymap(*table, options, plan);
    PrintKeymapHeading(run.out, name, options, list, codePageWhy);
    std::string keymap = KeymapName(name);
    const char* keymapName = keymap.c_str();
    // Only the usage lines differ by target here; below, x3270 takes the keymap as a resource, the
    // other two as a file of their own.
    switch (options.target) {
        case Target::X3270:
            // Without -nocpp xrdb runs the C preprocessor over the file: an
            // apostrophe in a comment warns, a keymap named unix or linux
            // becomes 1.
            std::fprintf(run.out,
                         "! To use it: xrdb -nocpp -merge FILE, FILE being this output (or append it to ~/.x3270pro),\n"
                         "! then start x3270 -keymap %s.\n",
                         keymapName);
            break;
        case Target::Wc3270:
            std::fprintf(run.out,
                         "! To use it: save it as %s.wc3270km in Documents\\wc3270, then start wc3270 -keymap %s\n"
                         "! (or name it in a session file: wc3270.keymap: %s).\n",
                         keymapName, keymapName, keymapName);
            break;
        case Target::C3270:
            std::fprintf(run.out, "! To use it: save it as FILE, then start c3270 -keymap FILE (the file's path).\n");
            break;
    }
    if (options.target == Target::X3270) {
        PrintKeymapResource(run.out, "x3270", keymap, plan);
    } else {
        PrintKeymapFile(run.out, plan);
    }
    PrintKeymapSummary(run.out, plan, options);
    return kStatusOk;
}

// A setting named by its label, found while compiling: a label no setting
// has fails to compile.
struct SettingLabel {
    int setting;
    // Being consteval, the constructor runs while compiling: the throw makes an unknown label a
    // build error, so each label written below names an existing setting.
    consteval SettingLabel(const char* label) : setting(-1) {
        for (int at = 0; at < kSettingCount; ++at) {
            // A setting's label is that of its entry in SessionProfile, reached through
            // kSettingPlaces.
            if (std::string_view(label) == SessionProfile[kSettingPlaces[static_cast<std::size_t>(at)].entry].label) {
                setting = at;
                return;
            }
        }
        throw "no setting has this label";
    }
};

// The session settings the session file carries; every other one is listed
// as not carried.
constexpr SettingLabel kCarriedSettings[] = {
    "Last Used Host Name", "Last Used Port", "Last Used LUName", "Last Used TN3270E", "Last Used SSL Mode",
    "Terminal Type",       "Screen Code Page", "Window Title",   "Key File Name",     "PC Code Page",
    "User Specified Screen Width", "User Specified Screen Height",
};

// Reads the decoded session by label; a text keeps its stored length rather than stopping at a
// NUL.
struct SessionValues {
    const DecodedSession& session;
    std::string Text(SettingLabel label) const {
        const ValueText& text = session.values[label.setting].text;
        return std::string(text.text, static_cast<std::size_t>(text.length));
    }
    std::int64_t Raw(SettingLabel label) const { return session.values[label.setting].raw; }
};

// The model of the screen and, for a user-specified size, the oversize
// that gives it. Models 2 to 5: 24x80, 32x80, 43x80, 27x132.
struct ScreenModel {
    int model;
    int columns;
    int rows;
};
// Terminal Type 0 to 3 indexes this table directly, so the rows must stay in model order.
inline constexpr ScreenModel kScreenModels[] = {{2, 80, 24}, {3, 80, 32}, {4, 80, 43}, {5, 132, 27}};

// Every character of a resource value as the resource files take it.
std::string ResourceValue(const std::string& text) {
    std::string value;
    for (char c : text) {
        // A backslash is doubled and a control character becomes a blank, so the value stays on
        // its line.
        if (c == '\\') {
            value += "\\\\";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            value += ' ';
        } else {
            value += c;
        }
    }
    return value;
}

// The last part of a path a profile holds, which Windows wrote.
std::string StoredBaseName(const std::string& path) {
    // "C:\prog\a.key" gives "a.key"; a path with no separator is returned whole.
    std::size_t at = path.find_last_of("/\\:");
    return at == std::string::npos ? path : path.substr(at + 1);
}

int ConvertSession(const RunState& run, const ConvertChoices& choices, const char* name) {
    const Target target = choices.target;
    const PcCodePage* chosenPage = choices.codePage;
    // Any version text but the session version is refused before decoding.
    if (!HasVersionText(run.first, kSessionVersion)) {
        return RefuseRun(run, "%s for %s\n", kSessionVersionRefusal, name);
    }
    // Allocated without zeroing and filled by DecodeSession before any value is read.
    auto decoded = std::make_unique_for_overwrite<DecodedSession>();
    DecodeSession(run.first, *decoded);
    SessionValues values{*decoded};
    const char* prefix = TargetName(target);
    std::FILE* out = run.out;

    std::fprintf(out, "! %s session converted from %s by rareduzuver %s.\n", prefix, CommentText(name).c_str(),
                 RAREDUZUVER_VERSION);
    std::string session = KeymapName(name);
    std::fprintf(out, "! To use it: save it as %s.%s, then start %s %s.%s.\n", session.c_str(), prefix, prefix,
                 session.c_str(), prefix);

    // The address: the host name the session was opened with; the IP name
    // is where that name last led, kept by the profile as a record.
    std::string host = values.Text("Last Used Host Name");
    const char* addressFrom = "Last Used Host Name";
    // With no host name the IP name stands in; if that is empty too, no hostname line is written
    // below.
    if (host.empty()) {
        host = values.Text("Last Used IP Name");
        addressFrom = "Last Used IP Name (the profile holds no host name)";
    }
    std::fprintf(out, "! The address is the profile's %s.\n", addressFrom);
    std::string hostname;
    std::int64_t ssl = values.Raw("Last Used SSL Mode");
    // The prefixes come before the LU and host: SSL on, TN3270E off, LU LU1, host h and port 23
    // give L:N:LU1@h:23.
    if (ssl != 0) hostname += "L:";
    if (values.Raw("Last Used TN3270E") == 0) hostname += "N:";
    std::string lu = values.Text("Last Used LUName");
    if (!lu.empty()) {
        hostname += lu;
        hostname += '@';
    }
    hostname += host;
    std::int64_t port = values.Raw("Last Used Port");
    if (port != 0) {
        hostname += ':';
        hostname += std::to_string(port);
    }
    if (ssl != 0) {
        std::fprintf(out, "! Last Used SSL Mode %s: L: connects with TLS; the emulator chooses the protocol version.\n",
                     values.Text("Last Used SSL Mode").c_str());
    }
    if (values.Raw("Last Used TN3270E") == 0) std::fprintf(out, "! Last Used TN3270E TN3270: N: asks for no TN3270E.\n");
    // host is tested after the fallback, so the L: and N: comments above may still be printed for
    // a session with no hostname line.
    if (host.empty()) {
        std::fprintf(out, "! The profile names no host: %s.hostname is left out.\n", prefix);
    } else {
        std::fprintf(out, "%s.hostname: %s\n", prefix, ResourceValue(hostname).c_str());
    }

    // The screen.
    std::int64_t type = values.Raw("Terminal Type");
    // Types 0 to 3 are models 2 to 5; any other type is a user-specified size, carried as model 2
    // or 5, with an oversize when it is larger.
    if (type >= 0 && type <= 3) {
        std::fprintf(out, "%s.model: %d\n", prefix, kScreenModels[type].model);
    } else {
        int columns = static_cast<int>(values.Raw("User Specified Screen Width"));
        int rows = static_cast<int>(values.Raw("User Specified Screen Height"));
        // The base is model 5 only when both sides reach 132x27; otherwise it is model 2.
        const ScreenModel& model = columns >= 132 && rows >= 27 ? kScreenModels[3] : kScreenModels[0];
        std::fprintf(out, "%s.model: %d\n", prefix, model.model);
        // Oversize needs both sides at least the model's and one side larger: 100x30 gives model 2
        // with oversize 100x30, exactly 80x24 gives model 2 alone, and 80x20 gives the not-carried
        // comment.
        if (columns >= model.columns && rows >= model.rows && (columns > model.columns || rows > model.rows)) {
            std::fprintf(out, "%s.oversize: %dx%d\n", prefix, columns, rows);
        } else if (columns != model.columns || rows != model.rows) {
            std::fprintf(out, "! User Specified Screen %dx%d is smaller than model %d's %dx%d: not carried.\n", columns,
                         rows, model.model, model.columns, model.rows);
        }
    }

    std::string screenPage = values.Text("Screen Code Page");
    const char* hostPage = nullptr;
    for (const HostCodePage& row : kHostCodePages) {
        // The loop does not stop at a match; a Screen Code Page of "037", "37" or "cp037" all give
        // cp037.
        if (screenPage == row.number || screenPage == row.name) hostPage = row.name;
    }
    if (hostPage) {
        std::fprintf(out, "%s.codePage: %s\n", prefix, hostPage);
    } else if (!screenPage.empty()) {
        std::fprintf(out, "! Screen Code Page %s is none the emulators know: %s.codePage is left out.\n",
                     CommentText(screenPage).c_str(), prefix);
    }
    std::string title = values.Text("Window Title");
    // c3270 has no title resource in kSessionResources, so for it the title is listed among the
    // settings not carried.
    bool titleCarried = HasResource(target, "title");
    if (!title.empty() && titleCarried) std::fprintf(out, "%s.title: %s\n", prefix, ResourceValue(title).c_str());

    // The key table, when the profile names one that lies beside it.
    std::string keyFile = values.Text("Key File Name");
    KeymapOptions options{target, chosenPage, choices.zeroCells};
    const char* codePageWhy = "chosen with --code-page";
    // The PC code page comes from --code-page, else the profile's PC Code Page, else the first of
    // kPcCodePages; codePageWhy names which, for the keymap heading.
    if (!chosenPage) {
        std::string pcPage = values.Text("PC Code Page");
        options.codePage = FindPcCodePage(pcPage.c_str());
        codePageWhy = "the profile's PC Code Page";
        if (!options.codePage) {
            options.codePage = &kPcCodePages[0];
            codePageWhy = pcPage.empty() ? "the profile names no PC Code Page" : "the profile's PC Code Page is unknown";
        }
    }
    if (keyFile.empty()) {
        std::fprintf(out, "! The profile names no key table.\n");
    } else {
        const std::string profile = name;
        // Only the key file's base name is kept and joined to the profile's folder, so the key
        // table must lie beside the profile.
        std::string path = JoinedPath(profile.substr(0, FolderPartLength(profile)), StoredBaseName(keyFile));
        OwnedBlock block;
        FunctionList list;
        auto table = std::make_unique_for_overwrite<KeyTable>();
        // A missing loader, an unreadable file or an unknown version is reported as a comment and
        // the conversion goes on; only a failed function list stops it, with part of the output
        // already printed.
        if (!choices.load || choices.load(path.c_str(), block) != 0) {
            std::fprintf(out, "! Key File Name %s: no %s beside the profile; no keymap is embedded.\n",
                         CommentText(keyFile).c_str(), CommentText(path).c_str());
        } else if (int status = LoadReportFunctionList(run, list, false); status != kStatusOk) {
            return status;
        } else if (!DecodeKeys(list, FileImage{block.get()}, *table)) {
            std::fprintf(out, "! Key File Name %s: %s is no key table of a known version; no keymap is embedded.\n",
                         CommentText(keyFile).c_str(), CommentText(path).c_str());
        } else {
            KeymapPlan plan;
            PlanKeymap(*table, options, plan);
            std::string keymap = KeymapName(path.c_str());
            // The keymap resource is named from the key file's path, and the keymap follows as a
            // resource under the target's prefix.
            std::fprintf(out, "%s.keymap: %s\n", prefix, keymap.c_str());
            PrintKeymapHeading(out, path.c_str(), options, list, codePageWhy);
            PrintKeymapResource(out, prefix, keymap, plan);
            PrintKeymapSummary(out, plan, options);
        }
    }

    // Everything else, one line per setting, as the listing shows it.
    std::fprintf(out, "! Settings with no counterpart in %s:\n", prefix);
    int notCarried = 0;
    for (int setting = 0; setting < kSettingCount; ++setting) {
        const char* label = SettingEntry(setting).label;
        bool carried = false;
        // A setting is carried when any row of kCarriedSettings names it; the Window Title is then
        // taken back out where the target has no title resource.
        for (SettingLabel row : kCarriedSettings) carried |= row.setting == setting;
        if (!titleCarried && setting == SettingLabel("Window Title").setting) carried = false;
        if (carried) continue;
        const ValueText& text = decoded->values[setting].text;
        std::string shown = CommentText(std::string(text.text, static_cast<std::size_t>(text.length)));
        std::fprintf(out, "! not carried: %s: %s\n", label, shown.c_str());
        ++notCarried;
    }
    // The carried count includes carried settings whose value was empty and so wrote no line.
    std::fprintf(out, "! Summary: %d settings carried, %d not carried (each named above).\n",
                 kSettingCount - notCarried, notCarried);
    return kStatusOk;
}

}  // namespace

// Checks the --to word, then --code-page and --zero-cells when given; the first unknown word
// refuses with status 8 and leaves choices partly filled.
int ReadConvertRequest(const RunState& run, const ConvertRequest& request, ConvertChoices& choices) {
    const TargetRow* target = nullptr;
    for (const TargetRow& row : kTargets) {
        // request.target must not be null, as std::strcmp reads it.
        if (std::strcmp(request.target, row.name) == 0) target = &row;
    }
    if (!target) {
        return RefuseRun(run, "rareduzuver: --to takes wc3270, c3270 or x3270, not %s (%s)\n", request.target,
                         kHowToCall);
    }
    choices.target = target->target;
    choices.load = request.load;
    // Without --code-page, choices.codePage keeps its value, nullptr by default, and the code page
    // is chosen later.
    if (request.codePage) {
        choices.codePage = FindPcCodePage(request.codePage);
        if (!choices.codePage) {
            return RefuseRun(run, "rareduzuver: --code-page takes windows-1252, ibm437, ibm850 or iso-8859-1, not %s\n",
                             request.codePage);
        }
    }
    if (request.zeroCells) {
        const ZeroCellsRow* choice = nullptr;
        for (const ZeroCellsRow& row : kZeroCellsChoices) {
            if (std::strcmp(request.zeroCells, row.word) == 0) choice = &row;
        }
        if (!choice) {
            return RefuseRun(run, "rareduzuver: --zero-cells takes default, ignore or attn, not %s\n", request.zeroCells);
        }
        choices.zeroCells = choice->choice;
    }
    return kStatusOk;
}

// The kind is judged from the name before any read; other kinds, and names with no kind, are
// refused.
int RunConvert(const RunState& run, const ConvertChoices& choices, const char* name) {
    const FileKindRow* kind = FileKindOf(name);
    if (!kind || (kind->kind != FileKind::KeyTable && kind->kind != FileKind::Session)) {
        return RefuseRun(run, "rareduzuver: --to converts key tables (.key) and session profiles (.ses), not %s\n", name);
    }
    OwnedBlock block;
    // With no loader the code is 0, and the block alone decides: if it is still empty the file is
    // refused too, with rc=0.
    if (int code = choices.load ? choices.load(name, block) : 0; code != 0 || !block) {
        return RefuseRun(run, "Error opening file %s\nrc=%d msg=%s", name, code, SystemErrorText(code));
    }
    // A copy of the run whose first image is the loaded block; the block outlives both converters,
    // which return before it is freed.
    RunState loaded = run;
    loaded.first.bytes = block.get();
    if (kind->kind == FileKind::Session) {
        return ConvertSession(loaded, choices, name);
    }
    const PcCodePage* page = choices.codePage;
    // Without --code-page a key table is read through the first of kPcCodePages, and the heading
    // calls that the default.
    KeymapOptions options{choices.target, page ? page : &kPcCodePages[0], choices.zeroCells};
    return ConvertKeyTable(loaded, name, options, page ? "chosen with --code-page" : "the default");
}
