// tallix-db: the database file's counts out (export) and in (import), a
// check of the file, a listening report and the import of the player's own
// play counts, through the plug-in's own loading and saving code.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/database_path.h"
#include "text/wide_text.h"
#include "tools/console/console_output.h"
#include "tools/console/version_line.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/counts_file/database_check.h"
#include "tools/counts_file/database_export.h"
#include "tools/counts_file/report_source.h"
#include "tools/counts_file/counts_file_writing.h"
#include "tools/counts_file/whole_file.h"
#include "tools/db/change_commands.h"
#include "tools/db/command_output.h"
#include "tools/db/db_exit_codes.h"
#include "tools/db/db_options.h"
#include "tools/db/history_command.h"
#include "tools/formats/number_text.h"
#include "tools/formats/utf8.h"
#include "tools/history/history_path.h"
#include "tools/history/history_store.h"
#include "tools/history/report_from_history.h"
#include "win32/com_apartment.h"

namespace tallix {
namespace {

class DbTool {
 public:
  explicit DbTool(const DbOptions& options) : m_options(options), m_out(STD_OUTPUT_HANDLE), m_err(STD_ERROR_HANDLE) {}

  int Run();

 private:
  void Error(const std::u16string& message) const { m_err.Write(u"tallix-db: " + message + u"\n"); }

  static std::u16string Text(const CSharedString& text) { return std::u16string(text.View()); }

  bool ResolveDatabasePath() {
    m_path = m_options.strDatabase.empty() ? GetDatabasePath() : CSharedString(m_options.strDatabase);
    if (m_path.IsEmpty()) {
      Error(u"the application-data folder cannot be found; name the database file.");
      return false;
    }
    m_fullPath = FullPath(m_path);
    return true;
  }

  // Loads the file as the plug-in does. False (with the message given) when
  // there is nothing to load from: no file, or one that cannot be read.
  bool Load() {
    m_file = ReadCountsFile(m_path);
    switch (m_file.state) {
      case CountsFileState::kMissing: Error(u"there is no database file " + Text(m_fullPath)); return false;
      case CountsFileState::kUnreadable:
        Error(u"the database file " + Text(m_fullPath) + u" cannot be read");
        return false;
      case CountsFileState::kNothingCounted:
      case CountsFileState::kComplete:
      case CountsFileState::kDamaged:
      case CountsFileState::kOtherVersion: break;
    }
    return true;
  }

  // Loads the file for a command that shows what it holds. The exit status
  // when there is nothing to show: no file, or one of another version.
  std::optional<int> LoadContents(std::u16string_view notDone) {
    if (!Load()) return kExitUsage;
    if (m_file.state != CountsFileState::kOtherVersion) return std::nullopt;
    Error(Text(m_fullPath) + u": " + DamageSentence(m_file) + u" " + std::u16string(notDone));
    return kExitOtherVersion;
  }

  int Export() {
    if (const std::optional<int> exit = LoadContents(u"Nothing was exported.")) return *exit;
    ExportRequest request;
    request.bJson = m_options.bJson;
    request.bToFile = !m_options.strOutput.empty();
    request.category = m_options.category;
    const ExportBytes exported = ExportCounts(m_file, request);
    if (!Deliver(exported.strBytes)) return kExitUsage;
    const size_t replaced = exported.nReplacedValues;
    if (replaced != 0) {
      Error(DecimalText(static_cast<long long>(replaced)) +
            (replaced == 1 ? u" value holds" : u" values hold") +
            u" a lone surrogate, which UTF-8 cannot encode: written with U+FFFD in its place (--json keeps it).");
    }
    if (m_file.state == CountsFileState::kDamaged) {
      Error(Text(m_fullPath) + u": " + DamageSentence(m_file) + u" That much was exported.");
      return kExitDamaged;
    }
    return kExitDone;
  }

  bool Deliver(const std::string& bytes) { return DeliverOutput(m_options.strOutput, bytes, m_out, m_err); }

  // Every command that changes the file runs the one change workflow.
  int Change() { return RunChangeCommand(m_options, m_path, m_out, m_err); }

  int Backups() { return ListBackupsCommand(m_path, m_out); }

  // It reads its own command line, and its database (history_command.h).
  int History() { return RunHistoryCommand(m_options.ownArgs); }

  int Check() {
    if (!Load()) return kExitUsage;
    m_out.Write(CheckText(m_file));
    switch (m_file.state) {
      case CountsFileState::kComplete:
      case CountsFileState::kNothingCounted: return kExitDone;
      case CountsFileState::kDamaged: return kExitDamaged;
      case CountsFileState::kOtherVersion: return kExitOtherVersion;
      case CountsFileState::kMissing:
      case CountsFileState::kUnreadable: break;
    }
    return kExitUsage;
  }

  int Report() {
    if (const std::optional<int> exit = LoadContents(u"No report was written.")) return *exit;
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const ReportTime made{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
    // The year in review comes from the history alone: the counts' state is not its concern.
    const ReportSource source = m_options.year ? FileReportSource(m_file, made) : MakeReportSource(m_file, made);
    const bool bDamaged = !m_options.year && !source.bComplete;
    std::string html;
    std::u16string defaultPage = u"tallix-report.html";
    if (m_options.year) {
      const std::optional<YearReview> review = ReadReview(*m_options.year, made);
      if (!review) return kExitUsage;
      html = HtmlYearReview(*review, source);
      defaultPage = u"tallix-report-" + DecimalText(*m_options.year) + u".html";
    } else {
      html = HtmlReport(m_file.db, source, m_options.nBars);
    }

    const CSharedString page(m_options.strOutput.empty() ? defaultPage : m_options.strOutput);
    const CSharedString fullPage = FullPath(page);
    if (!WriteWholeFile(page, html)) {
      const DWORD dwError = ::GetLastError();
      Error(u"could not write " + Text(fullPage) + u" (error " + DecimalText(dwError) + u")");
      return kExitUsage;
    }
    m_out.Write(u"tallix-db: wrote " + Text(fullPage) + u"\n");
    if (bDamaged) Error(Text(m_fullPath) + u": " + source.strDamage + u" The report shows that much.");
    if (!source.strHistoryError.empty()) Error(u"the history cannot be read: " + source.strHistoryError);
    if (m_options.bOpen && !OpenInBrowser(fullPage)) return kExitUsage;
    return bDamaged ? kExitDamaged : kExitDone;
  }

  // The year in review from the history beside the file; nothing (with the
  // message given) when there is no history or it cannot be read.
  std::optional<YearReview> ReadReview(int year, const ReportTime& made) const {
    const std::u16string historyPath = HistoryPathFor(Text(m_fullPath));
    try {
      return ReadYearReview(Text(m_fullPath), year, made);
    } catch (const CHistoryMissing&) {
      Error(NoHistorySentence(historyPath) + u" No report was written.");
    } catch (const CHistoryError& error) {
      std::u16string what;
      size_t nBadOffset = 0;
      AppendUtf16FromUtf8(what, error.what(), nBadOffset);
      Error(u"the history " + historyPath + u" cannot be read: " + what + u" No report was written.");
    }
    return std::nullopt;
  }

  // The shell may hand the file to its handler through COM.
  bool OpenInBrowser(const CSharedString& page) const {
    const ComApartment apartment;
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", AsWide(page), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return true;
    Error(u"could not open " + Text(page) + u" in the web browser (error " + DecimalText(result) + u")");
    return false;
  }

  const DbOptions& m_options;
  ConsoleOutput m_out;
  ConsoleOutput m_err;
  CSharedString m_path;
  CSharedString m_fullPath;
  CountsFile m_file;

  // One handler for each command of the table in db_options.cpp.
  struct HandlerRow {
    DbCommand command;
    int (DbTool::*handler)();
  };
  static const HandlerRow kHandlers[];
};

const DbTool::HandlerRow DbTool::kHandlers[] = {
    {DbCommand::kExport, &DbTool::Export},         {DbCommand::kImport, &DbTool::Change},
    {DbCommand::kImportLibrary, &DbTool::Change},  {DbCommand::kCheck, &DbTool::Check},
    {DbCommand::kReport, &DbTool::Report},         {DbCommand::kMerge, &DbTool::Change},
    {DbCommand::kRename, &DbTool::Change},         {DbCommand::kRemove, &DbTool::Change},
    {DbCommand::kBackups, &DbTool::Backups},       {DbCommand::kRestore, &DbTool::Change},
    {DbCommand::kHistory, &DbTool::History},
};

int DbTool::Run() {
  if (!ReadsItsOwnCommandLine(m_options.command) && !ResolveDatabasePath()) return kExitUsage;
  for (const HandlerRow& row : kHandlers) {
    if (row.command == m_options.command) return (this->*row.handler)();
  }
  return kExitUsage;
}

int Main(const std::vector<std::u16string>& args) {
  const DbOptions options = ParseDbOptions(args);
  if (!options.strError.empty()) {
    ConsoleOutput(STD_ERROR_HANDLE).Write(u"tallix-db: " + options.strError + u"\n" + DbUsage(options.command));
    return kExitUsage;
  }
  if (options.bHelp) {
    ConsoleOutput(STD_OUTPUT_HANDLE).Write(DbUsage(options.command));
    return kExitDone;
  }
  if (options.bVersion) {
    ConsoleOutput(STD_OUTPUT_HANDLE).Write(VersionLine(u"tallix-db"));
    return kExitDone;
  }
  return DbTool(options).Run();
}

}  // namespace

// The end of the last resort's message: a failure after a write must not say
// that nothing was written.
std::u16string WhatWasWritten() {
  return CountsFileReplaced() ? u" The database file had been written; tallix-db check tells what it holds.\n"
                              : u" Nothing was written.\n";
}

}  // namespace tallix

int wmain(int argc, wchar_t** argv) {
  // Nothing may escape to the console as a crash: out of memory with a huge
  // file ends the program with a message.
  try {
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    return tallix::Main(args);
  } catch (const std::bad_alloc&) {
    tallix::ConsoleOutput(STD_ERROR_HANDLE).Write(u"tallix-db: out of memory." + tallix::WhatWasWritten());
  } catch (...) {
    tallix::ConsoleOutput(STD_ERROR_HANDLE).Write(u"tallix-db: an unexpected failure." + tallix::WhatWasWritten());
  }
  return tallix::kExitUsage;
}
