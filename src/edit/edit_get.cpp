// --get PATH [--get PATH...] FILE...: the value at each path of every file,
// as the listing shows it. A PATH holding * or ? that names no value as it
// stands is a pattern: it names every value of the files' kind one of whose
// words it matches, as --only does, in the file's order; --only and
// --ignore narrow the values the paths name. Every file is read and its
// values found before anything is printed, so a refusal is the run's whole
// output.
#include <cstring>
#include <deque>
#include <iterator>
#include <string>
#include <memory>
#include <utility>

#include "edit/edit_files.h"
#include "edit/edit_runs.h"
#include "edit/get_rows.h"
#include "panels/panel_file.h"
#include "rows/row_names.h"
#include "run/load_file.h"

namespace {

constexpr std::size_t kKinds = std::size(kFileKinds);

// One column of the run: a path as each kind of the run's files reads it.
struct GetColumn {
    const char* heading = "";  // the path as typed, or as a pattern's value is named
    ValueAddress path[kKinds];
    bool read = false;         // some kind reads it as a path
    int row = -1;              // with patterns, --only or --ignore: the row it names
    // Named by a pattern: a file without the value shows none, and a value
    // no file has is no column.
    bool fromPattern = false;
};

// The rows `file` has: its version's keys, its buttons' fields. A
// toolbar's or keypad's buttons, decoded into `panel` for this, then serve
// each of its values.
int RowsOf(EditedFile& file, Panel& panel) {
    if (file.kind == FileKind::Session) return RowsOfKind(FileKind::Session);
    if (file.kind == FileKind::KeyTable) return file.context.keyCount * kShiftStates;
    const bool toolbar = file.kind == FileKind::Toolbar;
    DecodePanel(*file.context.functions, toolbar ? kToolbar : kKeypad, file.Before(), panel);
    file.context.panel = &panel;
    return panel.count * (toolbar ? kToolbarRowsPerButton : kKeypadRowsPerButton);
}

// The columns of a run with patterns, --only or --ignore, whose files are
// all of `kind`: each value once, where it is first named. Returns
// kStatusOk, or the refusal of a pattern that matches nothing in the kind
// or of a choice that leaves no value.
int ChooseColumns(const RunState& run, FileKind kind, const std::vector<const char*>& paths,
                  std::vector<GetColumn>& columns, std::deque<RowPath>& headings) {
    const char* extension = KindRow(kind).extension;
    const auto k = static_cast<std::size_t>(kind);
    for (std::size_t path = 0; path < paths.size(); ++path) {
        if (!columns[path].fromPattern) continue;
        if (RowChoice(kind, {paths[path]}, {}).Unmatched(nullptr)) {
            return RefuseRun(run, "rareduzuver: --get %s matches nothing in %s files\n", paths[path], extension);
        }
    }
    const RowChoice choice(kind, run.options.only, run.options.ignore);
    const char* option = nullptr;
    if (const char* pattern = choice.Unmatched(&option)) {
        return RefuseRun(run, "rareduzuver: %s %s matches nothing in %s files\n", option, pattern, extension);
    }
    std::vector<GetColumn> chosen;
    std::vector<std::uint8_t> taken;  // by row
    auto take = [&](GetColumn column) {
        column.row = RowOfAddress(kind, column.path[k]);
        const auto row = static_cast<std::size_t>(column.row);
        if (!choice.Chosen(column.row)) return;
        if (row >= taken.size()) taken.resize(row + 1);
        if (std::exchange(taken[row], 1)) return;
        chosen.push_back(column);
    };
    for (const GetColumn& typed : columns) {
        if (!typed.fromPattern) {
            take(typed);
            continue;
        }
        const RowChoice named(kind, {typed.heading}, {});
        for (int row = 0, rows = RowsOfKind(kind); row < rows; ++row) {
            if (!named.Chosen(row)) continue;
            GetColumn value;
            value.heading = headings.emplace_back(PathOfRow(kind, row)).text;
            value.path[k] = AddressOfRow(kind, row);
            value.fromPattern = true;
            take(value);
        }
    }
    if (chosen.empty()) {
        return RefuseRun(run, "rareduzuver: --only and --ignore leave out every value --get names\n");
    }
    columns = std::move(chosen);
    return kStatusOk;
}

}  // namespace

int RunGet(const RunState& run, const std::vector<const char*>& paths, const char* const* names, int nameCount) {
    // A path asked for twice (letter case aside, as labels are matched)
    // would make two columns of one name, which PowerShell refuses.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        for (std::size_t earlier = 0; earlier < i; ++earlier) {
            if (SameExtension(paths[i], paths[earlier])) {
                return RefuseRun(run, "rareduzuver: --get %s: asked for twice (also as %s)\n", paths[i], paths[earlier]);
            }
        }
    }
    auto files = std::make_unique<EditedFile[]>(static_cast<std::size_t>(nameCount));
    bool needsFunctions = false;
    // Each path as each kind reads it; for a path holding * or ?, why the
    // first kind that does not read it refuses it.
    std::vector<GetColumn> columns(paths.size());
    std::vector<std::string> unread(paths.size());
    for (std::size_t path = 0; path < paths.size(); ++path) columns[path].heading = paths[path];
    bool kindSeen[kKinds] = {};
    for (int i = 0; i < nameCount; ++i) {
        EditedFile& file = files[static_cast<std::size_t>(i)];
        file.name = names[i];
        const FileKindRow* kind = FileKindOf(file.name);
        if (!kind) {
            return RefuseRun(run, "rareduzuver: %s: the tool reads SES, KEY, BAR and PAD files\n", file.name);
        }
        file.kind = kind->kind;
        needsFunctions |= kind->needsFunctionList;
        if (std::exchange(kindSeen[static_cast<int>(file.kind)], true)) continue;
        for (std::size_t path = 0; path < paths.size(); ++path) {
            std::string refused = ParseAddress(file.kind, paths[path], columns[path].path[static_cast<int>(file.kind)]);
            if (refused.empty()) {
                columns[path].read = true;
            } else if (std::strpbrk(paths[path], "*?")) {
                if (unread[path].empty()) unread[path] = std::move(refused);
            } else {
                return RefuseRun(run, "rareduzuver: %s: %s\n", paths[path], refused.c_str());
            }
        }
    }
    // A path that one kind reads ("Num *:Ctrl", a key's binding) is that
    // path; one that none reads, a pattern. The run chooses its values when
    // a pattern, --only or --ignore is given (`choosing`: the first given).
    const char* choosingOption = "--get";
    const char* choosing = nullptr;
    for (std::size_t path = 0; path < paths.size(); ++path) {
        if (unread[path].empty()) continue;
        if (columns[path].read) return RefuseRun(run, "rareduzuver: %s: %s\n", paths[path], unread[path].c_str());
        columns[path].fromPattern = true;
        if (!choosing) choosing = paths[path];
    }
    if (!choosing && !run.options.only.empty()) {
        choosingOption = "--only";
        choosing = run.options.only.front();
    } else if (!choosing && !run.options.ignore.empty()) {
        choosingOption = "--ignore";
        choosing = run.options.ignore.front();
    }
    std::deque<RowPath> headings;
    if (choosing) {
        for (int i = 1; i < nameCount; ++i) {
            if (files[static_cast<std::size_t>(i)].kind != files[0].kind) {
                return RefuseRun(run,
                                 "rareduzuver: %s %s takes files of one kind: %s and %s differ (choose one with "
                                 "--kind)\n",
                                 choosingOption, choosing, files[0].name, files[static_cast<std::size_t>(i)].name);
            }
        }
        if (int status = ChooseColumns(run, files[0].kind, paths, columns, headings); status != kStatusOk) return status;
    }
    FunctionList functions;
    if (needsFunctions) {
        if (int status = LoadFunctionsFor(run, FileKind::KeyTable, functions); status != kStatusOk) return status;
    }
    // Each file's values, the columns it has none in left out; a value
    // named by a pattern that no file has is no column. A file that cannot
    // be read (held by another program with no sharing, access denied) is
    // named in the output, and the others go on.
    std::vector<std::vector<std::pair<std::size_t, std::string>>> found(static_cast<std::size_t>(nameCount));
    std::vector<std::string> unreadable(static_cast<std::size_t>(nameCount));
    int status = kStatusOk;
    std::vector<bool> anyHas(columns.size());
    auto panel = std::make_unique<Panel>();
    for (int i = 0; i < nameCount; ++i) {
        EditedFile& file = files[static_cast<std::size_t>(i)];
        std::string& error = unreadable[static_cast<std::size_t>(i)];
        if (int refused = LoadEditedFile(run, &functions, false, "", file, &error); refused != kStatusOk) {
            return refused;
        }
        if (!error.empty()) {
            status = kStatusError;
            continue;
        }
        const auto kind = static_cast<std::size_t>(file.kind);
        const int rows = choosing ? RowsOf(file, *panel) : 0;
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const GetColumn& named = columns[column];
            if (named.fromPattern && named.row >= rows) continue;  // a key or button the file lacks
            std::string shown;
            std::string refused = ShowField(file.context, file.Before(), named.path[kind], shown);
            if (!refused.empty() && named.fromPattern) continue;  // a separator's binding
            if (!refused.empty()) {
                return RefuseRun(run, "rareduzuver: %s: %s: %s\n", file.name, named.heading, refused.c_str());
            }
            anyHas[column] = true;
            found[static_cast<std::size_t>(i)].emplace_back(column, std::move(shown));
        }
        // The values are all this run needs of the file: its bytes go now
        // (an assignment of {} would keep their room).
        std::vector<std::uint8_t>().swap(file.before);
    }
    GetRows rows;
    rows.columns = choosing != nullptr;
    std::vector<std::size_t> place(columns.size());
    for (std::size_t column = 0; column < columns.size(); ++column) {
        place[column] = rows.paths.size();
        if (anyHas[column] || !columns[column].fromPattern) rows.paths.push_back(columns[column].heading);
    }
    if (rows.paths.empty()) return RefuseRun(run, "rareduzuver: --get %s names no value the files have\n", choosing);
    rows.rows.reserve(static_cast<std::size_t>(nameCount));
    for (int i = 0; i < nameCount; ++i) {
        GetRow& row = rows.rows.emplace_back(GetRow{names[i], std::vector<std::string>(rows.paths.size()), {},
                                                    std::move(unreadable[static_cast<std::size_t>(i)])});
        if (choosing) row.missing.assign(rows.paths.size(), true);
        for (auto& [column, value] : found[static_cast<std::size_t>(i)]) {
            row.values[place[column]] = std::move(value);
            if (choosing) row.missing[place[column]] = false;
        }
        std::vector<std::pair<std::size_t, std::string>>().swap(found[static_cast<std::size_t>(i)]);
    }
    switch (run.options.format) {
        case OutputFormat::Json: WriteGetJson(run, rows); break;
        case OutputFormat::Csv: WriteGetCsv(run, rows); break;
        default: PrintGetText(run, rows); break;
    }
    return status;
}
