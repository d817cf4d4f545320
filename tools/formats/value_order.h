// The order in which the tools list a category's values: every entry of its
// count map, with its place in the ranked list.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "stats/play_database.h"

namespace tallix {

struct ValueRow {
  const CountedValue* pValue;  // the count map's entry
  int nRank;                   // 1 to 10 when the ranked list holds the value, else 0
};

// The place of a category's values in its ranked list.
class CRankLookup {
 public:
  CRankLookup(const CPlayDatabase& db, int category) noexcept;
  // 1 to 10 for the map's entry that the ranked list holds, else 0. A text
  // listed twice (possible only in a file not written by the plug-in) keeps
  // its better place.
  int RankOf(const CountedValue& entry) const noexcept;

 private:
  // The ranked list holds copies; its entries are found in the map by key.
  std::array<const CountedValue*, 16> m_ranked{};
  int m_nRanked = 0;
};

// The first `limit` values of the category, by count from high to low; among
// equal counts the ranked values first, in their list's order, then by text
// compared as the store compares keys (A to Z folded, so no two entries of a
// map tie). Fed through the ranking rule in this order, the rows rebuild the
// ranked list that the file holds. Valid while the store is unchanged.
std::vector<ValueRow> OrderedValues(const CPlayDatabase& db, int category, size_t limit = SIZE_MAX);

// The rows of the first `limit` of `keys` by `less` (all of them, sorted,
// when there are no more), for the sorts that pack each row's order into a
// key with its `row`: a first screen orders only what it shows.
template <typename Key, typename Less>
std::vector<ValueRow> FirstRows(std::vector<Key>& keys, size_t limit, Less less) {
  if (limit < keys.size()) {
    std::partial_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(limit), keys.end(), less);
    keys.resize(limit);
  } else {
    std::sort(keys.begin(), keys.end(), less);
  }
  std::vector<ValueRow> rows;
  rows.reserve(keys.size());
  for (const Key& key : keys) rows.push_back(key.row);
  return rows;
}

// The sum of the category's play counts.
int64_t TotalPlays(const CPlayDatabase& db, int category);

}  // namespace tallix
