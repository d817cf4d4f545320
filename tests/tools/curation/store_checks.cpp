#include "tests/tools/curation/store_checks.h"

#include "stats/key_folding.h"

namespace tallix::test {

std::string RankedListFault(const CPlayDatabase& db) {
  for (int c = 0; c < kCategoryCount; ++c) {
    const COrderedList& list = db.m_lists[static_cast<size_t>(c)];
    const CountMap& map = db.m_maps[static_cast<size_t>(c)];
    std::string where = "category ";
    where += std::to_string(c);
    where += ": ";
    if (list.GetCount() > list.m_nLimit) return where + "more than ten listed";
    for (int i = 0; i < list.GetCount(); ++i) {
      const CountedValue& entry = list.GetAt(i);
      const CountedValue* pCounted = map.Find(entry.strValue.View());
      if (!pCounted || pCounted->nCount != entry.nCount || !(pCounted->strValue == entry.strValue)) {
        return where + "entry " + std::to_string(i) + ", not the map's value";
      }
      if (i > 0 && list.GetAt(i - 1).nCount < entry.nCount) return where + "not best first at " + std::to_string(i);
      for (int k = 0; k < i; ++k) {
        if (KeysEqual(list.GetAt(k).strValue.View(), entry.strValue.View())) return where + "a value listed twice";
      }
    }
    const bool bFull = list.GetCount() == list.m_nLimit;
    if (!bFull && list.GetCount() != map.GetCount()) return where + "a free place with values left out";
    if (bFull) {
      const int32_t tenth = list.GetAt(list.GetCount() - 1).nCount;
      for (const CountedValue& value : map) {
        if (value.nCount > tenth) {
          bool bListed = false;
          for (int i = 0; i < list.GetCount(); ++i) bListed |= KeysEqual(list.GetAt(i).strValue.View(), value.strValue.View());
          if (!bListed) return where + "a value above the tenth left out";
        }
      }
    }
  }
  return {};
}

}  // namespace tallix::test
