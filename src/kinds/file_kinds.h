// The table of kinds: one row for each kind of parameter file, stated by
// its family, in the order of FileKind. Every feature reads a kind here:
// its extension and JSON name, whether it needs the function list, its
// versions, its listing and comparison, its check, its rows and their
// decoder.
#pragma once

#include <string>

#include "image/rows_in_order.h"
#include "keys/key_table_kind.h"
#include "panels/panel_kind.h"
#include "run/file_kind.h"
#include "session/session_kind.h"

inline constexpr FileKindRow kFileKinds[] = {kSessionKind, kKeyTableKind, kToolbarKind, kKeypadKind};

// The table holds the kinds in their order, so a kind finds its row.
static_assert(RowsInOrder(kFileKinds, &FileKindRow::kind));
constexpr const FileKindRow& KindRow(FileKind kind) { return kFileKinds[static_cast<int>(kind)]; }

// The kind of a file named `name`, or nullptr for any other extension:
// that of NAME for NAME.bak and NAME.bak.~N~ (a backup the tool keeps).
const FileKindRow* FileKindOf(const char* name);

// The keys of a key table's version, 1 for a known version of another
// kind, 0 for a version not known.
inline int KnownVersion(FileKind kind, FileImage image) { return KindRow(kind).knownVersion(image); }
// "Error, Session file version not known" and the like, without a line end.
inline const char* VersionRefusal(FileKind kind) { return KindRow(kind).versionRefusal; }
// The version texts the tool reads, as a message names them: "Tarnu
// Keytable V1.00, V1.01 or V1.26".
std::string VersionsRead(FileKind kind);
