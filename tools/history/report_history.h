// The history as the listening report shows it: the plays per month over the
// whole history, and one year in review. Local dates come from the caller:
// the programs convert with Windows' zone rules, the tests with their own.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "tools/history/history_periods.h"
#include "tools/history/history_store.h"
#include "tools/report/html_report.h"

namespace tallix {

using LocalDateOfTicks = std::function<std::optional<LocalDate>(HistoryTicks)>;

// Every month from `first`'s to `last`'s, each with the items played in the
// records that end in it; a record whose end is in no such month counts in none.
std::vector<ReportMonth> MonthsOfRecords(const std::vector<HistoryRecordInfo>& records, LocalDate first,
                                         LocalDate last, const LocalDateOfTicks& dateOf);

// The months from the history's start to today (or to its last record, when
// that is later: a clock set back).
ReportHistory HistoryForReport(CHistoryStore& store, LocalDate today, const LocalDateOfTicks& dateOf);

// The plays of the records that end in `year`.
YearReview ReviewOfYear(CHistoryStore& store, int year, LocalDate today, const LocalDateOfTicks& dateOf);

}  // namespace tallix
