#include "tools/history/report_history.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/tools/history/history_fixture.h"

namespace tallix::test {
namespace {

// UTC stands in for the local zone: the programs give Windows' conversion.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;

HistoryTicks TicksOf(LocalDate date, int hour = 12) {
  using namespace std::chrono;
  const sys_days day{year{date.nYear} / month{static_cast<unsigned>(date.nMonth)} / static_cast<unsigned>(date.nDay)};
  const int64_t seconds = day.time_since_epoch().count() * 86400 + hour * 3600 + kSecondsFrom1601To1970;
  return static_cast<HistoryTicks>(seconds) * 10000000;
}

std::optional<LocalDate> UtcDate(HistoryTicks ticks) {
  using namespace std::chrono;
  const int64_t seconds = static_cast<int64_t>(ticks / 10000000) - kSecondsFrom1601To1970;
  const year_month_day day{floor<days>(sys_seconds{std::chrono::seconds{seconds}})};
  return LocalDate{static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                   static_cast<int>(static_cast<unsigned>(day.day()))};
}

PlayRecord RecordOf(const std::vector<Plays>& plays) {
  PlayRecord record;
  for (const Plays& p : plays) record.gained[static_cast<size_t>(p.nCategory)].push_back({CSharedString(p.strValue), p.nCount});
  return record;
}

// A history begun on 2025-11-20 with a record at the end of each of these
// days (its titles' plays are its items).
class ReportHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    m_store.emplace(m_folder.Path(u"History.db"), true);
    m_store->SetStart({TicksOf({2025, 11, 20}), TicksOf({2025, 11, 20}), ""});
    HistoryTicks from = TicksOf({2025, 11, 20});
    const std::pair<LocalDate, std::vector<Plays>> records[] = {
        {{2025, 11, 25}, {{0, u"Song", 3}, {5, u"Rock", 3}}},
        // The first and last hour of a month fall in it.
        {{2026, 1, 1}, {{0, u"Song", 2}, {5, u"ROCK", 1}, {5, u"Jazz", 1}}},
        {{2026, 1, 31}, {{0, u"Other", 4}, {5, u"rock", 4}}},
        {{2026, 3, 10}, {{5, u"Jazz", 1}}},
        // Later than the report's today: a clock that was set back.
        {{2027, 2, 1}, {{0, u"Song", 7}}},
    };
    for (const auto& [day, plays] : records) {
      const HistoryTicks to = TicksOf(day, day.nDay == 1 ? 0 : 23);
      m_store->AddRecord(from, to, RecordOf(plays));
      from = to;
    }
  }

  CTestFolder m_folder;
  std::optional<CHistoryStore> m_store;
};

TEST_F(ReportHistory, EveryMonthFromTheStartToTheLatestOfTodayAndTheLastRecord) {
  const struct {
    LocalDate today;
    size_t nMonths;
  } cases[] = {{{2026, 6, 15}, 16}, {{2027, 4, 1}, 18}};
  for (const auto& c : cases) {
    const tallix::ReportHistory history = HistoryForReport(*m_store, c.today, UtcDate);
    EXPECT_EQ(history.strSince, u"2025-11-20");
    ASSERT_EQ(history.months.size(), c.nMonths);
    EXPECT_EQ(history.months.front().nYear, 2025);
    EXPECT_EQ(history.months.front().nMonth, 11);
    std::vector<std::tuple<int, int, int64_t>> played;
    for (const ReportMonth& month : history.months) {
      if (month.nItems != 0) played.emplace_back(month.nYear, month.nMonth, month.nItems);
    }
    // March's record played no title: no items.
    const std::vector<std::tuple<int, int, int64_t>> expected = {{2025, 11, 3}, {2026, 1, 6}, {2027, 2, 7}};
    EXPECT_EQ(played, expected);
  }
}

TEST_F(ReportHistory, AYearTakesTheRecordsThatEndInItFoldedAndTopTenOnly) {
  // Twelve more genres in 2026, played 20 down to 9 times.
  std::vector<Plays> many;
  for (int i = 0; i < 12; ++i) many.push_back({5, u"Genre " + std::u16string(1, static_cast<char16_t>(u'A' + i)), 20 - i});
  m_store->AddRecord(TicksOf({2026, 3, 10}), TicksOf({2026, 12, 31}, 23), RecordOf(many));

  const YearReview review = ReviewOfYear(*m_store, 2026, {2026, 6, 15}, UtcDate);
  EXPECT_EQ(review.nYear, 2026);
  EXPECT_FALSE(review.bYearOver);
  EXPECT_EQ(review.strSince, u"2025-11-20");
  EXPECT_EQ(review.nItems, 6);
  const int64_t perMonth[12] = {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int m = 0; m < 12; ++m) {
    EXPECT_EQ(review.months[static_cast<size_t>(m)].nMonth, m + 1);
    EXPECT_EQ(review.months[static_cast<size_t>(m)].nItems, perMonth[m]) << m + 1;
  }
  const ReviewCategory& titles = review.categories[0];
  ASSERT_EQ(titles.top.size(), 2u);
  EXPECT_EQ(titles.top[0].strValue, u"Other");
  EXPECT_EQ(titles.top[0].nPlays, 4);
  EXPECT_EQ(titles.nPlays, 6);
  // Rock in three spellings is one value (November's plays are another
  // year's): 14 values, of which the ten most played.
  const ReviewCategory& genres = review.categories[5];
  ASSERT_EQ(genres.top.size(), kYearReviewTop);
  EXPECT_EQ(genres.nValues, 14);
  EXPECT_EQ(genres.nPlays, 5 + 2 + (20 + 9) * 12 / 2);
  EXPECT_EQ(genres.top[0].strValue, u"Genre A");
  EXPECT_EQ(genres.top.back().strValue, u"Genre J");
  EXPECT_TRUE(review.categories[1].top.empty());

  const YearReview past = ReviewOfYear(*m_store, 2025, {2026, 6, 15}, UtcDate);
  EXPECT_TRUE(past.bYearOver);
  EXPECT_EQ(past.nItems, 3);
  // A value goes by its latest text, in every year.
  EXPECT_EQ(past.categories[5].top.front().strValue, u"rock");
  EXPECT_EQ(ReviewOfYear(*m_store, 2024, {2026, 6, 15}, UtcDate).nItems, 0);
}

}  // namespace
}  // namespace tallix::test
