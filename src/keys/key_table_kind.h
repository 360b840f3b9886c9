// The row of key tables (.key) in the table of kinds.
#pragma once

#include <array>
#include <iterator>

#include "findings/findings.h"
#include "keys/key_table_file.h"
#include "keys/key_table_report.h"
#include "run/file_kind.h"

// Its bindings all inside the file, each binding's macro number and
// function index (key_table_check.cpp).
void CheckKeyTable(const CheckedFile& file, const FunctionList& list, FindingList& findings);

// Each key's bindings as rows (key_table_rows.cpp).
std::unique_ptr<RowDecoder> KeyTableRowDecoder();

// A binding's row: the key and its shift state.
inline RowName NameKeyRow(int row) {
    return {row / kShiftStates, KeyNames[row / kShiftStates], ShiftNames[row % kShiftStates]};
}

inline constexpr auto kKeyTableVersionTexts = [] {
    std::array<const char*, std::size(kKeyTableVersions)> texts{};
    for (std::size_t at = 0; at < texts.size(); ++at) texts[at] = kKeyTableVersions[at].text;
    return texts;
}();

inline constexpr FileKindRow kKeyTableKind = {
    .kind = FileKind::KeyTable,
    .extension = "KEY",
    .jsonKind = "keys",
    .needsFunctionList = true,
    .versionTexts = kKeyTableVersionTexts.data(),
    .versionTextCount = static_cast<int>(std::size(kKeyTableVersionTexts)),
    .versionRefusal = kKeyTableVersionRefusal,
    .knownVersion = KeyCountOf,
    .listing = PrintKeyTableListing,
    .comparison = PrintKeyTableComparison,
    .check = CheckKeyTable,
    .rowCount = kKeyCount * kShiftStates,
    .nameRow = NameKeyRow,
    .rowDecoder = KeyTableRowDecoder,
};
