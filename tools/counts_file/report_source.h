// What the listening report's header says about the file it was made from,
// for every program that writes the report.
#pragma once

#include <cstdint>
#include <string_view>

#include "stats/database_codec.h"
#include "stats/play_database.h"
#include "tools/report/html_report.h"

namespace tallix {

ReportSource MakeReportSource(std::u16string_view fullPath, uint64_t fileSize, const DatabaseReadReport& report,
                              const CPlayDatabase& db, const ReportTime& made);

}  // namespace tallix
