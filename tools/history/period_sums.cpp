#include "tools/history/period_sums.h"

#include <algorithm>

#include "stats/key_folding.h"

namespace tallix {

std::u16string FoldedKey(std::u16string_view text) {
  std::u16string key(text);
  for (char16_t& unit : key) unit = FoldAsciiCase(unit);
  return key;
}

bool ComesBefore(std::u16string_view a, std::u16string_view b) noexcept {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const char16_t x = FoldAsciiCase(a[i]);
    const char16_t y = FoldAsciiCase(b[i]);
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

void CPlaySums::Add(int category, const CSharedString& value, int64_t plays) {
  if (category < 0 || category >= kCategoryCount) return;
  auto [it, bNew] = m_index[category].try_emplace(FoldedKey(value.View()), m_rows.size());
  if (bNew) {
    m_rows.push_back({category, value, plays});
  } else {
    m_rows[it->second].nPlays += plays;
  }
}

std::vector<SummedPlays> CPlaySums::Sorted() const {
  std::vector<SummedPlays> rows = m_rows;
  SortPlays(rows);
  return rows;
}

void SortPlays(std::vector<SummedPlays>& rows) {
  std::sort(rows.begin(), rows.end(), [](const SummedPlays& a, const SummedPlays& b) {
    if (a.nCategory != b.nCategory) return a.nCategory < b.nCategory;
    if (a.nPlays != b.nPlays) return a.nPlays > b.nPlays;
    return ComesBefore(a.strValue.View(), b.strValue.View());
  });
}

}  // namespace tallix
