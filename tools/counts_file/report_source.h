// What the listening report's header says about the counts file it was made
// from, and the history beside it, for every program that writes the report.
#pragma once

#include "tools/counts_file/counts_file.h"
#include "tools/report/html_report.h"

namespace tallix {

// The file alone (platform-neutral).
ReportSource FileReportSource(const CountsFile& file, const ReportTime& made);

// The file and, when a History.db lies beside it, its plays per month (made
// with the history, in tools/history/report_from_history.cpp).
ReportSource MakeReportSource(const CountsFile& file, const ReportTime& made);

}  // namespace tallix
