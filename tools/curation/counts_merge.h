// Adding the counts of another database file to a store, value by value
// under the count map's key rule.
#pragma once

#include <array>
#include <cstdint>

#include "stats/categories.h"
#include "stats/play_database.h"

namespace tallix {

struct CategoryMerge {
  int64_t nValuesAdded = 0;   // values only the other store had
  int64_t nValuesRaised = 0;  // values of both whose count rose
  int64_t nPlaysAdded = 0;    // what the category's counts rose by in all
};

using MergeSummary = std::array<CategoryMerge, kCategoryCount>;

// A value of both gets the sum of the counts, which stops at the greatest
// count there is, and keeps `db`'s text; a value only in `other` comes with
// its text and count, after `db`'s values. The ranked lists then take the
// values that changed as plays would: `other`'s ranked values first, in its
// order, then the rest in the order of its map. So a merge into an empty
// store gives `other`'s own lists and map.
MergeSummary MergeCounts(CPlayDatabase& db, const CPlayDatabase& other);

}  // namespace tallix
