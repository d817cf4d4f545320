#include "tools/history/history_periods.h"

#include <gtest/gtest.h>

namespace tallix {
namespace {

struct PeriodCase {
  NamedPeriod period;
  LocalDate today;
  LocalDate from;
  LocalDate to;
};

// Each named period on days where the calendar turns.
const PeriodCase kPeriodCases[] = {
    {NamedPeriod::kThisYear, {2026, 3, 15}, {2026, 1, 1}, {2026, 12, 31}},
    {NamedPeriod::kLastYear, {2026, 1, 1}, {2025, 1, 1}, {2025, 12, 31}},
    {NamedPeriod::kThisMonth, {2024, 2, 10}, {2024, 2, 1}, {2024, 2, 29}},
    {NamedPeriod::kThisMonth, {2023, 2, 10}, {2023, 2, 1}, {2023, 2, 28}},
    {NamedPeriod::kLastMonth, {2026, 1, 31}, {2025, 12, 1}, {2025, 12, 31}},
    {NamedPeriod::kLastMonth, {2026, 3, 31}, {2026, 2, 1}, {2026, 2, 28}},
    {NamedPeriod::kLast30Days, {2026, 3, 1}, {2026, 1, 31}, {2026, 3, 1}},
    {NamedPeriod::kLast30Days, {2024, 3, 1}, {2024, 2, 1}, {2024, 3, 1}},
    {NamedPeriod::kLast7Days, {2026, 1, 3}, {2025, 12, 28}, {2026, 1, 3}},
    {NamedPeriod::kToday, {2026, 12, 31}, {2026, 12, 31}, {2026, 12, 31}},
};

class NamedPeriods : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(NamedPeriods, RunFromTheirFirstDayToTheirLastBothIncluded) {
  const PeriodCase& c = GetParam();
  const Period period = PeriodOf(c.period, c.today);
  ASSERT_TRUE(period.from && period.to);
  EXPECT_EQ(*period.from, c.from);
  EXPECT_EQ(*period.to, c.to);
  EXPECT_TRUE(Contains(period, c.from));
  EXPECT_TRUE(Contains(period, c.to));
  EXPECT_FALSE(Contains(period, AddDays(c.from, -1)));
  EXPECT_FALSE(Contains(period, AddDays(c.to, 1)));
}

INSTANTIATE_TEST_SUITE_P(History, NamedPeriods, ::testing::ValuesIn(kPeriodCases));

TEST(NamedPeriods, AllTimeHoldsEveryDay) {
  const Period period = PeriodOf(NamedPeriod::kAllTime, {2026, 1, 3});
  EXPECT_TRUE(Contains(period, {1601, 1, 1}));
  EXPECT_TRUE(Contains(period, {9999, 12, 31}));
}

struct ParseCase {
  const char16_t* pszText;
  std::optional<LocalDate> date;
};

TEST(CommandLineDates, AreReadStrictly) {
  const ParseCase cases[] = {
      {u"2026-01-03", LocalDate{2026, 1, 3}},
      {u"2024-02-29", LocalDate{2024, 2, 29}},
      {u"2023-02-29", std::nullopt},
      {u"2026-13-01", std::nullopt},
      {u"2026-1-3", std::nullopt},
      {u"2026-01-3x", std::nullopt},
      {u"", std::nullopt},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(ParseDate(c.pszText), c.date) << std::u16string_view(c.pszText).size();
  EXPECT_EQ(ParseMonth(u"2026-02"), (LocalDate{2026, 2, 1}));
  EXPECT_EQ(ParseMonth(u"2026-00"), std::nullopt);
  EXPECT_EQ(ParseYear(u"2026"), 2026);
  EXPECT_EQ(ParseYear(u"26"), std::nullopt);
}

}  // namespace
}  // namespace tallix
