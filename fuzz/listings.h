// The listing report of each kind of file, as the table of kinds gives it
// (laws.cpp: this header keeps the families' types out of the seed writer,
// whose builders have types of their own).
#pragma once

#include "laws.h"
#include "run/file_kind.h"

Report ListingOf(FileKind kind);
