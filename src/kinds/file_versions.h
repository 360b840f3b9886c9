// The version each kind of parameter file opens with, as one table over
// the families' own version texts: whether a file's version is known, the
// refusal of one that is not, and the texts the check names.
#pragma once

#include <string>

#include "image/file_image.h"
#include "run/file_kind.h"

// The keys of a key table's version, 1 for a known version of another
// kind, 0 for a version not known.
int KnownVersion(FileKind kind, FileImage image);
// "Error, Session file version not known" and the like, without a line end.
const char* VersionRefusal(FileKind kind);
// The version texts the tool reads, as a message names them: "Tarnu
// Keytable V1.00, V1.01 or V1.26".
std::string VersionsRead(FileKind kind);
