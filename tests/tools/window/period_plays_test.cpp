#include "tools/window/period_plays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tools/history/history_fixture.h"
#include "tools/window/counts_model.h"

namespace tallix::test {
namespace {

using Rows = std::vector<std::pair<std::u16string, int32_t>>;

// A save's ticks here are days after the first of 2025.
constexpr LocalDate kFirstDay{2025, 1, 1};
constexpr LocalDate kToday{2026, 12, 20};

std::optional<LocalDate> DayOf(HistoryTicks ticks) { return AddDays(kFirstDay, static_cast<int>(ticks)); }

HistoryTicks TicksOf(LocalDate date) {
  HistoryTicks ticks = 0;
  while (AddDays(kFirstDay, static_cast<int>(ticks)) < date) ++ticks;
  return ticks;
}

// The rows of the model, as the list shows them.
Rows Shown(CCountsModel& model) {
  Rows rows;
  for (size_t i = 0; i < model.RowCount(); ++i) rows.emplace_back(std::u16string(model.Row(i).strValue), model.Row(i).nPlays);
  return rows;
}

class PeriodPlaysTest : public ::testing::Test {
 protected:
  PeriodPlaysTest() : m_store(m_folder.Path(u"History.db"), true) {
    m_store.SetStart({0, 0, std::string()});
    Save(LocalDate{2025, 12, 31}, {{0, u"Harbour at Four", 5}});
    Save(LocalDate{2026, 1, 1}, {{0, u"Harbour at Four", 2}, {0, u"Copper Sky", 1}});
    Save(LocalDate{2026, 11, 15}, {{0, u"Copper Sky", 4}});
    Save(LocalDate{2026, 11, 25}, {{0, u"Maré Azul", 3}});
    // The same value in another case adds to it, under the latest text.
    Save(LocalDate{2026, 12, 15}, {{0, u"Harbour at Four", 1}, {0, u"copper sky", 1}, {4, u"Tobias Wren", 2}});
    Save(kToday, {{0, u"Maré Azul", 2}});
  }

  void Save(LocalDate day, const std::vector<Plays>& plays) {
    PlayRecord record;
    for (const Plays& p : plays) record.gained[p.nCategory].push_back({CSharedString(p.strValue), p.nCount});
    const HistoryTicks to = TicksOf(day);
    m_store.AddRecord(to, to, record);
  }

  CTestFolder m_folder;
  CHistoryStore m_store;
};

TEST_F(PeriodPlaysTest, EachPeriodListsThePlaysOfTheSavesInIt) {
  struct Case {
    NamedPeriod period;
    Rows titles;
  } const cases[] = {
      {NamedPeriod::kThisYear, {{u"Maré Azul", 5}, {u"copper sky", 6}, {u"Harbour at Four", 3}}},
      {NamedPeriod::kLastYear, {{u"Harbour at Four", 5}}},
      {NamedPeriod::kThisMonth, {{u"Maré Azul", 2}, {u"copper sky", 1}, {u"Harbour at Four", 1}}},
      // A value goes by its latest text, as `tallix-db history` lists it.
      {NamedPeriod::kLastMonth, {{u"Maré Azul", 3}, {u"copper sky", 4}}},
      {NamedPeriod::kLast30Days, {{u"Maré Azul", 5}, {u"copper sky", 1}, {u"Harbour at Four", 1}}},
      {NamedPeriod::kLast7Days, {{u"Maré Azul", 2}, {u"copper sky", 1}, {u"Harbour at Four", 1}}},
      {NamedPeriod::kToday, {{u"Maré Azul", 2}}},
  };
  for (const Case& c : cases) {
    CCountsModel model;
    model.Load(CountsFile());
    model.ShowPlays(PeriodPlays(m_store, PeriodOf(c.period, kToday), DayOf));
    EXPECT_TRUE(model.ShowsPeriod());
    Rows shown = Shown(model), expected = c.titles;
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected) << static_cast<int>(c.period);
  }
}

TEST_F(PeriodPlaysTest, ThePeriodKeepsTheCategoryFilterAndSortAndGivesTheCountsBack) {
  CCountsModel model;
  model.Load(FileOf({{0, u"Paper Lanterns", 40}, {0, u"Copper Sky", 9}}, 1));
  model.SetSort({SortColumn::kPlays, false});
  model.ShowPlays(PeriodPlays(m_store, PeriodOf(NamedPeriod::kThisYear, kToday), DayOf));
  EXPECT_EQ(Shown(model), (Rows{{u"copper sky", 6}, {u"Maré Azul", 5}, {u"Harbour at Four", 3}}));
  model.SetFilter(u"sky");
  EXPECT_EQ(Shown(model), (Rows{{u"copper sky", 6}}));
  EXPECT_EQ(model.MatchText(), u"1 of 3 values match");
  EXPECT_EQ(model.Row(0).nRank, 1);  // ranked among the period's values
  EXPECT_EQ(model.Row(0).fBar, 1.0);
  model.SelectCategory(4);
  EXPECT_EQ(Shown(model), Rows{});
  model.SetFilter(u"");
  EXPECT_EQ(Shown(model), (Rows{{u"Tobias Wren", 2}}));

  // A new reading of the file keeps the period; no period gives the file's counts.
  model.Load(FileOf({{0, u"Paper Lanterns", 41}}, 2));
  EXPECT_EQ(Shown(model), (Rows{{u"Tobias Wren", 2}}));
  model.ShowPlays(std::nullopt);
  model.SelectCategory(0);
  EXPECT_FALSE(model.ShowsPeriod());
  EXPECT_EQ(Shown(model), (Rows{{u"Paper Lanterns", 41}}));
}

}  // namespace
}  // namespace tallix::test
