#include "tools/history/history_periods.h"

namespace tallix {

namespace {

bool IsLeapYear(int year) noexcept { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days since 1970-01-01 of a proleptic Gregorian date, and back (the civil
// calendar algorithms by era of 400 years).
long DayNumber(LocalDate date) noexcept {
  const int y = date.nYear - (date.nMonth <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (date.nMonth + (date.nMonth > 2 ? -3 : 9)) + 2) / 5 + date.nDay - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

LocalDate FromDayNumber(long z) noexcept {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

// The digits of text[start, start + count), or -1.
int Digits(std::u16string_view text, size_t start, size_t count) noexcept {
  int value = 0;
  for (size_t i = start; i < start + count; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return -1;
    value = value * 10 + (text[i] - u'0');
  }
  return value;
}

}  // namespace

const char16_t* PeriodName(NamedPeriod period) noexcept {
  switch (period) {
    case NamedPeriod::kAllTime: return u"All Time";
    case NamedPeriod::kThisYear: return u"This Year";
    case NamedPeriod::kLastYear: return u"Last Year";
    case NamedPeriod::kThisMonth: return u"This Month";
    case NamedPeriod::kLastMonth: return u"Last Month";
    case NamedPeriod::kLast30Days: return u"Last 30 Days";
    case NamedPeriod::kLast7Days: return u"Last 7 Days";
    case NamedPeriod::kToday: return u"Today";
  }
  return u"";
}

int DaysInMonth(int year, int month) noexcept {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

LocalDate AddDays(LocalDate date, int days) noexcept { return FromDayNumber(DayNumber(date) + days); }

Period YearPeriod(int year) { return {LocalDate{year, 1, 1}, LocalDate{year, 12, 31}}; }

Period MonthPeriod(int year, int month) {
  return {LocalDate{year, month, 1}, LocalDate{year, month, DaysInMonth(year, month)}};
}

Period PeriodOf(NamedPeriod period, LocalDate today) {
  switch (period) {
    case NamedPeriod::kAllTime: return {};
    case NamedPeriod::kThisYear: return YearPeriod(today.nYear);
    case NamedPeriod::kLastYear: return YearPeriod(today.nYear - 1);
    case NamedPeriod::kThisMonth: return MonthPeriod(today.nYear, today.nMonth);
    case NamedPeriod::kLastMonth:
      return today.nMonth == 1 ? MonthPeriod(today.nYear - 1, 12) : MonthPeriod(today.nYear, today.nMonth - 1);
    // Today and the days before it: 30 days in all, or 7.
    case NamedPeriod::kLast30Days: return {AddDays(today, -29), today};
    case NamedPeriod::kLast7Days: return {AddDays(today, -6), today};
    case NamedPeriod::kToday: return {today, today};
  }
  return {};
}

bool Contains(const Period& period, LocalDate date) noexcept {
  return (!period.from || *period.from <= date) && (!period.to || date <= *period.to);
}

std::optional<int> ParseYear(std::u16string_view text) {
  if (text.size() != 4) return std::nullopt;
  const int year = Digits(text, 0, 4);
  if (year < 1601) return std::nullopt;
  return year;
}

std::optional<LocalDate> ParseMonth(std::u16string_view text) {
  if (text.size() != 7 || text[4] != u'-') return std::nullopt;
  const std::optional<int> year = ParseYear(text.substr(0, 4));
  const int month = Digits(text, 5, 2);
  if (!year || month < 1 || month > 12) return std::nullopt;
  return LocalDate{*year, month, 1};
}

std::optional<LocalDate> ParseDate(std::u16string_view text) {
  if (text.size() != 10 || text[7] != u'-') return std::nullopt;
  const std::optional<LocalDate> month = ParseMonth(text.substr(0, 7));
  const int day = Digits(text, 8, 2);
  if (!month || day < 1 || day > DaysInMonth(month->nYear, month->nMonth)) return std::nullopt;
  return LocalDate{month->nYear, month->nMonth, day};
}

}  // namespace tallix
