// The listening report: one self-contained HTML5 page with, per category, a
// bar chart of the most-played values drawn as inline SVG, the number of
// values and plays, and a table of the first 500 values. It loads nothing
// and holds no script; its size does not grow with the number of values
// beyond the tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "stats/play_database.h"

namespace tallix {

constexpr int kDefaultReportBars = 25;
constexpr int kMaxReportBars = 1000;
constexpr size_t kReportTableRows = 500;

struct ReportTime {
  int nYear, nMonth, nDay, nHour, nMinute;
};

// What the page's header tells about the file the store was loaded from.
struct ReportSource {
  std::u16string strPath;
  uint64_t nFileSize = 0;
  bool bComplete = true;
  std::u16string strDamage;  // for a damaged file: where the damage starts and what a load keeps
  ReportTime made{};
};

// The page, in UTF-8, with `bars` bars a category (1 to 1000).
std::string HtmlReport(const CPlayDatabase& db, const ReportSource& source, int bars);

}  // namespace tallix
