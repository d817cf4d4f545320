#include "tools/history/report_from_history.h"

#include "tools/counts_file/report_source.h"
#include "tools/formats/utf8.h"
#include "tools/history/history_path.h"
#include "tools/history/history_store.h"
#include "tools/history/local_time.h"
#include "tools/history/report_history.h"

namespace tallix {

namespace {

LocalDate DayOf(const ReportTime& made) noexcept { return {made.nYear, made.nMonth, made.nDay}; }

}  // namespace

ReportSource MakeReportSource(const CountsFile& file, const ReportTime& made) {
  ReportSource source = FileReportSource(file, made);
  try {
    CHistoryStore store(HistoryPathFor(file.strPath), false);
    source.history = HistoryForReport(store, DayOf(made), LocalDateOf);
  } catch (const CHistoryMissing&) {
    // No history is kept: the page says nothing of one.
  } catch (const CHistoryError& error) {
    // SQLite's messages are UTF-8.
    size_t nBadOffset = 0;
    AppendUtf16FromUtf8(source.strHistoryError, error.what(), nBadOffset);
  }
  return source;
}

YearReview ReadYearReview(std::u16string_view countsPath, int year, const ReportTime& made) {
  CHistoryStore store(HistoryPathFor(countsPath), false);
  return ReviewOfYear(store, year, DayOf(made), LocalDateOf);
}

std::u16string NoHistorySentence(std::u16string_view historyPath) {
  return u"there is no history " + std::u16string(historyPath) +
         u". tallix-history --watch keeps one from now on (tallix-history --once starts one).";
}

}  // namespace tallix
