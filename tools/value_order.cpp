#include "tools/value_order.h"

#include <algorithm>
#include <array>

#include "stats/key_folding.h"

namespace tallix {

namespace {

bool FoldedLess(std::u16string_view a, std::u16string_view b) noexcept {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char16_t x = FoldAsciiCase(a[i]);
    const char16_t y = FoldAsciiCase(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

bool RowBefore(const ValueRow& a, const ValueRow& b) noexcept {
  if (a.pValue->nCount != b.pValue->nCount) return a.pValue->nCount > b.pValue->nCount;
  // Unranked rows (0) after every ranked one.
  const unsigned rankA = static_cast<unsigned>(a.nRank - 1);
  const unsigned rankB = static_cast<unsigned>(b.nRank - 1);
  if (rankA != rankB) return rankA < rankB;
  return FoldedLess(a.pValue->strValue.View(), b.pValue->strValue.View());
}

}  // namespace

std::vector<ValueRow> OrderedValues(const CPlayDatabase& db, int category, size_t limit) {
  const COrderedList& list = db.m_lists[static_cast<size_t>(category)];
  const CountMap& map = db.m_maps[static_cast<size_t>(category)];
  // The ranked list holds copies; its entries are found in the map by key.
  // A text listed twice (possible only in a file not written by the plug-in)
  // keeps its better place.
  std::array<const CountedValue*, 16> ranked{};
  const int rankedCount = std::min<int>(list.GetCount(), static_cast<int>(ranked.size()));
  for (int k = 0; k < rankedCount; ++k) ranked[static_cast<size_t>(k)] = map.Find(list.GetAt(k).strValue.View());

  std::vector<ValueRow> rows;
  rows.reserve(static_cast<size_t>(map.GetCount()));
  for (const CountedValue& entry : map) {
    int rank = 0;
    for (int k = 0; k < rankedCount && rank == 0; ++k) {
      if (ranked[static_cast<size_t>(k)] == &entry) rank = k + 1;
    }
    rows.push_back({&entry, rank});
  }
  if (limit < rows.size()) {
    std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(limit), rows.end(), RowBefore);
    rows.resize(limit);
  } else {
    std::sort(rows.begin(), rows.end(), RowBefore);
  }
  return rows;
}

int64_t TotalPlays(const CPlayDatabase& db, int category) {
  int64_t total = 0;
  for (const CountedValue& entry : db.m_maps[static_cast<size_t>(category)]) total += entry.nCount;
  return total;
}

}  // namespace tallix
