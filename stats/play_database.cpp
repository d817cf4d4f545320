#include "stats/play_database.h"

namespace tallix {

namespace {

// One value of a play waiting for its lookup.
struct PendingValue {
  size_t nCategory;
  const CSharedString* pText;
  uint32_t nHash;
};

// As many values as one play usually has, and a few more.
constexpr size_t kBatchSize = 16;

}  // namespace

void CPlayDatabase::RecordValues(const CategoryValues& values, int32_t plays) {
  // The values of a play are looked up together: in a large library every
  // lookup misses the caches three times over (slot, entry, text), and each
  // step is started for all values before any of them waits. The counting
  // itself then goes value by value, in the order given.
  PendingValue pending[kBatchSize];
  size_t nPending = 0;
  auto count = [&] {
    for (size_t k = 0; k < nPending; ++k) m_maps[pending[k].nCategory].PrefetchSlot(pending[k].nHash);
    for (size_t k = 0; k < nPending; ++k) m_maps[pending[k].nCategory].PrefetchEntry(pending[k].nHash);
    for (size_t k = 0; k < nPending; ++k) m_maps[pending[k].nCategory].PrefetchText(pending[k].nHash);
    for (size_t k = 0; k < nPending; ++k) {
      const PendingValue& value = pending[k];
      // The list gets the map entry itself: the text first counted, the new count.
      m_lists[value.nCategory].Update(m_maps[value.nCategory].Add(*value.pText, value.nHash, plays));
      m_bDirty = true;
    }
    nPending = 0;
  };
  for (size_t i = 0; i < values.size(); ++i) {
    for (const CSharedString& text : values[i]) {
      if (text.IsEmpty()) continue;
      pending[nPending++] = {i, &text, m_maps[i].HashOf(text.View())};
      if (nPending == kBatchSize) count();
    }
  }
  count();
}

void CPlayDatabase::AddPlays(int category, const CSharedString& text, int32_t plays) {
  CountMap& map = m_maps[static_cast<size_t>(category)];
  m_lists[static_cast<size_t>(category)].Update(map.Add(text, map.HashOf(text.View()), plays));
  m_bDirty = true;
}

void CPlayDatabase::ClearAll() noexcept {
  for (COrderedList& list : m_lists) list.RemoveAll();
  for (CountMap& map : m_maps) map.RemoveAll();
  m_bDirty = true;
}

}  // namespace tallix
