// Starting the database file from the play counts that the player's own
// library keeps ("UserPlayCount"): the refusals, the reading of the library
// into a store of additions with a summary, and the writing of the file with
// them. `tallix-db import-library` and the Tallix window both run it.
//
// A caller goes through three steps:
//   1. Refusals: PluginObjectLives(), then LoadImportTarget() for the file.
//   2. ReadPlayerLibrary() on an STA thread, with progress and cancel.
//   3. AddLibraryCounts() into the loaded file's store, then
//      SaveImportedCounts().
// A dry run or a preview stops after step 2, or adds into a copy of the store.
#pragma once

#include <windows.h>
#include <wmp.h>

#include <array>
#include <cstdint>
#include <functional>

#include "stats/categories.h"
#include "stats/play_database.h"
#include "text/shared_string.h"
#include "tools/block/plugin_presence.h"
#include "tools/library_import/library_counts.h"

namespace tallix {

// ---- 1. Refusals ------------------------------------------------------------

// PluginObjectLives(), in tools/block/plugin_presence.h: a live plug-in
// object saves its own counts when the player closes, over whatever an
// import writes.

// HoldsCounts(db), in library_counts.h: the store holds at least one value.

// What the database file holds, once loaded as the plug-in loads it.
enum class ImportTarget {
  kNoCounts,      // no file, an empty one, or a complete file without values
  kHoldsCounts,   // a complete file with counts: an import adds to them only on request (merge)
  kDamaged,       // a file whose load stops at damage: nothing is imported into it
  kUnreadable,    // the file exists but cannot be read
  kOtherVersion,  // a file of another version
};

// Loads the file at `path` into `db` (an empty store) and tells what it
// holds. For kNoCounts and kHoldsCounts, `db` then holds the file's counts,
// ready for AddLibraryCounts.
ImportTarget LoadImportTarget(const CSharedString& path, CPlayDatabase& db) noexcept;

// ---- 2. Reading the library -------------------------------------------------

// SkipReason, SkipReasonText and LibrarySummary: library_counts.h.

// The step at which the library could not be read.
enum class LibraryStep {
  kApartment,        // the calling thread is in a multithreaded apartment
  kCreatePlayer,     // CoCreateInstance(CLSID_WindowsMediaPlayer) as IWMPCore
  kMediaCollection,  // IWMPCore::get_mediaCollection
  kItemList,         // the list of audio items, or its length
};

// The step as a message names it ("the player's automation object cannot be created").
const char16_t* LibraryStepText(LibraryStep step) noexcept;

struct LibraryFailure {
  LibraryStep step = LibraryStep::kCreatePlayer;
  HRESULT hr = S_OK;
};

enum class ReadOutcome {
  kRead,       // every item was gone through
  kCancelled,  // the progress callback asked to stop: the additions are partial
  kFailed,     // `failure` names the step; nothing was read
};

struct LibraryReading {
  ReadOutcome outcome = ReadOutcome::kRead;
  LibraryFailure failure;  // kFailed only
  LibrarySummary summary;
  // Each counted item's values, read as a recorded play reads them (default
  // settings: blanks are not counted), each counted as often as the item
  // was played, through the store's own counting and ranking.
  CPlayDatabase additions;
};

// Called on the reading thread before the first item, every few items and
// after the last, with the items gone through and the list's length. False
// cancels the reading before the next item.
using LibraryProgress = std::function<bool(int64_t nDone, int64_t nTotal)>;

// Reads the current user's library through the player's automation object,
// created on the calling thread, which must be in a single-threaded
// apartment (CoInitializeEx with COINIT_APARTMENTTHREADED) or in none (it
// then enters one for the length of the call); the audio items
// come from the query for a play count above 0 where the library offers
// queries, from getByAttribute("MediaType", "audio") otherwise. Every player
// object is released before it returns. `reading` starts empty. Throws
// std::bad_alloc when memory runs out.
void ReadPlayerLibrary(LibraryReading& reading, const LibraryProgress& progress = {});

// The same with a player object the caller holds (on the caller's thread).
void ReadLibraryOf(IWMPCore* pCore, LibraryReading& reading, const LibraryProgress& progress = {});

// ---- 3. Writing ---------------------------------------------------------------

// AddLibraryCounts(db, additions), in library_counts.h: adds every value of
// `additions` with its plays to the file's counts `db` (or an empty store).

// Replaces the file at `path` with `db` through the plug-in's saver, in one
// step. False (GetLastError tells why) leaves the old file byte for byte.
bool SaveImportedCounts(CPlayDatabase& db, const CSharedString& path) noexcept;

}  // namespace tallix
