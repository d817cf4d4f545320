// The periods of the history: which records' ends a period takes in. Dates
// are local and a period holds both its first and its last day. A pure
// function of the day it is now, so that tests give any 'now'.
#pragma once

#include <optional>
#include <string_view>

namespace tallix {

struct LocalDate {
  int nYear = 0;
  int nMonth = 0;  // 1 to 12
  int nDay = 0;    // 1 to the month's last day
  friend auto operator<=>(const LocalDate&, const LocalDate&) = default;
};

// From the first day to the last, both inclusive; no bound is open.
struct Period {
  std::optional<LocalDate> from;
  std::optional<LocalDate> to;
};

enum class NamedPeriod { kAllTime, kThisYear, kLastYear, kThisMonth, kLastMonth, kLast30Days, kLast7Days, kToday };

// "All Time", "This Year"... as a user sees them.
const char16_t* PeriodName(NamedPeriod period) noexcept;

Period PeriodOf(NamedPeriod period, LocalDate today);
Period YearPeriod(int year);
Period MonthPeriod(int year, int month);

bool Contains(const Period& period, LocalDate date) noexcept;

// The date a number of days before or after `date`.
LocalDate AddDays(LocalDate date, int days) noexcept;
int DaysInMonth(int year, int month) noexcept;

// YYYY-MM-DD, YYYY and YYYY-MM as the command line gives them; nothing when
// the text is not such a date (or no such day).
std::optional<LocalDate> ParseDate(std::u16string_view text);
std::optional<int> ParseYear(std::u16string_view text);
std::optional<LocalDate> ParseMonth(std::u16string_view text);  // its first day

}  // namespace tallix
