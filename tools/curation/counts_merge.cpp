#include "tools/curation/counts_merge.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "tools/curation/ranked_places.h"

namespace tallix {

namespace {

// For each value of `other`'s map, in its order: whether the merge added it
// or changed its count in `db`, and its count there before.
struct Change {
  bool bPending = false;
  std::optional<int32_t> before;  // nothing: a new value
};
using Changes = std::vector<Change>;

Changes AddCounts(CountMap& map, const CountMap& other, CategoryMerge& summary) {
  Changes changes(static_cast<size_t>(other.GetCount()));
  size_t k = 0;
  for (const CountedValue& value : other) {
    const CountedValue* pBefore = map.Find(value.strValue.View());
    const bool bExisted = pBefore != nullptr;
    const int32_t before = bExisted ? pBefore->nCount : 0;
    const int32_t after = map.Add(value.strValue, map.HashOf(value.strValue.View()), value.nCount).nCount;
    if (!bExisted) {
      ++summary.nValuesAdded;
    } else if (after > before) {
      ++summary.nValuesRaised;
    }
    summary.nPlaysAdded += int64_t{after} - before;
    if (!bExisted || after != before) changes[k] = {true, bExisted ? std::optional<int32_t>(before) : std::nullopt};
    ++k;
  }
  return changes;
}

void Place(COrderedList& list, const CountMap& map, const CountedValue& value, Change& change) {
  if (!change.bPending) return;
  if (const CountedValue* pEntry = map.Find(value.strValue.View())) PlaceChangedValue(list, *pEntry, change.before);
  change.bPending = false;
}

}  // namespace

MergeSummary MergeCounts(CPlayDatabase& db, const CPlayDatabase& other) {
  MergeSummary summary;
  for (size_t c = 0; c < kCategoryCount; ++c) {
    CountMap& map = db.m_maps[c];
    const CountMap& otherMap = other.m_maps[c];
    Changes changes = AddCounts(map, otherMap, summary[c]);
    COrderedList& list = db.m_lists[c];
    const COrderedList& otherList = other.m_lists[c];
    const CountedValue* const pFirst = otherMap.GetCount() != 0 ? &*otherMap.begin() : nullptr;
    for (int i = 0; i < otherList.GetCount(); ++i) {
      if (const CountedValue* pValue = otherMap.Find(otherList.GetAt(i).strValue.View())) {
        Place(list, map, *pValue, changes[static_cast<size_t>(pValue - pFirst)]);
      }
    }
    size_t k = 0;
    for (const CountedValue& value : otherMap) Place(list, map, value, changes[k++]);
    FillFreePlaces(list, map);
  }
  db.m_bDirty = true;
  return summary;
}

}  // namespace tallix
