#include "tools/history/report_history.h"

#include <algorithm>
#include <cstdio>

namespace tallix {

namespace {

int MonthIndex(LocalDate date) noexcept { return date.nYear * 12 + date.nMonth - 1; }

std::u16string DateText(LocalDate date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.nYear, date.nMonth, date.nDay);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

// The local day the history began: its start, or today for a history without one yet.
LocalDate StartDay(CHistoryStore& store, LocalDate today, const LocalDateOfTicks& dateOf) {
  const std::optional<HistoryStart> start = store.GetStart();
  if (!start) return today;
  return dateOf(start->nStarted).value_or(today);
}

}  // namespace

std::vector<ReportMonth> MonthsOfRecords(const std::vector<HistoryRecordInfo>& records, LocalDate first,
                                         LocalDate last, const LocalDateOfTicks& dateOf) {
  const int firstIndex = MonthIndex(first);
  const int count = std::max(0, MonthIndex(last) - firstIndex + 1);
  std::vector<ReportMonth> months;
  for (int i = 0; i < count; ++i) months.push_back({(firstIndex + i) / 12, (firstIndex + i) % 12 + 1, 0});
  for (const HistoryRecordInfo& record : records) {
    const std::optional<LocalDate> end = dateOf(record.nTo);
    if (!end) continue;
    const int index = MonthIndex(*end) - firstIndex;
    if (index >= 0 && index < count) months[static_cast<size_t>(index)].nItems += record.nItems;
  }
  return months;
}

ReportHistory HistoryForReport(CHistoryStore& store, LocalDate today, const LocalDateOfTicks& dateOf) {
  const LocalDate since = StartDay(store, today, dateOf);
  const std::vector<HistoryRecordInfo> records = store.Records();
  LocalDate last = std::max(since, today);
  for (const HistoryRecordInfo& record : records) {
    if (const std::optional<LocalDate> end = dateOf(record.nTo)) last = std::max(last, *end);
  }
  return {DateText(since), MonthsOfRecords(records, since, last, dateOf)};
}

YearReview ReviewOfYear(CHistoryStore& store, int year, LocalDate today, const LocalDateOfTicks& dateOf) {
  CHistoryReading reading(store);
  YearReview review;
  review.nYear = year;
  review.strSince = DateText(StartDay(store, today, dateOf));
  review.bYearOver = today.nYear > year;
  const Period period = YearPeriod(year);
  std::vector<HistoryRecordInfo> inYear;
  std::vector<int64_t> ids;
  for (const HistoryRecordInfo& record : store.Records()) {
    const std::optional<LocalDate> end = dateOf(record.nTo);
    if (!end || !Contains(period, *end)) continue;
    inYear.push_back(record);
    ids.push_back(record.nId);
    review.nItems += record.nItems;
  }
  const std::vector<ReportMonth> months = MonthsOfRecords(inYear, *period.from, *period.to, dateOf);
  std::copy(months.begin(), months.end(), review.months.begin());
  std::vector<SummedPlays> rows = store.SumPlays(ids, std::nullopt);
  SortPlays(rows);
  for (const SummedPlays& row : rows) {
    // A History.db is a file anyone may edit.
    if (row.nCategory < 0 || row.nCategory >= kCategoryCount) continue;
    ReviewCategory& category = review.categories[static_cast<size_t>(row.nCategory)];
    if (category.top.size() < kYearReviewTop) category.top.push_back({std::u16string(row.strValue.View()), row.nPlays});
    ++category.nValues;
    category.nPlays += row.nPlays;
  }
  return review;
}

}  // namespace tallix
