// What the Tallix window shows of the database file, knowing no window: the
// file's state, and for the chosen category every counted value in the order
// of `tallix-db export` (value_order.h) or the one its headers chose
// (value_sort.h), narrowed by the filter box; or, in place of the counts,
// the plays of a period of the history. The list control asks for row i;
// nothing is copied per row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/categories.h"
#include "stats/database_codec.h"
#include "stats/play_database.h"
#include "tools/counts_file/counts_file.h"
#include "tools/formats/value_order.h"
#include "tools/report/html_report.h"
#include "tools/window/value_sort.h"

namespace tallix {

struct WindowRow {
  int nRank = 0;  // 1 to 10 when the ranked list holds the value, else 0
  std::u16string_view strValue;  // valid until the model changes
  int32_t nPlays = 0;
  double fBar = 0;  // the plays against the category's most played value, 0 to 1
};

class CCountsModel {
 public:
  CCountsModel() noexcept;
  // Replaces everything with the file as read now (ReadCountsFile); keeps
  // the category and the filter.
  void Load(CountsFile file);

  const CountsFile& File() const noexcept { return m_file; }
  CountsFileState Kind() const noexcept { return m_file.state; }
  bool HasCounts() const noexcept { return tallix::HasCounts(m_file.db); }
  const CPlayDatabase& Database() const noexcept { return m_file.db; }
  const std::u16string& Path() const noexcept { return m_file.strPath; }
  const std::optional<ReportTime>& LastWritten() const noexcept { return m_file.lastWritten; }
  // The plays of a period (period_plays.h) listed in place of the file's
  // counts, or the file's counts again (nothing); a load of the file keeps
  // what is shown. Keeps the category, the filter and the sort.
  void ShowPlays(std::optional<CPlayDatabase> plays);
  bool ShowsPeriod() const noexcept { return m_period.has_value(); }
  // What the list shows: the period's plays or the file's counts.
  const CPlayDatabase& Shown() const noexcept { return m_period ? *m_period : m_file.db; }
  // For a damaged file or one of another version: what a load keeps.
  std::u16string DamageText() const;

  void SelectCategory(int category);
  int Category() const noexcept { return m_nCategory; }
  // The text of the filter box; an empty text shows every value.
  void SetFilter(std::u16string_view filter);
  const std::u16string& Filter() const noexcept { return m_strFilter; }
  // The order of the rows; the filter's matches keep it.
  void SetSort(SortOrder order);
  SortOrder Sort() const noexcept { return m_sort; }
  // How the locale orders values; the code point order until set. Lives as
  // long as the model.
  void SetCollator(const IValueCollator& collator);
  // The places of each category's values in the locale's order, made
  // elsewhere (on a thread of the window's) from the store as loaded now;
  // a category's places that do not fit its values are left out. Until
  // given, a sort makes them when it needs them.
  void SetCollations(std::array<std::vector<CollationPlace>, kCategoryCount> collations);
  bool HasCollation(int category) const noexcept;

  // The rows the list shows, and how many values the category has.
  size_t RowCount() const noexcept;
  size_t ValueCount(int category) const noexcept;
  size_t ValueCount() const noexcept { return ValueCount(m_nCategory); }
  // `index` below RowCount().
  WindowRow Row(size_t index);
  // The count map's entry of the row, for a copy; valid until the model
  // changes. `index` below RowCount().
  ValueRow Entry(size_t index);
  // "12 of 345 values match", or "345 values" without a filter.
  std::u16string MatchText() const;

 private:
  // The category's rows in the chosen order, at least the first `count` of
  // them: a first paint orders only what it shows, the rest comes when asked
  // for.
  const std::vector<ValueRow>& OrderedRows(size_t count);
  // Forgets the rows' order and the filter's matches, and finds them again.
  void Reorder();
  void ApplyFilter(bool bNarrowing);
  void MapEntriesToRows();

  CountsFile m_file;
  std::optional<CPlayDatabase> m_period;

  int m_nCategory = 0;
  SortOrder m_sort;
  const IValueCollator* m_pCollator;
  // Per category, made at its first sort other than the export's (or given)
  // for every sort after it: each count-map entry's place in the locale's
  // order.
  std::array<std::vector<CollationPlace>, kCategoryCount> m_collations;
  int32_t m_nMostPlays = -1;  // the category's greatest count, -1 until known
  std::vector<ValueRow> m_rows;  // the category's, in the chosen order
  bool m_bRowsComplete = false;  // m_rows holds every value of the category
  std::u16string m_strFilter;
  std::vector<uint32_t> m_matches;  // with a filter: positions in m_rows
  // For the filter, made at its first use for the category: the row of each
  // count-map entry. A keystroke goes through the map's entries in their own
  // order, which is the order of their texts in memory (a loaded file's
  // texts lie one after another), instead of jumping from text to text.
  std::vector<uint32_t> m_rowOfEntry;
};

}  // namespace tallix
