#include "tools/curation/ranked_places.h"

#include "stats/key_folding.h"

namespace tallix {

void PlaceChangedValue(COrderedList& list, const CountedValue& entry, std::optional<int32_t> previousCount) {
  // The old entry goes first, matched as the map matches: a list loaded from
  // a file may hold the value in another case than the map.
  list.Remove(entry.strValue.View());
  if (!previousCount || entry.nCount > *previousCount) list.Update(entry);
}

void FillFreePlaces(COrderedList& list, const CountMap& map) {
  if (list.GetCount() >= list.m_nLimit || map.GetCount() <= list.GetCount()) return;
  const auto listed = [&list](const CountedValue& value) {
    for (int i = 0; i < list.GetCount(); ++i) {
      if (KeysEqual(list.GetAt(i).strValue.View(), value.strValue.View())) return true;
    }
    return false;
  };
  // Update appends to a list that is not full and admits a newcomer to a full
  // one only above the tenth's count, pushing the tenth out.
  for (const CountedValue& value : map) {
    if (!listed(value)) list.Update(value);
  }
}

}  // namespace tallix
