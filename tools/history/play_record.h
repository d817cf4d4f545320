// What one save of the counts file added: the difference of the store as the
// history last saw it and the store as the file now holds it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "stats/categories.h"
#include "stats/play_database.h"

namespace tallix {

// The plays a value gained, under the value's latest text.
struct GainedPlays {
  CSharedString strValue;
  int64_t nPlays = 0;
};

struct PlayRecord {
  // Per category, in the order of the newer store's count map.
  std::array<std::vector<GainedPlays>, kCategoryCount> gained;
  // Some count went down or a value went away: the counts were cleared or an
  // older file took the place of the newer one. Such a record adds no plays.
  bool bCleared = false;
};

// The plays each value of `after` gained over `before`, values matched under
// the store's key rule (A to Z folded). Any decrease makes the whole record a
// cleared one without plays.
PlayRecord DiffStores(const CPlayDatabase& before, const CPlayDatabase& after);

// True when the record adds plays.
bool HasPlays(const PlayRecord& record) noexcept;

// The number of items played: one per title gained.
int64_t ItemsPlayed(const PlayRecord& record) noexcept;

}  // namespace tallix
