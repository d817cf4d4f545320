// One record of the counts file at `countsPath` into the History.db beside it,
// under the writers' lock, as the recorder makes it.
#pragma once

#include "text/shared_string.h"

namespace tallix {

enum class RecordExit {
  kDone = 0,       // recorded, started, or nothing to record
  kNotWritten = 1, // the history could not be written (or the lock not had)
  kDamaged = 2,    // the counts file is damaged or unreadable: nothing recorded
};

RecordExit RecordOnce(const CSharedString& countsPath) noexcept;

}  // namespace tallix
