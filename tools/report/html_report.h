// The listening report: one self-contained HTML5 page with, per category, a
// bar chart of the most-played values drawn as inline SVG, the number of
// values and plays, and a table of the first 500 values; with a history, a
// chart of the plays per month before them. It loads nothing and holds no
// script; its size does not grow with the number of values beyond the
// tables. The year in review is such a page of one year of the history.
#pragma once

#include <cstddef>
#include <cstdint>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "stats/categories.h"

#include "stats/play_database.h"

namespace tallix {

constexpr int kDefaultReportBars = 25;
constexpr int kMaxReportBars = 1000;
constexpr size_t kReportTableRows = 500;

struct ReportTime {
  int nYear, nMonth, nDay, nHour, nMinute;
};

// The items played (one per title) in the history's records that end in a
// month, local time.
struct ReportMonth {
  int nYear = 0;
  int nMonth = 0;  // 1 to 12
  int64_t nItems = 0;
};

// The history beside the counts file, as the report charts it.
struct ReportHistory {
  std::u16string strSince;          // the local day it began, YYYY-MM-DD
  std::vector<ReportMonth> months;  // every month from its start to now, oldest first
};

// What the page's header tells about the file the store was loaded from,
// and the history beside it.
struct ReportSource {
  std::u16string strPath;
  uint64_t nFileSize = 0;
  bool bComplete = true;
  std::u16string strDamage;  // for a damaged file: where the damage starts and what a load keeps
  ReportTime made{};
  std::optional<ReportHistory> history;  // none: no history is kept
  std::u16string strHistoryError;        // a history is there but cannot be read: why
};

constexpr size_t kYearReviewTop = 10;

// One value of a year's top ten, with the plays it gained in the year.
struct ReviewValue {
  std::u16string strValue;
  int64_t nPlays = 0;
};

struct ReviewCategory {
  std::vector<ReviewValue> top;  // the most played first, at most kYearReviewTop
  int64_t nValues = 0;           // the values played in the year
  int64_t nPlays = 0;
};

// One year of the history.
struct YearReview {
  int nYear = 0;
  std::u16string strSince;     // the local day the history began, YYYY-MM-DD
  bool bYearOver = false;      // the year had ended when the page was made
  int64_t nItems = 0;          // items played in the year (one per title)
  std::array<ReviewCategory, kCategoryCount> categories;
  std::array<ReportMonth, 12> months;
};

// The page, in UTF-8, with `bars` bars a category (1 to 1000).
std::string HtmlReport(const CPlayDatabase& db, const ReportSource& source, int bars);

// The year in review, in UTF-8: the year's totals, plays per month and the
// top ten of every category. `source` gives the header.
std::string HtmlYearReview(const YearReview& review, const ReportSource& source);

}  // namespace tallix
