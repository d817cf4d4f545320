#include "tools/db/history_command.h"

#include <windows.h>

#include "stats/database_path.h"
#include "tools/console/console_output.h"
#include "tools/counts_file/whole_file.h"
#include "tools/db/command_output.h"
#include "tools/db/db_exit_codes.h"
#include "tools/db/history_command_options.h"
#include "tools/formats/utf8.h"
#include "tools/history/history_path.h"
#include "tools/history/history_store.h"
#include "tools/history/history_text.h"
#include "tools/history/local_time.h"
#include "tools/history/period_sums.h"
#include "tools/history/report_from_history.h"

namespace tallix {

namespace {

class CHistoryCommand {
 public:
  explicit CHistoryCommand(HistoryCommandOptions options)
      : m_options(std::move(options)), m_out(STD_OUTPUT_HANDLE), m_err(STD_ERROR_HANDLE) {}

  int Run() {
    if (!m_options.strError.empty()) {
      m_err.Write(u"tallix-db: " + m_options.strError + u"\n" + kHistoryUsage);
      return kExitUsage;
    }
    if (m_options.bHelp) {
      m_out.Write(kHistoryUsage);
      return kExitDone;
    }
    const CSharedString path =
        m_options.strDatabase.empty() ? GetDatabasePath() : CSharedString(m_options.strDatabase);
    if (path.IsEmpty()) {
      Error(u"the application-data folder cannot be found; name the database file.");
      return kExitUsage;
    }
    const std::u16string historyPath = HistoryPathFor(FullPath(path).View());
    try {
      CHistoryStore store(historyPath, false);
      return Write(store);
    } catch (const CHistoryMissing&) {
      Error(NoHistorySentence(historyPath));
    } catch (const CHistoryError& error) {
      // SQLite's messages are UTF-8.
      std::u16string what;
      size_t nBadOffset = 0;
      AppendUtf16FromUtf8(what, error.what(), nBadOffset);
      Error(u"the history " + historyPath + u" cannot be read: " + what);
    }
    return kExitUsage;
  }

 private:
  void Error(const std::u16string& message) const { m_err.Write(u"tallix-db: " + message + u"\n"); }

  int Write(CHistoryStore& store) {
    // The start, the records and their plays of one moment of the history.
    CHistoryReading reading(store);
    const std::optional<HistoryStart> start = store.GetStart();
    const std::u16string since = start ? LocalTimeText(start->nStarted).substr(0, 10) : std::u16string();
    std::vector<HistoryRecordInfo> inPeriod;
    for (const HistoryRecordInfo& record : store.Records()) {
      const std::optional<LocalDate> end = LocalDateOf(record.nTo);
      if (end && Contains(m_options.period, *end)) inPeriod.push_back(record);
    }
    std::string text;
    if (m_options.bSessions) {
      std::vector<SessionRow> rows;
      for (const HistoryRecordInfo& record : inPeriod) {
        rows.push_back({LocalTimeText(record.nFrom), LocalTimeText(record.nTo), record.nItems});
      }
      text = SessionsCsv(rows);
    } else {
      std::vector<int64_t> ids;
      for (const HistoryRecordInfo& record : inPeriod) ids.push_back(record.nId);
      std::vector<SummedPlays> rows = store.SumPlays(ids, m_options.category);
      SortPlays(rows);
      text = m_options.bJson ? PlaysJson(rows, since) : PlaysCsv(rows);
    }
    if (!since.empty() && !m_options.bJson) m_err.Write(u"History since " + since + u"\n");
    return Deliver(text) ? kExitDone : kExitUsage;
  }

  bool Deliver(const std::string& bytes) { return DeliverOutput(m_options.strOutput, bytes, m_out, m_err); }

  HistoryCommandOptions m_options;
  ConsoleOutput m_out;
  ConsoleOutput m_err;
};

}  // namespace

int RunHistoryCommand(const std::vector<std::u16string>& args) {
  return CHistoryCommand(ParseHistoryCommand(args)).Run();
}

}  // namespace tallix
