// Bringing the history up to the counts file as it is now: the first time its
// start, after that one record of what the saves since the last one added.
#pragma once

#include "tools/counts_file/counts_file.h"
#include "tools/history/history_store.h"

namespace tallix {

enum class RecordingResult {
  kStarted,     // the history starts from this file (or from nothing)
  kRecorded,    // one more record
  kNothingNew,  // the file is the one last recorded, or no file is there now
  kDamaged,     // the file is damaged, of another version or unreadable: nothing recorded
};

// Whether the file's counts can be recorded: not damaged, of this version
// and readable (or no file at all).
bool CanBeRecorded(const CountsFile& file);

// One transaction of its own. `now` is the start of a new history. Throws
// CHistoryError when the history cannot be read or written.
RecordingResult RecordCounts(CHistoryStore& store, const CountsFile& file, HistoryTicks now);

// The same inside the caller's transaction.
RecordingResult RecordCountsIn(CHistoryStore& store, const CountsFile& file, HistoryTicks now);

}  // namespace tallix
