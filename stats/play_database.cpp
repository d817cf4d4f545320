#include "stats/play_database.h"

namespace tallix {

void CPlayDatabase::RecordValues(const CategoryValues& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    for (const CSharedString& text : values[i]) {
      if (text.IsEmpty()) continue;
      // The list gets the map entry itself: the text first counted, the new count.
      m_lists[i].Update(m_maps[i].Increment(text));
      m_bDirty = true;
    }
  }
}

void CPlayDatabase::ClearAll() noexcept {
  for (COrderedList& list : m_lists) list.RemoveAll();
  for (CountMap& map : m_maps) map.RemoveAll();
  m_bDirty = true;
}

}  // namespace tallix
