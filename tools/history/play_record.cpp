#include "tools/history/play_record.h"

namespace tallix {

PlayRecord DiffStores(const CPlayDatabase& before, const CPlayDatabase& after) {
  PlayRecord record;
  for (int category = 0; category < kCategoryCount; ++category) {
    const CountMap& old = before.m_maps[category];
    const CountMap& now = after.m_maps[category];
    auto& gained = record.gained[category];
    for (const CountedValue& entry : now) {
      const CountedValue* pOld = old.Find(entry.strValue.View());
      const int64_t oldCount = pOld ? pOld->nCount : 0;
      const int64_t gain = static_cast<int64_t>(entry.nCount) - oldCount;
      if (gain < 0) {
        record.bCleared = true;
      } else if (gain > 0) {
        gained.push_back({entry.strValue, gain});
      }
    }
    // A counted value of the older store that the newer one lacks went down
    // to nothing.
    for (const CountedValue& entry : old) {
      if (record.bCleared) break;
      if (entry.nCount > 0 && !now.Find(entry.strValue.View())) record.bCleared = true;
    }
  }
  if (record.bCleared) {
    for (auto& gained : record.gained) gained.clear();
  }
  return record;
}

bool HasPlays(const PlayRecord& record) noexcept {
  for (const auto& gained : record.gained) {
    if (!gained.empty()) return true;
  }
  return false;
}

int64_t ItemsPlayed(const PlayRecord& record) noexcept {
  int64_t items = 0;
  for (const GainedPlays& value : record.gained[0]) items += value.nPlays;
  return items;
}

}  // namespace tallix
