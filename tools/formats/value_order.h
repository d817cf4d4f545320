// The order in which the tools list a category's values: every entry of its
// count map, with its place in the ranked list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stats/play_database.h"

namespace tallix {

struct ValueRow {
  const CountedValue* pValue;  // the count map's entry
  int nRank;                   // 1 to 10 when the ranked list holds the value, else 0
};

// The first `limit` values of the category, by count from high to low; among
// equal counts the ranked values first, in their list's order, then by text
// compared as the store compares keys (A to Z folded, so no two entries of a
// map tie). Fed through the ranking rule in this order, the rows rebuild the
// ranked list that the file holds. Valid while the store is unchanged.
std::vector<ValueRow> OrderedValues(const CPlayDatabase& db, int category, size_t limit = SIZE_MAX);

// The sum of the category's play counts.
int64_t TotalPlays(const CPlayDatabase& db, int category);

}  // namespace tallix
