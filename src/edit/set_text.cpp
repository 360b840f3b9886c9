// The text --set prints for each file: what the comparison of the file
// before and after prints.
#include <cstdio>
#include <cstring>
#include <memory>

#include "edit/set_changes.h"
#include "keys/key_table_file.h"
#include "output/visible_text.h"
#include "run/report_heading.h"
#include "session/session_model.h"

namespace {

// A change of a key's bytes that the comparison shows alike (a Char
// binding from NUL to a blank: both look empty) is still a change: its row
// joins the differences, in their order, so that the report names it.
void AddUnshownChanges(const EditedFile& file, const std::vector<SetChange>& changes,
                       KeyTableDifferences& differences) {
    // Only key-binding changes are looked at, and a change is added only when its bytes, as
    // ShowChange reads them, differ before and after.
    for (const SetChange& change : changes) {
        if (change.path.target != AddressTarget::KeyBinding) continue;
        std::string before, after;
        if (!ShowChange(file, change.path, before, after) || before == after) continue;
        const KeyRow row = {static_cast<std::uint8_t>(change.path.number), static_cast<std::uint8_t>(change.path.shift)};
        // The differences stay sorted by key, then by shift. This finds the first row not below
        // the new one. For example, rows (3,0),(5,1) and new row (5,0) give at = 1.
        int at = 0;
        while (at < differences.count && (differences.rows[at].key < row.key ||
                                          (differences.rows[at].key == row.key && differences.rows[at].shift < row.shift))) {
            ++at;
        }
        // A row the comparison already lists is not added a second time.
        if (at < differences.count && differences.rows[at].key == row.key && differences.rows[at].shift == row.shift) {
            continue;
        }
        // Rows from `at` on move up one place, copying from the end down so that no row is
        // overwritten before it is moved.
        for (int i = differences.count; i > at; --i) differences.rows[i] = differences.rows[i - 1];
        differences.rows[at] = row;
        ++differences.count;
    }
}

// The run as a comparison of the two names.
RunState ComparisonRun(const RunState& run, const char* beforeName, const char* afterName) {
    // A copy of the run with its two names replaced, cut to the size of each name array, and
    // compare mode turned on.
    RunState comparison = run;
    std::snprintf(comparison.firstName, sizeof comparison.firstName, "%s", beforeName);
    std::snprintf(comparison.secondName, sizeof comparison.secondName, "%s", afterName);
    comparison.compareMode = true;
    return comparison;
}

void PrintPanelChanges(const RunState& run, const EditedFile& file, const std::vector<SetChange>& changes) {
    // The names here are the comparison run's, because PrintChangeText passes its comparison run
    // in as `run`.
    PrintComparisonHeading(run, KindRow(file.kind).extension, run.firstName, run.secondName, true);
    int printed = 0;
    for (const SetChange& change : changes) {
        std::string before, after;
        // A change is skipped if either side can't be shown or if its text is the same before and
        // after. Such a change prints nothing.
        if (!ShowChange(file, change.path, before, after) || before == after) continue;
        std::string name = AddressName(file.kind, change.path);
        // A file's macro name can hold any byte: shown in its visible form.
        std::string shownBefore, shownAfter;
        AppendVisibleText(shownBefore, before.data(), before.size());
        AppendVisibleText(shownAfter, after.data(), after.size());
        std::fprintf(run.out, "%s: %s : %s\n", name.c_str(), shownBefore.c_str(), shownAfter.c_str());
        ++printed;
    }
    // "Files are identical" is printed when no change printed a line. That includes a run where
    // every value was set to what it already held.
    if (printed == 0) std::fprintf(run.out, "Files are identical\n");
}

}  // namespace

// An empty result from ShowField counts as shown. Both the before and the after image must be
// shown for the change to be reported.
bool ShowChange(const EditedFile& file, const ValueAddress& path, std::string& before, std::string& after) {
    return ShowField(file.context, file.Before(), path, before).empty() &&
           ShowField(file.context, file.After(), path, after).empty();
}

void PrintChangeText(const RunState& run, const EditedFile& file, const char* beforeName,
                     const std::vector<SetChange>& changes) {
    // The report compares `beforeName` with the file's own name.
    RunState comparison = ComparisonRun(run, beforeName, file.name);
    switch (file.kind) {
        case FileKind::Session: {
            auto before = std::make_unique<DecodedSession>();
            auto after = std::make_unique<DecodedSession>();
            auto differences = std::make_unique<SessionDifferences>();
            DecodeSession(file.Before(), *before);
            DecodeSession(file.After(), *after);
            CompareSessions(*before, *after, *differences);
            PrintSessionComparisonText(comparison, *before, *after, *differences);
            break;
        }
        case FileKind::KeyTable: {
            auto before = std::make_unique<KeyTable>();
            auto after = std::make_unique<KeyTable>();
            auto differences = std::make_unique<KeyTableDifferences>();
            // Both images are decoded with the same function list and key count, so their rows
            // line up.
            DecodeKeyTable(*file.context.functions, file.Before(), file.context.keyCount, *before);
            DecodeKeyTable(*file.context.functions, file.After(), file.context.keyCount, *after);
            CompareKeyTables(*before, *after, *differences);
            // The unshown changes join the differences after the comparison and before any
            // printing, so the report lists them in key order.
            AddUnshownChanges(file, changes, *differences);
            PrintKeyTableHeadingText(comparison);
            PrintKeyTableComparisonText(comparison, *before, *after, *differences);
            break;
        }
        // Toolbars and keypads have no decoded comparison. Each changed value prints one line
        // instead.
        case FileKind::Toolbar:
        case FileKind::Keypad:
            PrintPanelChanges(comparison, file, changes);
            break;
    }
}
