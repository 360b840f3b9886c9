// The row of key tables (.key) in the table of kinds.
#pragma once

#include <iterator>

#include "keys/key_table_file.h"
#include "keys/key_table_report.h"
#include "run/file_kind.h"

// A binding's row: the key and its shift state.
inline RowName NameKeyRow(int row) {
    return {row / kShiftStates, KeyNames[row / kShiftStates], ShiftNames[row % kShiftStates]};
}

inline constexpr const char* kKeyTableVersionTexts[] = {kKeyTableVersions[0].text, kKeyTableVersions[1].text,
                                                        kKeyTableVersions[2].text};
static_assert(std::size(kKeyTableVersionTexts) == std::size(kKeyTableVersions));

inline constexpr FileKindRow kKeyTableKind = {
    .kind = FileKind::KeyTable,
    .extension = "KEY",
    .jsonKind = "keys",
    .needsFunctionList = true,
    .versionTexts = kKeyTableVersionTexts,
    .versionTextCount = static_cast<int>(std::size(kKeyTableVersionTexts)),
    .versionRefusal = kKeyTableVersionRefusal,
    .knownVersion = KeyCountOf,
    .listing = PrintKeyTableListing,
    .comparison = PrintKeyTableComparison,
    .rowCount = kKeyCount * kShiftStates,
    .nameRow = NameKeyRow,
};
