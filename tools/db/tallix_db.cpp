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
#include "tools/block/plugin_presence.h"
#include "tools/console/console_output.h"
#include "tools/console/version_line.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/counts_file/counts_file_writing.h"
#include "tools/counts_file/database_check.h"
#include "tools/counts_file/database_export.h"
#include "tools/counts_file/report_source.h"
#include "tools/counts_file/whole_file.h"
#include "tools/db/curation_commands.h"
#include "tools/db/db_exit_codes.h"
#include "tools/db/db_options.h"
#include "tools/db/library_import_text.h"
#include "tools/formats/counts_csv.h"
#include "tools/formats/number_text.h"
#include "tools/library_import/library_import.h"
#include "win32/com_apartment.h"

namespace tallix {
namespace {

// Progress lines on a console: no more than this many milliseconds apart.
constexpr DWORD kProgressIntervalMs = 250;

class DbTool {
 public:
  explicit DbTool(const DbOptions& options) : m_options(options), m_out(STD_OUTPUT_HANDLE), m_err(STD_ERROR_HANDLE) {}

  int Run() {
    if (!ResolveDatabasePath()) return kExitUsage;
    switch (m_options.command) {
      case DbCommand::kExport: return Export();
      case DbCommand::kImport: return Import();
      case DbCommand::kImportLibrary: return ImportLibrary();
      case DbCommand::kCheck: return Check();
      case DbCommand::kReport: return Report();
      case DbCommand::kMerge:
      case DbCommand::kRename:
      case DbCommand::kRemove:
      case DbCommand::kBackups:
      case DbCommand::kRestore: return RunCurationCommand(m_options, m_path, m_out, m_err);
      case DbCommand::kNone: break;
    }
    return kExitUsage;
  }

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

  // Standard output, or the --output file, replaced whole.
  bool Deliver(const std::string& bytes) {
    if (m_options.strOutput.empty()) {
      m_out.WriteUtf8(bytes);
      return true;
    }
    const CSharedString output(m_options.strOutput);
    if (WriteWholeFile(output, bytes)) return true;
    Error(u"could not write " + Text(FullPath(output)) + u" (error " + DecimalText(::GetLastError()) + u")");
    return false;
  }

  // The plug-in saves its counts when the player lets it go: it would
  // overwrite what an import writes while it runs.
  int RefusePluginRunning() const {
    Error(u"the Tallix plug-in is running (the player has it loaded): it would overwrite the database file "
          u"when the player closes. Close the player, then import again. Nothing was written.");
    return kExitRefused;
  }

  // The file changed between its load and its replace: the player (or
  // another program) saved meanwhile, and its counts stay.
  int RefuseFileChanged(std::u16string_view whileWhat) const {
    Error(u"the counts file changed while " + std::u16string(whileWhat) +
          u" was read: nothing written; run the import again");
    return kExitRefused;
  }

  // The exit status of a replace that did not happen, with its message.
  int NotReplaced(const CountsWriteResult& written, std::u16string_view whileWhat) const {
    switch (written.outcome) {
      case CountsWriteOutcome::kPluginAlive: return RefusePluginRunning();
      case CountsWriteOutcome::kFileChanged: return RefuseFileChanged(whileWhat);
      case CountsWriteOutcome::kDone:
      case CountsWriteOutcome::kNotWritten: break;
    }
    return NotWritten(written.dwError);
  }

  int NotWritten(DWORD dwError) const {
    Error(u"could not write " + Text(m_fullPath) + u" (error " + DecimalText(dwError) + u"); the old file is as it was.");
    return kExitNotWritten;
  }

  int Import() {
    if (PluginObjectLives()) return RefusePluginRunning();
    m_file = ReadCountsFile(m_path);
    if (!m_options.bReplace && m_file.state != CountsFileState::kMissing) {
      Error(u"the database file " + Text(m_fullPath) +
            u" exists; give --replace to replace it with the imported counts. Nothing was written.");
      return kExitRefused;
    }
    const CSharedString csvPath(m_options.strCsv);
    const std::optional<std::string> csv = ReadWholeFile(csvPath);
    if (!csv) {
      Error(u"cannot read " + Text(FullPath(csvPath)));
      return kExitUsage;
    }
    CPlayDatabase imported;
    if (const std::optional<CsvError> error = CsvToCounts(*csv, imported)) {
      Error(Text(csvPath) + u", line " + DecimalText(static_cast<long long>(error->nLine)) + u": " +
            error->strMessage + u". Nothing was written.");
      return kExitUsage;
    }
    const CountsWriteResult written = ReplaceCountsFile(m_file, imported);
    if (written.outcome != CountsWriteOutcome::kDone) return NotReplaced(written, u"the CSV file");
    return kExitDone;
  }

  int ImportLibrary() {
    const std::u16string notWritten = m_options.bDryRun ? u" Nothing would be written." : u" Nothing was written.";
    LibraryImportRequest request;
    request.bMerge = m_options.bMerge;
    request.bDryRun = m_options.bDryRun;
    LibraryImportHooks hooks;
    hooks.progress = [this](int64_t nDone, int64_t nTotal) { return ShowProgress(nDone, nTotal); };
    const LibraryImportResult result = RunLibraryImport(m_path, request, hooks);
    if (m_bProgressShown) m_err.Write(u"\n");
    if (result.bLibraryRead) m_out.Write(LibraryImportText(result.reading.summary, result.file.db));
    switch (result.outcome) {
      case LibraryImportOutcome::kDone: m_out.Write(u"\nWrote " + Text(m_fullPath) + u"\n"); return kExitDone;
      case LibraryImportOutcome::kDryRun:
        m_out.Write(u"\nDry run: " + Text(m_fullPath) + u" was left as it is.\n");
        return kExitDone;
      case LibraryImportOutcome::kPluginRunning: return RefusePluginRunning();
      case LibraryImportOutcome::kHoldsCounts:
        Error(u"the database file " + Text(m_fullPath) +
              u" already holds counts. The library's play counts probably include the plays that Tallix has "
              u"counted since it was installed; give --merge to add them anyway." + notWritten);
        return kExitRefused;
      case LibraryImportOutcome::kDamaged:
        Error(u"the database file " + Text(m_fullPath) +
              u" is damaged (tallix-db check tells where); writing it would lose what follows the damage." +
              notWritten);
        return kExitUsage;
      case LibraryImportOutcome::kUnreadable:
        Error(u"the database file " + Text(m_fullPath) + u" cannot be read." + notWritten);
        return kExitUsage;
      case LibraryImportOutcome::kOtherVersion:
        Error(u"the database file " + Text(m_fullPath) + u" is of another version." + notWritten);
        return kExitOtherVersion;
      case LibraryImportOutcome::kLibraryFailed:
      case LibraryImportOutcome::kCancelled:  // no hook here cancels
        Error(u"the player's library cannot be read: " +
              std::u16string(LibraryStepText(result.reading.failure.step)) + u" (error " +
              HexText(static_cast<unsigned long>(result.reading.failure.hr)) + u")." + notWritten);
        return kExitNoLibrary;
      case LibraryImportOutcome::kDeclined: break;  // no hook here declines
      case LibraryImportOutcome::kFileChanged: return RefuseFileChanged(u"the library");
      case LibraryImportOutcome::kNotWritten: return NotWritten(result.dwError);
    }
    return kExitUsage;
  }

  // Items read of the list, on standard error and only on a console.
  bool ShowProgress(int64_t nDone, int64_t nTotal) {
    if (!m_err.IsConsole()) return true;
    const DWORD dwNow = ::GetTickCount();
    if (m_bProgressShown && nDone != nTotal && dwNow - m_dwLastProgress < kProgressIntervalMs) return true;
    m_dwLastProgress = dwNow;
    m_bProgressShown = true;
    m_err.Write(u"\rReading the player's library: " + DecimalText(nDone) + u" of " + DecimalText(nTotal) +
                u" items");
    return true;
  }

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
    const ReportSource source = MakeReportSource(m_file, {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute});

    const CSharedString page(m_options.strOutput.empty() ? u"tallix-report.html" : m_options.strOutput);
    const CSharedString fullPage = FullPath(page);
    if (!WriteWholeFile(page, HtmlReport(m_file.db, source, m_options.nBars))) {
      Error(u"could not write " + Text(fullPage) + u" (error " + DecimalText(::GetLastError()) + u")");
      return kExitUsage;
    }
    m_out.Write(u"tallix-db: wrote " + Text(fullPage) + u"\n");
    if (!source.bComplete) Error(Text(m_fullPath) + u": " + source.strDamage + u" The report shows that much.");
    if (m_options.bOpen && !OpenInBrowser(fullPage)) return kExitUsage;
    return source.bComplete ? kExitDone : kExitDamaged;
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
  bool m_bProgressShown = false;
  DWORD m_dwLastProgress = 0;
};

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
}  // namespace tallix

int wmain(int argc, wchar_t** argv) {
  // Nothing may escape to the console as a crash: out of memory with a huge
  // file ends the program with a message.
  try {
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    return tallix::Main(args);
  } catch (const std::bad_alloc&) {
    tallix::ConsoleOutput(STD_ERROR_HANDLE).Write(u"tallix-db: out of memory. Nothing was written.\n");
  } catch (...) {
    tallix::ConsoleOutput(STD_ERROR_HANDLE).Write(u"tallix-db: an unexpected failure. Nothing was written.\n");
  }
  return tallix::kExitUsage;
}
