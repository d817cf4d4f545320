#include "tools/db/change_commands.h"

#include <optional>
#include <string>
#include <vector>

#include "tools/backups/backup_folder.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/counts_file/whole_file.h"
#include "tools/curation/change_words.h"
#include "tools/curation/counts_change.h"
#include "tools/curation/curation_text.h"
#include "tools/db/db_exit_codes.h"
#include "tools/db/library_import_text.h"
#include "tools/formats/number_text.h"

namespace tallix {

namespace {

// Progress lines on a console: no more than this many milliseconds apart.
constexpr DWORD kProgressIntervalMs = 250;

// A number of the backups' list: digits only, from 1.
std::optional<size_t> ListNumber(std::u16string_view text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  size_t number = 0;
  for (char16_t unit : text) {
    if (unit < u'0' || unit > u'9') return std::nullopt;
    number = number * 10 + static_cast<size_t>(unit - u'0');
  }
  if (number == 0) return std::nullopt;
  return number;
}

int ExitOfRefusal(ChangeRefusal refusal) {
  switch (refusal) {
    case ChangeRefusal::kNone: return kExitDone;
    case ChangeRefusal::kPluginRunning:
    case ChangeRefusal::kFileExists:
    case ChangeRefusal::kHoldsCounts: return kExitRefused;
    case ChangeRefusal::kNoFile:
    case ChangeRefusal::kNoCounts:
    case ChangeRefusal::kDamaged:
    case ChangeRefusal::kUnreadable: return kExitUsage;
    case ChangeRefusal::kOtherVersion: return kExitOtherVersion;
  }
  return kExitUsage;
}

// The exit status of every change command for its outcome.
int ExitOf(const ChangeResult& result) {
  switch (result.outcome) {
    case ChangeOutcome::kDone:
    case ChangeOutcome::kDryRun:
    case ChangeOutcome::kDeclined: return kExitDone;
    case ChangeOutcome::kDonePlayerStarted: return kExitPlayerStarted;
    case ChangeOutcome::kRefused: return ExitOfRefusal(result.refusal);
    case ChangeOutcome::kSameFile:
    case ChangeOutcome::kSourceUnusable:
    case ChangeOutcome::kSourceInvalid:
    case ChangeOutcome::kEditRefused: return kExitUsage;
    case ChangeOutcome::kSourceOtherVersion: return kExitOtherVersion;
    case ChangeOutcome::kLibraryFailed:
    case ChangeOutcome::kCancelled: return kExitNoLibrary;
    case ChangeOutcome::kFileChanged:
    case ChangeOutcome::kBusy: return kExitRefused;
    case ChangeOutcome::kNotWritten: return kExitNotWritten;
  }
  return kExitUsage;
}

ChangeKind KindOf(DbCommand command) {
  switch (command) {
    case DbCommand::kImport: return ChangeKind::kImport;
    case DbCommand::kImportLibrary: return ChangeKind::kImportLibrary;
    case DbCommand::kRename: return ChangeKind::kRename;
    case DbCommand::kRemove: return ChangeKind::kRemove;
    case DbCommand::kRestore: return ChangeKind::kRestore;
    default: break;
  }
  return ChangeKind::kMerge;
}

class ChangeTool {
 public:
  ChangeTool(const DbOptions& options, const CSharedString& path, const ConsoleOutput& out, const ConsoleOutput& err)
      : m_options(options), m_path(path), m_fullPath(FullPath(path).View()), m_out(out), m_err(err) {}

  int Run() {
    ChangeRequest request;
    request.kind = KindOf(m_options.command);
    request.strDatabase = m_path;
    request.bDryRun = m_options.bDryRun;
    request.bOverCounts = m_options.bReplace || m_options.bMerge;
    request.nCategory = m_options.category.value_or(0);
    request.strValue = m_options.strValue;
    request.strNewText = m_options.strNewText;
    request.strSource = CSharedString(request.kind == ChangeKind::kImport ? m_options.strCsv : m_options.strOther);
    if (request.kind == ChangeKind::kRestore && !ResolveBackup(request.strSource)) return kExitUsage;
    ChangeHooks hooks;
    hooks.progress = [this](int64_t nDone, int64_t nTotal) { return ShowProgress(nDone, nTotal); };
    const ChangeResult result = RunCountsChange(request, hooks);
    if (m_bProgressShown) m_err.Write(u"\n");
    Tell(request, result);
    return ExitOf(result);
  }

 private:
  void Error(const std::u16string& message) const { m_err.Write(u"tallix-db: " + message + u"\n"); }

  // A number of the list that `backups` shows, as the backup's path.
  bool ResolveBackup(CSharedString& backup) const {
    const std::optional<size_t> number = ListNumber(m_options.strOther);
    if (!number) return true;
    const std::vector<BackupFile> backups = ListBackups(m_fullPath);
    if (*number > backups.size()) {
      Error(u"there is no backup " + m_options.strOther + u": " + BackupFolderOf(m_fullPath) + u" holds " +
            DecimalText(static_cast<long long>(backups.size())) + u" (tallix-db backups lists them)." +
            (m_options.bDryRun ? u" Nothing would be written." : u" Nothing was written."));
      return false;
    }
    backup = CSharedString(backups[*number - 1].strPath);
    return true;
  }

  // What the change did or would do, on standard output; why it did not, or
  // a warning, on standard error.
  void Tell(const ChangeRequest& request, const ChangeResult& result) const {
    if (request.kind == ChangeKind::kImportLibrary && result.bLibraryRead) {
      m_out.Write(LibraryImportText(result.reading.summary, result.database.db));
    }
    const bool bWritten = IsWritten(result.outcome);
    if (bWritten || result.outcome == ChangeOutcome::kDryRun) m_out.Write(WhatChanges(request, result));
    if (bWritten) {
      m_out.Write(u"\nWrote " + result.database.strPath + u"\n");
      if (!result.strBackup.empty()) m_out.Write(u"The file as it was: " + result.strBackup + u"\n");
    } else if (result.outcome == ChangeOutcome::kDryRun) {
      m_out.Write(u"\nDry run: " + result.database.strPath + u" was left as it is.\n");
    }
    if (const std::u16string words = OutcomeWords(request, result, WordsFor::kCommandLine); !words.empty()) {
      Error(words);
    }
  }

  static std::u16string WhatChanges(const ChangeRequest& request, const ChangeResult& result) {
    const CountsFile& database = result.database;
    const CountsFile& source = result.source;
    switch (request.kind) {
      case ChangeKind::kImport:
        return u"Importing " + source.strPath + u" (" + ContentsText(database) + u") in place of " +
               database.strPath + u".\n";
      case ChangeKind::kImportLibrary: return {};  // the summary says it
      case ChangeKind::kMerge:
        return u"Adding the counts of " + source.strPath + u" to " + database.strPath + u":\n" +
               MergeSummaryText(result.merge);
      case ChangeKind::kRename: return RenameText(result.rename, request.nCategory) + u"\n";
      case ChangeKind::kRemove: return RemoveText(result.removals.front(), request.nCategory) + u"\n";
      case ChangeKind::kRestore:
        return u"Restoring " + source.strPath + u" (" + ContentsText(source) + u") in place of " + database.strPath +
               u".\n";
    }
    return {};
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

  const DbOptions& m_options;
  const CSharedString& m_path;
  const std::u16string m_fullPath;
  const ConsoleOutput& m_out;
  const ConsoleOutput& m_err;
  bool m_bProgressShown = false;
  DWORD m_dwLastProgress = 0;
};

// The backup's name as it lies in the future of this PC's clock.
bool LiesInTheFuture(const BackupName& name) {
  SYSTEMTIME now{};
  ::GetSystemTime(&now);
  const BackupName current{{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond}, 1};
  return IsNewer(name, current) && !(name.time == current.time);
}

// "2026-12-25 11:28:01 local": the backup's time in this PC's time zone.
std::u16string LocalTimeOf(const BackupTime& time) {
  const SYSTEMTIME utc{static_cast<WORD>(time.nYear), static_cast<WORD>(time.nMonth), 0, static_cast<WORD>(time.nDay),
                       static_cast<WORD>(time.nHour), static_cast<WORD>(time.nMinute),
                       static_cast<WORD>(time.nSecond), 0};
  SYSTEMTIME local{};
  if (!::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return u"";
  const BackupTime shown{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
  std::u16string text = BackupTimeText(shown);
  // BackupTimeText names the zone it was given.
  const size_t zone = text.rfind(u" UTC");
  if (zone != std::u16string::npos) text.resize(zone);
  return u"(" + text + u" local)";
}

}  // namespace

int RunChangeCommand(const DbOptions& options, const CSharedString& path, const ConsoleOutput& out,
                     const ConsoleOutput& err) {
  return ChangeTool(options, path, out, err).Run();
}

int ListBackupsCommand(const CSharedString& path, const ConsoleOutput& out) {
  const std::u16string fullPath(FullPath(path).View());
  const std::vector<BackupFile> backups = ListBackups(fullPath);
  if (backups.empty()) {
    out.Write(u"No backups in " + BackupFolderOf(fullPath) + u".\n");
    return kExitDone;
  }
  out.Write(u"Backups of " + fullPath + u", newest first, in " + BackupFolderOf(fullPath) + u":\n");
  const size_t width = DecimalText(static_cast<long long>(backups.size())).size();
  for (size_t i = 0; i < backups.size(); ++i) {
    const BackupFile& backup = backups[i];
    const std::u16string number = DecimalText(static_cast<long long>(i + 1));
    std::u16string line(width - number.size() + 2, u' ');
    line += number + u"  " + backup.strName + u"  " + BackupTimeText(backup.name.time) + u" " +
            LocalTimeOf(backup.name.time) + (LiesInTheFuture(backup.name) ? u" in the future" : u"") + u"  " +
            DecimalText(static_cast<long long>(backup.nSize)) + u" bytes  " +
            ContentsText(ReadCountsFile(CSharedString(backup.strPath))) +
            (backup.strNote.empty() ? u"" : u"  before " + backup.strNote) + u"\n";
    out.Write(line);
  }
  return kExitDone;
}

}  // namespace tallix
