#include "tools/history/record_once.h"

#include <exception>

#include "tools/counts_file/counts_file_reading.h"
#include "tools/counts_file/writers_lock.h"
#include "tools/history/history_path.h"
#include "tools/history/history_recording.h"
#include "tools/history/local_time.h"

namespace tallix {

RecordExit RecordOnce(const CSharedString& countsPath) noexcept {
  try {
    // No tool replaces the file between the read and the record, so that a
    // tool's change and its update of the history come as one.
    const std::optional<CWritersLock> lock = CWritersLock::Take();
    if (!lock) return RecordExit::kNotWritten;
    const CountsFile file = ReadCountsFile(countsPath);
    // Nothing to start a history from: none is made.
    if (!CanBeRecorded(file)) return RecordExit::kDamaged;
    CHistoryStore store(HistoryPathFor(file.strPath), true);
    return RecordCounts(store, file, TicksNow()) == RecordingResult::kDamaged ? RecordExit::kDamaged
                                                                              : RecordExit::kDone;
  } catch (const std::exception&) {
    return RecordExit::kNotWritten;
  }
}

}  // namespace tallix
