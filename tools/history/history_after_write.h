// The update of the history for the write path's afterMove hook: with the
// writers' lock still held, the file just written is read back and the
// history brought up to it (history_after_change.h).
#pragma once

#include <string_view>
#include <vector>

#include "tools/history/history_after_change.h"

namespace tallix {

// `before` is the file as the tool read it (ReadCountsFile), which the write
// replaced; `values` the renames, merges and removals it made; `mergedFile`
// the other PC's file of a merge.
HistoryUpdate UpdateHistoryAfterWrite(const CountsFile& before, const std::vector<HistoryValueChange>& values = {},
                                      std::u16string_view mergedFile = {}, std::string* pError = nullptr) noexcept;

}  // namespace tallix
