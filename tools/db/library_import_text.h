// What `tallix-db import-library` tells on standard output: what it read of
// the player's library, what it added, and the top five of every category
// after the import.
#pragma once

#include <string>

#include "stats/play_database.h"
#include "tools/library_import/library_counts.h"

namespace tallix {

// `after` is the store as the import leaves it (or would, on a dry run).
std::u16string LibraryImportText(const LibrarySummary& summary, const CPlayDatabase& after);

}  // namespace tallix
