// The row of session profiles (.ses) in the table of kinds.
#pragma once

#include "findings/findings.h"
#include "run/file_kind.h"
#include "session/session_model.h"
#include "session/session_report.h"

// Its choices beyond their lists and texts that fill their room with no
// NUL (session_check.cpp).
void CheckSession(const CheckedFile& file, const FunctionList& list, FindingList& findings);

// Each setting's shown text as a row (session_rows.cpp).
std::unique_ptr<RowDecoder> SessionRowDecoder();

inline int SessionVersionOf(FileImage image) { return HasVersionText(image, kSessionVersion) ? 1 : 0; }

// A setting's row: its section and label.
inline RowName NameSettingRow(int setting) {
    return {SettingSection(setting), SectionNames[SettingSection(setting)], SettingEntry(setting).label};
}

inline constexpr const char* kSessionVersionTexts[] = {kSessionVersion};

inline constexpr FileKindRow kSessionKind = {
    .kind = FileKind::Session,
    .extension = "SES",
    .jsonKind = "session",
    .needsFunctionList = false,
    .versionTexts = kSessionVersionTexts,
    .versionTextCount = 1,
    .versionRefusal = kSessionVersionRefusal,
    .knownVersion = SessionVersionOf,
    .listing = PrintSessionReport,
    .comparison = PrintSessionReport,
    .check = CheckSession,
    .rowCount = kSettingCount,
    .nameRow = NameSettingRow,
    .rowDecoder = SessionRowDecoder,
};
