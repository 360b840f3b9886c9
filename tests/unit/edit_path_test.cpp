// Paths are matched without letter case: every setting, key and button
// value must still be named by exactly one path, the one the tool prints.
#include <gtest/gtest.h>

#include <string>

#include "binding/binding_cell.h"
#include "edit/edit_path.h"
#include "session/session_model.h"

namespace {

void ExpectRoundTrip(FileKind kind, const EditPath& path) {
    std::string name = PathName(kind, path);
    EditPath parsed;
    ASSERT_EQ(ParsePath(kind, name.c_str(), parsed), "") << name;
    EXPECT_EQ(parsed, path) << name;
}

TEST(EditPaths, EveryNameTheToolPrintsNamesItsOwnValue) {
    for (int setting = 0; setting < kSettingCount; ++setting) {
        EditPath path;
        path.setting = setting;
        ExpectRoundTrip(FileKind::Session, path);
    }
    for (int key = 0; key < kKeyCount; ++key) {
        for (int shift = 0; shift < kShiftStates; ++shift) {
            ExpectRoundTrip(FileKind::KeyTable, {PathTarget::KeyBinding, 0, key, 0, shift});
        }
    }
    for (PathTarget target : {PathTarget::ButtonBinding, PathTarget::ButtonX, PathTarget::ButtonWidth}) {
        ExpectRoundTrip(FileKind::Toolbar, {target, 0, 0, 254, target == PathTarget::ButtonBinding ? 3 : 0});
    }
    ExpectRoundTrip(FileKind::Keypad, {PathTarget::ButtonY, 0, 0, 7, 0});
}

}  // namespace
