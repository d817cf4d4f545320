// The history beside a counts file read for the listening report, in local
// time; the report's source itself is tools/counts_file/report_source.h.
#pragma once

#include <string>
#include <string_view>

#include "tools/report/html_report.h"

namespace tallix {

// The year in review of the History.db beside `countsPath`. Throws
// CHistoryMissing when there is none, CHistoryError when it cannot be read.
YearReview ReadYearReview(std::u16string_view countsPath, int year, const ReportTime& made);

// What a program says when there is no history at `historyPath`: how to start one.
std::u16string NoHistorySentence(std::u16string_view historyPath);

}  // namespace tallix
