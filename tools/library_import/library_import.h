// Starting the counts file from the play counts that the player's own
// library keeps ("UserPlayCount"): the reading of the library into a store of
// additions with a summary. `tallix-db import-library` and the Tallix window
// run it through the one change workflow (tools/curation/counts_change.h).
#pragma once

#include <windows.h>
#include <wmp.h>

#include <array>
#include <cstdint>
#include <functional>

#include "stats/categories.h"
#include "stats/play_database.h"
#include "text/shared_string.h"
#include "tools/library_import/library_counts.h"

namespace tallix {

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

}  // namespace tallix
