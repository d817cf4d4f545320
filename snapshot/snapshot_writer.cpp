#include "snapshot/snapshot_writer.h"

#include <cstring>

#include "snapshot/bounded_copy.h"
#include "snapshot/tallix_list.h"
#include "stats/categories.h"
#include "stats/play_database.h"

namespace tallix {

static_assert(kCategoryCount == TALLIX_LIST_COUNT, "one list block per category");

namespace {

// A header value as it stands now, taken as at most the fixed geometry. The
// read is volatile: a client can write the header at any time, and a value
// must be checked and used as the one read, never fetched again in between.
uint32_t ReadLimit(const void* pView, const uint32_t SharedListHeader::*pField, uint32_t nGeometry) noexcept {
  const auto& header = static_cast<const SharedListSnapshot*>(pView)->header;
  const uint32_t nValue = *static_cast<const volatile uint32_t*>(&(header.*pField));
  return nValue < nGeometry ? nValue : nGeometry;
}

uint32_t ListLimit(const void* pView) noexcept {
  return ReadLimit(pView, &SharedListHeader::nListCount, TALLIX_LIST_COUNT);
}
uint32_t ItemLimit(const void* pView) noexcept {
  return ReadLimit(pView, &SharedListHeader::nItemsPerList, TALLIX_ITEMS_PER_LIST);
}
uint32_t CharLimit(const void* pView) noexcept {
  return ReadLimit(pView, &SharedListHeader::nCharsPerText, TALLIX_CHARS_PER_TEXT);
}

SharedListBlock& Block(void* pView, int nList) noexcept {
  return static_cast<SharedListSnapshot*>(pView)->lists[nList];
}

}  // namespace

void ClearListBlocks(void* pView) noexcept {
  if (pView == nullptr) return;
  for (uint32_t i = 0; i < TALLIX_LIST_COUNT && i < ListLimit(pView); ++i) {
    std::memset(&Block(pView, static_cast<int>(i)), 0, sizeof(SharedListBlock));
  }
}

void PublishToView(void* pView, const CPlayDatabase& database) noexcept {
  if (pView == nullptr) return;
  ClearListBlocks(pView);

  for (int i = 0; i < TALLIX_LIST_COUNT; ++i) {
    if (static_cast<uint32_t>(i) < ListLimit(pView)) {
      BoundedCopy(Block(pView, i).szTitle, kCategories[i].pszTitle, CharLimit(pView));
    }
  }

  for (int i = 0; i < TALLIX_LIST_COUNT; ++i) {
    const COrderedList& list = database.m_lists[i];
    const int nEntries = list.GetCount();
    for (int j = 0; j < nEntries && j < TALLIX_ITEMS_PER_LIST; ++j) {
      if (static_cast<uint32_t>(i) >= ListLimit(pView) || static_cast<uint32_t>(j) >= ItemLimit(pView)) continue;
      const CountedValue& entry = list.GetAt(j);
      SharedListItem& item = Block(pView, i).items[j];
      // The count goes with its text, cut or whole; with no valid capacity
      // neither is written.
      if (BoundedCopy(item.szText, entry.strValue.GetData(), CharLimit(pView))) {
        item.nCount = entry.nCount;
      }
    }
  }
}

}  // namespace tallix
