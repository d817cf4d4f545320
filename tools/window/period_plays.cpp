#include "tools/window/period_plays.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tallix {

CPlayDatabase PeriodPlays(CHistoryStore& store, const Period& period, const LocalDateOfTicks& localDateOf) {
  // The records and their plays of one moment of the history.
  CHistoryReading reading(store);
  std::vector<int64_t> ids;
  for (const HistoryRecordInfo& record : store.Records()) {
    const std::optional<LocalDate> end = localDateOf(record.nTo);
    if (end && Contains(period, *end)) ids.push_back(record.nId);
  }
  CPlayDatabase plays;
  if (ids.empty()) return plays;
  for (const SummedPlays& row : store.SumPlays(ids, std::nullopt)) {
    if (row.nPlays <= 0 || row.strValue.IsEmpty()) continue;
    const int64_t most = std::numeric_limits<int32_t>::max();
    plays.AddPlays(row.nCategory, row.strValue, static_cast<int32_t>(std::min(row.nPlays, most)));
  }
  plays.m_bDirty = false;
  return plays;
}

}  // namespace tallix
