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

#include "stats/database_file.h"
#include "stats/database_path.h"
#include "text/wide_text.h"
#include "tools/console/console_output.h"
#include "tools/console/version_line.h"
#include "tools/db/database_check.h"
#include "tools/db/database_export.h"
#include "tools/db/db_options.h"
#include "tools/db/library_import_text.h"
#include "tools/db/report_source.h"
#include "tools/db/whole_file.h"
#include "tools/formats/counts_csv.h"
#include "tools/formats/number_text.h"
#include "tools/library_import/library_import.h"
#include "win32/com_apartment.h"

namespace tallix {
namespace {

constexpr int kExitDone = 0;
constexpr int kExitDamaged = 1;     // export, check: the file is damaged
constexpr int kExitNotWritten = 1;  // import: the database file could not be written
constexpr int kExitUsage = 2;       // and bad input, no file, a file that cannot be read or written
constexpr int kExitRefused = 3;
constexpr int kExitOtherVersion = 4;
constexpr int kExitNoLibrary = 5;  // import-library: the player's library cannot be read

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
    const std::optional<uint64_t> size = FileSize(m_path);
    if (!size) {
      Error(u"there is no database file " + Text(m_fullPath));
      return false;
    }
    m_nFileSize = *size;
    LoadDatabaseFile(m_db, m_path, &m_report);
    if (StateOf(m_report, m_nFileSize) == FileState::kUnreadable) {
      Error(u"the database file " + Text(m_fullPath) + u" cannot be read");
      return false;
    }
    return true;
  }

  // Loads the file for a command that shows what it holds. The exit status
  // when there is nothing to show: no file, or one of another version.
  std::optional<int> LoadContents(std::u16string_view notDone) {
    if (!Load()) return kExitUsage;
    if (StateOf(m_report, m_nFileSize) != FileState::kOtherVersion) return std::nullopt;
    Error(Text(m_fullPath) + u": " + DamageSentence(m_report, m_nFileSize, m_db) + u" " + std::u16string(notDone));
    return kExitOtherVersion;
  }

  int Export() {
    if (const std::optional<int> exit = LoadContents(u"Nothing was exported.")) return *exit;
    const FileState state = StateOf(m_report, m_nFileSize);
    ExportRequest request;
    request.bJson = m_options.bJson;
    request.bToFile = !m_options.strOutput.empty();
    request.category = m_options.category;
    const ExportBytes exported = ExportCounts(m_db, m_fullPath.View(), state == FileState::kComplete, request);
    if (!Deliver(exported.strBytes)) return kExitUsage;
    const size_t replaced = exported.nReplacedValues;
    if (replaced != 0) {
      Error(DecimalText(static_cast<long long>(replaced)) +
            (replaced == 1 ? u" value holds" : u" values hold") +
            u" a lone surrogate, which UTF-8 cannot encode: written with U+FFFD in its place (--json keeps it).");
    }
    if (state == FileState::kDamaged) {
      Error(Text(m_fullPath) + u": " + DamageSentence(m_report, m_nFileSize, m_db) + u" That much was exported.");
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

  int Import() {
    if (PluginObjectLives()) return RefusePluginRunning();
    if (!m_options.bReplace && FileSize(m_path)) {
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
    if (const std::optional<CsvError> error = CsvToCounts(*csv, m_db)) {
      Error(Text(csvPath) + u", line " + DecimalText(static_cast<long long>(error->nLine)) + u": " +
            error->strMessage + u". Nothing was written.");
      return kExitUsage;
    }
    CAtomicFileWriter file;
    if (!SaveDatabaseFile(m_db, m_path, file)) {
      Error(u"could not write " + Text(m_fullPath) + u" (error " + DecimalText(::GetLastError()) +
            u"); the old file is as it was.");
      return kExitNotWritten;
    }
    return kExitDone;
  }

  int ImportLibrary() {
    const std::u16string_view notWritten = m_options.bDryRun ? u" Nothing would be written." : u" Nothing was written.";
    if (PluginObjectLives()) return RefusePluginRunning();
    switch (LoadImportTarget(m_path, m_db)) {
      case ImportTarget::kNoCounts: break;
      case ImportTarget::kHoldsCounts:
        if (m_options.bMerge) break;
        Error(u"the database file " + Text(m_fullPath) +
              u" already holds counts. The library's play counts probably include the plays that Tallix has "
              u"counted since it was installed; give --merge to add them anyway." + std::u16string(notWritten));
        return kExitRefused;
      case ImportTarget::kDamaged:
        Error(u"the database file " + Text(m_fullPath) +
              u" is damaged (tallix-db check tells where); writing it would lose what follows the damage." +
              std::u16string(notWritten));
        return kExitUsage;
      case ImportTarget::kUnreadable:
        Error(u"the database file " + Text(m_fullPath) + u" cannot be read." + std::u16string(notWritten));
        return kExitUsage;
      case ImportTarget::kOtherVersion:
        Error(u"the database file " + Text(m_fullPath) + u" is of another version." + std::u16string(notWritten));
        return kExitOtherVersion;
    }

    LibraryReading reading;
    ReadPlayerLibrary(reading, [this](int64_t nDone, int64_t nTotal) { return ShowProgress(nDone, nTotal); });
    if (m_bProgressShown) m_err.Write(u"\n");
    if (reading.outcome != ReadOutcome::kRead) {
      Error(u"the player's library cannot be read: " + std::u16string(LibraryStepText(reading.failure.step)) +
            u" (error " + HexText(static_cast<unsigned long>(reading.failure.hr)) + u")." +
            std::u16string(notWritten));
      return kExitNoLibrary;
    }
    AddLibraryCounts(m_db, reading.additions);
    m_out.Write(LibraryImportText(reading.summary, m_db));
    if (m_options.bDryRun) {
      m_out.Write(u"\nDry run: " + Text(m_fullPath) + u" was left as it is.\n");
      return kExitDone;
    }
    // Reading a large library takes a while: the player may have started since.
    if (PluginObjectLives()) return RefusePluginRunning();
    if (!SaveImportedCounts(m_db, m_path)) {
      Error(u"could not write " + Text(m_fullPath) + u" (error " + DecimalText(::GetLastError()) +
            u"); the old file is as it was.");
      return kExitNotWritten;
    }
    m_out.Write(u"\nWrote " + Text(m_fullPath) + u"\n");
    return kExitDone;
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
    m_out.Write(CheckText(m_fullPath.View(), m_nFileSize, m_report, m_db));
    switch (StateOf(m_report, m_nFileSize)) {
      case FileState::kComplete: return kExitDone;
      case FileState::kDamaged: return kExitDamaged;
      case FileState::kOtherVersion: return kExitOtherVersion;
      case FileState::kUnreadable: break;
    }
    return kExitUsage;
  }

  int Report() {
    if (const std::optional<int> exit = LoadContents(u"No report was written.")) return *exit;
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const ReportSource source = MakeReportSource(m_fullPath.View(), m_nFileSize, m_report, m_db,
                                                 {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute});

    const CSharedString page(m_options.strOutput.empty() ? u"tallix-report.html" : m_options.strOutput);
    const CSharedString fullPage = FullPath(page);
    if (!WriteWholeFile(page, HtmlReport(m_db, source, m_options.nBars))) {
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
  uint64_t m_nFileSize = 0;
  CPlayDatabase m_db;
  DatabaseReadReport m_report;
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
