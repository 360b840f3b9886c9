// The listing report of each kind of file, in the order of FileKind.
#pragma once

#include "keys/key_table_report.h"
#include "laws.h"
#include "panels/panel_report.h"
#include "run/file_kind.h"
#include "session/session_report.h"

inline constexpr Report kListings[] = {PrintSessionReport, PrintKeyTableListing, PrintToolbarListing,
                                       PrintKeypadListing};
static_assert(std::size(kListings) == std::size(kFileKindNames));

inline Report ListingOf(FileKind kind) { return kListings[static_cast<int>(kind)]; }
