// What the listening report's header says about the counts file it was made
// from, for every program that writes the report.
#pragma once

#include "tools/counts_file/counts_file.h"
#include "tools/report/html_report.h"

namespace tallix {

ReportSource MakeReportSource(const CountsFile& file, const ReportTime& made);

}  // namespace tallix
