// The play statistics store: for each of the seven categories the ranked list
// of the ten most-played values and the count map of every value ever counted.
#pragma once

#include <array>

#include "stats/categories.h"
#include "stats/category_values.h"
#include "stats/count_map.h"
#include "stats/ordered_list.h"

namespace tallix {

class CPlayDatabase {
 public:
  // Counts one play of every non-empty text, each in its category.
  void RecordValues(const CategoryValues& values) { RecordValues(values, 1); }
  // Counts `plays` plays (1 or more) of every non-empty text at once: the
  // counts that as many RecordValues calls give, ranked by the same rule.
  void RecordValues(const CategoryValues& values, int32_t plays);
  // Counts `plays` plays (1 or more) of one non-empty text of a category.
  void AddPlays(int category, const CSharedString& text, int32_t plays);
  // Empties every list and map and marks the store changed, so that the next
  // save writes the empty store.
  void ClearAll() noexcept;

#ifdef _WIN32
  // The database file in the user's application-data folder (play_database_file.cpp).
  // Load: true when a complete file was read. Save: true when nothing needed
  // saving or the whole store was written; the old file is replaced only once
  // the new one is complete.
  bool Load() noexcept;
  bool Save() noexcept;
#endif

  std::array<COrderedList, kCategoryCount> m_lists;
  std::array<CountMap, kCategoryCount> m_maps;
  bool m_bDirty = false;
};

}  // namespace tallix
