// The store of a heavy user, for the benchmarks of the database file and of
// the tools that read and write it: 200 thousand records with the seventy
// ranked ones.
#pragma once

#include <cstdint>
#include <memory>

#include "bench/stats/library_texts.h"
#include "stats/play_database.h"

namespace tallix::bench {

// Distinct values per category of a library of about 120 thousand tracks.
constexpr uint32_t kValuesPerCategory[kCategoryCount] = {120000, 14000, 9000, 18000, 38000, 720, 210};

inline std::unique_ptr<CPlayDatabase> HeavyUsersStore() {
  auto pDb = std::make_unique<CPlayDatabase>();
  for (int c = 0; c < kCategoryCount; ++c) {
    for (uint32_t i = 0; i < kValuesPerCategory[c]; ++i) {
      const CSharedString text(LibraryValue(c, i));
      const auto count = static_cast<int32_t>(1 + Scramble(i * 31u + static_cast<uint32_t>(c)) % 400);
      pDb->m_maps[c].SetEntry(text, count);
      pDb->m_lists[c].Update(CountedValue(text, count));
    }
  }
  pDb->m_bDirty = true;
  return pDb;
}

}  // namespace tallix::bench
