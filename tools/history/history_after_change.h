// What every program that replaces the counts file calls, under the writers'
// lock, right after it replaced the file: a tool's change is not a play, so
// the history's starting point moves to the file written, and a value that a
// tool renamed, merged or removed takes its past plays along. All of it is
// one transaction; a missing history is left alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/counts_file/counts_file.h"
#include "tools/history/history_store.h"

namespace tallix {

// A value that a tool renamed or merged into another (strTo), or removed (no strTo).
struct HistoryValueChange {
  int nCategory = 0;
  std::u16string strFrom;
  std::optional<std::u16string> strTo;
};

struct CountsFileChange {
  // The file as the tool read it before the change: saves of the player that
  // the history has not seen yet are recorded from it first, as plays.
  const CountsFile* pBefore = nullptr;
  // The file the tool wrote: its bytes and last write.
  std::string strWritten;
  FileTicks nWritten = 0;
  // Renames, merges and removals of values, in the order they were made.
  std::vector<HistoryValueChange> values;
  // A merge of another PC's file: that file's path. Its History.db, when one
  // lies beside it, joins this history with its records' times.
  std::u16string strMergedFile;
};

enum class HistoryUpdate {
  kNoHistory,  // no History.db beside the file: left alone
  kUpdated,
  kFailed,     // the history could not be written; it is as it was
};

// `countsPath` is the full path of the counts file; `now` starts a history
// that has no start yet. On kFailed, `pError` (when given) says why.
HistoryUpdate BringHistoryUpToDate(std::u16string_view countsPath, const CountsFileChange& change, HistoryTicks now,
                                   std::string* pError = nullptr) noexcept;

}  // namespace tallix
