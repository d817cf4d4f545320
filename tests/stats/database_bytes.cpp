#include "tests/stats/database_bytes.h"

#include <algorithm>

namespace tallix::test {

StoreContents ContentsOf(const CPlayDatabase& db) {
  StoreContents contents;
  for (int i = 0; i < kCategoryCount; ++i) {
    StoreContents::Entries list;
    for (int k = 0; k < db.m_lists[i].GetCount(); ++k) {
      list.emplace_back(std::u16string(db.m_lists[i].GetAt(k).strValue.View()), db.m_lists[i].GetAt(k).nCount);
    }
    StoreContents::Entries map;
    for (const CountedValue& entry : db.m_maps[i]) {
      map.emplace_back(std::u16string(entry.strValue.View()), entry.nCount);
    }
    std::sort(map.begin(), map.end());
    contents.lists.push_back(std::move(list));
    contents.maps.push_back(std::move(map));
  }
  return contents;
}

}  // namespace tallix::test
