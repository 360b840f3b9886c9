// The changes of a --set run, file by file, and their text: each file's
// change as the comparison of before and after prints it.
#pragma once

#include <string>
#include <vector>

#include "edit/edit_files.h"

// One --set, read: its path for the run's kind and its value's bytes.
struct SetChange {
    const char* pathText;  // as typed
    ValueAddress path;
    std::string value;
};

// The value at `path` in `file` before and after its changes, as --get
// shows it; false when the file does not show it both ways, which leaves
// no change of it to report.
bool ShowChange(const EditedFile& file, const ValueAddress& path, std::string& before, std::string& after);

// The comparison of `file` before and after its changes, headed with the
// names `beforeName` and the file's own: the session or key table
// comparison; for toolbars and keypads, which have no comparison, one line
// "PATH: BEFORE : AFTER" per changed value, or "Files are identical".
void PrintChangeText(const RunState& run, const EditedFile& file, const char* beforeName,
                     const std::vector<SetChange>& changes);
