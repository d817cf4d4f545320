#include "tools/window/counts_model.h"

#include <algorithm>

#include "tools/formats/number_text.h"
#include "tools/window/value_filter.h"

namespace tallix {

namespace {

// Enough rows for the first screen of any window, however tall.
constexpr size_t kFirstScreenRows = 256;

const CCodePointCollator kCodePoints;

}  // namespace

CCountsModel::CCountsModel() noexcept : m_pCollator(&kCodePoints) {}

void CCountsModel::Load(CountsFile file) {
  m_file = std::move(file);
  // The window shows the store; the bytes are only for a program that replaces the file.
  m_file.strBytes = std::string();
  for (std::vector<CollationPlace>& places : m_collations) places.clear();
  m_nMostPlays = -1;
  Reorder();
}

void CCountsModel::ShowPlays(std::optional<CPlayDatabase> plays) {
  m_period = std::move(plays);
  for (std::vector<CollationPlace>& places : m_collations) places.clear();
  m_nMostPlays = -1;
  Reorder();
}

void CCountsModel::Reorder() {
  m_rows.clear();
  m_bRowsComplete = false;
  m_rowOfEntry.clear();
  ApplyFilter(false);
}

std::u16string CCountsModel::DamageText() const {
  if (m_file.state != CountsFileState::kDamaged && m_file.state != CountsFileState::kOtherVersion) return {};
  return DamageSentence(m_file);
}

void CCountsModel::SelectCategory(int category) {
  if (category < 0 || category >= kCategoryCount || category == m_nCategory) return;
  m_nCategory = category;
  m_nMostPlays = -1;
  Reorder();
}

void CCountsModel::SetSort(SortOrder order) {
  if (order == m_sort) return;
  m_sort = order;
  Reorder();
}

void CCountsModel::SetCollator(const IValueCollator& collator) {
  m_pCollator = &collator;
  for (std::vector<CollationPlace>& places : m_collations) places.clear();
  if (m_sort.column != SortColumn::kExportOrder) Reorder();
}

void CCountsModel::SetCollations(std::array<std::vector<CollationPlace>, kCategoryCount> collations) {
  for (int c = 0; c < kCategoryCount; ++c) {
    std::vector<CollationPlace>& places = collations[static_cast<size_t>(c)];
    if (places.size() == ValueCount(c) && !places.empty()) m_collations[static_cast<size_t>(c)] = std::move(places);
  }
}

bool CCountsModel::HasCollation(int category) const noexcept {
  return m_collations[static_cast<size_t>(category)].size() == ValueCount(category);
}

void CCountsModel::SetFilter(std::u16string_view filter) {
  if (filter == m_strFilter) return;
  // A longer text that starts with the old one can only narrow the matches.
  const bool bNarrowing = !m_strFilter.empty() && filter.size() > m_strFilter.size() &&
                          filter.substr(0, m_strFilter.size()) == m_strFilter;
  m_strFilter = std::u16string(filter);
  ApplyFilter(bNarrowing);
}

const std::vector<ValueRow>& CCountsModel::OrderedRows(size_t count) {
  if (!m_bRowsComplete && count > m_rows.size()) {
    const size_t total = ValueCount(m_nCategory);
    // Past the first screen, order them all at once.
    const size_t wanted = count <= kFirstScreenRows ? kFirstScreenRows : total;
    if (m_sort.column == SortColumn::kExportOrder) {
      m_rows = OrderedValues(Shown(), m_nCategory, wanted);
    } else {
      std::vector<CollationPlace>& places = m_collations[static_cast<size_t>(m_nCategory)];
      if (places.size() != total) {
        places = CollateValues(Shown().m_maps[static_cast<size_t>(m_nCategory)], *m_pCollator);
      }
      m_rows = SortedValues(Shown(), m_nCategory, m_sort, places, wanted);
    }
    m_bRowsComplete = m_rows.size() >= total;
  }
  return m_rows;
}

void CCountsModel::MapEntriesToRows() {
  const std::vector<ValueRow>& rows = OrderedRows(SIZE_MAX);
  const CountMap& map = Shown().m_maps[static_cast<size_t>(m_nCategory)];
  m_rowOfEntry.assign(rows.size(), 0);
  if (rows.empty()) return;
  const CountedValue* pFirst = &*map.begin();
  for (size_t i = 0; i < rows.size(); ++i) m_rowOfEntry[static_cast<size_t>(rows[i].pValue - pFirst)] = static_cast<uint32_t>(i);
}

void CCountsModel::ApplyFilter(bool bNarrowing) {
  if (m_strFilter.empty()) {
    m_matches.clear();
    m_matches.shrink_to_fit();
    return;
  }
  const std::vector<ValueRow>& rows = OrderedRows(SIZE_MAX);
  const FoldedNeedle needle(m_strFilter);
  if (bNarrowing) {
    auto kept = std::remove_if(m_matches.begin(), m_matches.end(), [&](uint32_t position) {
      return !needle.FoundIn(rows[position].pValue->strValue.View());
    });
    m_matches.erase(kept, m_matches.end());
    return;
  }
  if (m_rowOfEntry.size() != rows.size()) MapEntriesToRows();
  m_matches.clear();
  size_t entry = 0;
  for (const CountedValue& value : Shown().m_maps[static_cast<size_t>(m_nCategory)]) {
    if (needle.FoundIn(value.strValue.View())) m_matches.push_back(m_rowOfEntry[entry]);
    ++entry;
  }
  std::sort(m_matches.begin(), m_matches.end());
}

size_t CCountsModel::RowCount() const noexcept {
  return m_strFilter.empty() ? ValueCount(m_nCategory) : m_matches.size();
}

size_t CCountsModel::ValueCount(int category) const noexcept {
  return static_cast<size_t>(Shown().m_maps[static_cast<size_t>(category)].GetCount());
}

ValueRow CCountsModel::Entry(size_t index) {
  const size_t position = m_strFilter.empty() ? index : m_matches[index];
  return OrderedRows(position + 1)[position];
}

WindowRow CCountsModel::Row(size_t index) {
  WindowRow row;
  if (index >= RowCount()) return row;
  const ValueRow value = Entry(index);
  row.nRank = value.nRank;
  row.strValue = value.pValue->strValue.View();
  row.nPlays = value.pValue->nCount;
  if (m_nMostPlays < 0) {
    m_nMostPlays = 0;
    for (const CountedValue& entry : Shown().m_maps[static_cast<size_t>(m_nCategory)]) {
      m_nMostPlays = std::max(m_nMostPlays, entry.nCount);
    }
  }
  const int32_t most = m_nMostPlays;
  row.fBar = most > 0 && row.nPlays > 0 ? static_cast<double>(row.nPlays) / most : 0.0;
  return row;
}

std::u16string CCountsModel::MatchText() const {
  const size_t total = ValueCount(m_nCategory);
  const std::u16string values = total == 1 ? u" value" : u" values";
  if (m_strFilter.empty()) return DecimalText(static_cast<long long>(total)) + values;
  return DecimalText(static_cast<long long>(m_matches.size())) + u" of " +
         DecimalText(static_cast<long long>(total)) + values + u" match";
}

}  // namespace tallix
