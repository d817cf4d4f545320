#include "tools/formats/value_order.h"

#include <algorithm>

#include "stats/key_folding.h"

namespace tallix {

namespace {

// A row with its order packed into integers, so that the sort reads texts
// only when the count, the rank and the first nine folded units all tie: the
// rows of a large map share a few hundred counts, and a text read is a cache
// miss.
struct SortKey {
  uint64_t nPrimary;  // the count, highest first; the rank, unranked last; the first folded unit
  uint64_t nPrefix[2];  // the next eight folded units, 0 past the text's end
  ValueRow row;
};

SortKey MakeKey(const CountedValue& value, int rank) noexcept {
  const std::u16string_view text = value.strValue.View();
  auto unit = [&](size_t i) -> uint64_t { return i < text.size() ? FoldAsciiCase(text[i]) : 0; };
  auto four = [&](size_t i) { return unit(i) << 48 | unit(i + 1) << 32 | unit(i + 2) << 16 | unit(i + 3); };
  const auto descending = static_cast<uint64_t>(int64_t{INT32_MAX} - value.nCount);  // 0 to 2^32 - 1
  const uint64_t rankOrder = rank == 0 ? 0xF : static_cast<uint64_t>(rank - 1);
  return {descending << 32 | rankOrder << 16 | unit(0), {four(1), four(5)}, {&value, rank}};
}

// Texts hold no NUL, so a text that ends before another with the same first
// units sorts first both here and by the padded prefix.
bool FoldedLess(std::u16string_view a, std::u16string_view b) noexcept {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char16_t x = FoldAsciiCase(a[i]);
    const char16_t y = FoldAsciiCase(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

bool KeyBefore(const SortKey& a, const SortKey& b) noexcept {
  if (a.nPrimary != b.nPrimary) return a.nPrimary < b.nPrimary;
  if (a.nPrefix[0] != b.nPrefix[0]) return a.nPrefix[0] < b.nPrefix[0];
  if (a.nPrefix[1] != b.nPrefix[1]) return a.nPrefix[1] < b.nPrefix[1];
  return FoldedLess(a.row.pValue->strValue.View(), b.row.pValue->strValue.View());
}

}  // namespace

CRankLookup::CRankLookup(const CPlayDatabase& db, int category) noexcept {
  const COrderedList& list = db.m_lists[static_cast<size_t>(category)];
  const CountMap& map = db.m_maps[static_cast<size_t>(category)];
  m_nRanked = std::min<int>(list.GetCount(), static_cast<int>(m_ranked.size()));
  for (int k = 0; k < m_nRanked; ++k) m_ranked[static_cast<size_t>(k)] = map.Find(list.GetAt(k).strValue.View());
}

int CRankLookup::RankOf(const CountedValue& entry) const noexcept {
  for (int k = 0; k < m_nRanked; ++k) {
    if (m_ranked[static_cast<size_t>(k)] == &entry) return k + 1;
  }
  return 0;
}

std::vector<ValueRow> OrderedValues(const CPlayDatabase& db, int category, size_t limit) {
  const CountMap& map = db.m_maps[static_cast<size_t>(category)];
  const CRankLookup ranks(db, category);
  std::vector<SortKey> keys;
  keys.reserve(static_cast<size_t>(map.GetCount()));
  for (const CountedValue& entry : map) keys.push_back(MakeKey(entry, ranks.RankOf(entry)));
  return FirstRows(keys, limit, KeyBefore);
}

int64_t TotalPlays(const CPlayDatabase& db, int category) {
  int64_t total = 0;
  for (const CountedValue& entry : db.m_maps[static_cast<size_t>(category)]) total += entry.nCount;
  return total;
}

}  // namespace tallix
