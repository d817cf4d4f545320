// Starting the counts file from the play counts that the player's own
// library keeps ("UserPlayCount"): the reading of the library into a store of
// additions with a summary, and the one import workflow that
// `tallix-db import-library` and the Tallix window both run:
//   1. refusals: a live plug-in object, a file it cannot add to;
//   2. the reading of the library, with progress and cancel;
//   3. the adding of the library's counts to the file's, a confirmation,
//      and the replacing of the file (counts_file_writing.h), which refuses
//      when the file changed while the library was read.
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
#include "tools/counts_file/counts_file.h"
#include "tools/library_import/library_counts.h"

namespace tallix {

// ---- Reading the library -----------------------------------------------------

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

// ---- The import workflow -----------------------------------------------------

struct LibraryImportRequest {
  bool bMerge = false;   // add to a file that already holds counts
  bool bDryRun = false;  // read and add up, write nothing
};

// What the workflow asks its caller on the way.
struct LibraryImportHooks {
  // Progress and cancel of the reading, as ReadPlayerLibrary takes them.
  LibraryProgress progress;
  // Reads the library into `reading`; empty: ReadPlayerLibrary on the calling
  // thread with `progress`. The window reads on a thread of its own.
  std::function<void(LibraryReading& reading, const LibraryProgress& progress)> readLibrary;
  // Asked with the reading's summary and the store as the import would leave
  // it, before anything is written: false writes nothing. Empty: yes.
  std::function<bool(const LibrarySummary& summary, const CPlayDatabase& after)> confirm;
};

enum class LibraryImportOutcome {
  kDone,           // the file holds the file's counts and the library's
  kDryRun,         // read and added up; nothing written
  kPluginRunning,  // a plug-in object lives, at the start or at the replace: nothing written
  kHoldsCounts,    // the file holds counts and no merge was asked for
  kDamaged,        // what follows the damage would be lost
  kUnreadable,
  kOtherVersion,
  kLibraryFailed,  // `reading.failure` tells the step
  kCancelled,
  kDeclined,       // the confirmation said no
  kFileChanged,    // the file appeared, vanished or changed while the library was read
  kNotWritten,     // `dwError` tells why; the old file is as it was
};

struct LibraryImportResult {
  LibraryImportOutcome outcome = LibraryImportOutcome::kNotWritten;
  // The file as loaded before the reading; from the reading on, `file.db`
  // is the store as the import leaves it (or would, on a dry run).
  CountsFile file;
  LibraryReading reading;
  DWORD dwError = ERROR_SUCCESS;
  // True once the library was read to its end: the summary is there.
  bool bLibraryRead = false;
};

// Runs the whole import into the counts file at `path`. Throws std::bad_alloc.
LibraryImportResult RunLibraryImport(const CSharedString& path, const LibraryImportRequest& request,
                                     const LibraryImportHooks& hooks);

}  // namespace tallix
