#include "tools/db/curation_commands.h"

#include <optional>
#include <string>
#include <vector>

#include "tools/backups/backup_folder.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/counts_file/whole_file.h"
#include "tools/curation/counts_change.h"
#include "tools/curation/curation_text.h"
#include "tools/db/db_exit_codes.h"
#include "tools/formats/number_text.h"

namespace tallix {

namespace {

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

class CurationTool {
 public:
  CurationTool(const DbOptions& options, const CSharedString& path, const ConsoleOutput& out, const ConsoleOutput& err)
      : m_options(options), m_path(path), m_fullPath(FullPath(path).View()), m_out(out), m_err(err) {}

  int Run() {
    ChangeRequest request;
    request.strDatabase = m_path;
    request.bDryRun = m_options.bDryRun;
    request.nCategory = m_options.category.value_or(0);
    request.strValue = m_options.strValue;
    request.strNewText = m_options.strNewText;
    request.strSource = CSharedString(m_options.strOther);
    switch (m_options.command) {
      case DbCommand::kMerge: request.kind = ChangeKind::kMerge; break;
      case DbCommand::kRename: request.kind = ChangeKind::kRename; break;
      case DbCommand::kRemove: request.kind = ChangeKind::kRemove; break;
      case DbCommand::kRestore:
        request.kind = ChangeKind::kRestore;
        if (!ResolveBackup(request.strSource)) return kExitUsage;
        break;
      case DbCommand::kBackups: return Backups();
      default: return kExitUsage;
    }
    return Report(request, RunCountsChange(request));
  }

 private:
  void Error(const std::u16string& message) const { m_err.Write(u"tallix-db: " + message + u"\n"); }

  std::u16string NotWritten() const {
    return m_options.bDryRun ? u" Nothing would be written." : u" Nothing was written.";
  }

  // A number of the list that `backups` shows, as the backup's path.
  bool ResolveBackup(CSharedString& backup) const {
    const std::optional<size_t> number = ListNumber(m_options.strOther);
    if (!number) return true;
    const std::vector<BackupFile> backups = ListBackups(m_fullPath);
    if (*number > backups.size()) {
      Error(u"there is no backup " + m_options.strOther + u": " + BackupFolderOf(m_fullPath) + u" holds " +
            DecimalText(static_cast<long long>(backups.size())) + u" (tallix-db backups lists them)." +
            NotWritten());
      return false;
    }
    backup = CSharedString(backups[*number - 1].strPath);
    return true;
  }

  // What the change did or would do, or why it did not; the exit status.
  int Report(const ChangeRequest& request, const ChangeResult& result) const {
    const CountsFile& database = result.database;
    const CountsFile& source = result.source;
    switch (result.outcome) {
      case ChangeOutcome::kDone:
      case ChangeOutcome::kDryRun:
      case ChangeOutcome::kDeclined: break;
      case ChangeOutcome::kPluginRunning:
        Error(u"the Tallix plug-in is running (the player has it loaded): it would overwrite the database file "
              u"when the player closes. Close the player, then run the command again." + NotWritten());
        return kExitRefused;
      case ChangeOutcome::kSameFile:
        Error(std::u16string(FullPath(request.strSource).View()) + u" is the database file itself." + NotWritten());
        return kExitUsage;
      case ChangeOutcome::kSourceUnusable:
        if (source.state == CountsFileState::kMissing) {
          Error(u"there is no file " + source.strPath + u"." + NotWritten());
        } else {
          Error(source.strPath + u": " + DamageSentence(source) + NotWritten());
        }
        return kExitUsage;
      case ChangeOutcome::kSourceOtherVersion:
        Error(source.strPath + u": " + DamageSentence(source) + NotWritten());
        return kExitOtherVersion;
      case ChangeOutcome::kDatabaseUnusable:
        if (database.state == CountsFileState::kMissing) {
          Error(u"there is no database file " + database.strPath + u"." + NotWritten());
        } else if (database.state == CountsFileState::kDamaged) {
          Error(database.strPath + u": " + DamageSentence(database) +
                u" Writing it would lose what follows the damage (tallix-db restore puts a backup in its place)." +
                NotWritten());
        } else {
          Error(database.strPath + u": " + DamageSentence(database) + NotWritten());
        }
        return kExitUsage;
      case ChangeOutcome::kDatabaseOtherVersion:
        Error(database.strPath + u": " + DamageSentence(database) + NotWritten());
        return kExitOtherVersion;
      case ChangeOutcome::kEditRefused:
        Error(RefusalText(result.refusal, request.nCategory, request.strValue) + u"." + NotWritten());
        return kExitUsage;
      case ChangeOutcome::kFileChanged:
        Error(u"the database file " + database.strPath +
              u" changed meanwhile (the player or another program saved it). Nothing was written; run the "
              u"command again.");
        return kExitRefused;
      case ChangeOutcome::kNotWritten:
        if (result.bBackupFailed) {
          Error(u"could not copy " + database.strPath + u" into " + BackupFolderOf(database.strPath) + u" (error " +
                DecimalText(result.dwError) + u"). Nothing was written; the old file is as it was.");
        } else {
          Error(u"could not write " + database.strPath + u" (error " + DecimalText(result.dwError) +
                u"); the old file is as it was.");
        }
        return kExitNotWritten;
    }
    switch (request.kind) {
      case ChangeKind::kMerge:
        m_out.Write(u"Adding the counts of " + source.strPath + u" to " + database.strPath + u":\n" +
                    MergeSummaryText(result.merge));
        break;
      case ChangeKind::kRename: m_out.Write(RenameText(result.rename, request.nCategory) + u"\n"); break;
      case ChangeKind::kRemove: m_out.Write(RemoveText(result.removals.front(), request.nCategory) + u"\n"); break;
      case ChangeKind::kRestore:
        m_out.Write(u"Restoring " + source.strPath + u" (" + ContentsText(source) + u") in place of " +
                    database.strPath + u".\n");
        break;
    }
    if (result.outcome != ChangeOutcome::kDone) {
      m_out.Write(u"\nDry run: " + database.strPath + u" was left as it is.\n");
      return kExitDone;
    }
    m_out.Write(u"\nWrote " + database.strPath + u"\n");
    if (!result.strBackup.empty()) m_out.Write(u"The file as it was: " + result.strBackup + u"\n");
    return kExitDone;
  }

  int Backups() const {
    const std::vector<BackupFile> backups = ListBackups(m_fullPath);
    if (backups.empty()) {
      m_out.Write(u"No backups in " + BackupFolderOf(m_fullPath) + u".\n");
      return kExitDone;
    }
    m_out.Write(u"Backups of " + m_fullPath + u", newest first, in " + BackupFolderOf(m_fullPath) + u":\n");
    const size_t width = DecimalText(static_cast<long long>(backups.size())).size();
    for (size_t i = 0; i < backups.size(); ++i) {
      const BackupFile& backup = backups[i];
      const std::u16string number = DecimalText(static_cast<long long>(i + 1));
      std::u16string line(width - number.size() + 2, u' ');
      line += number + u"  " + backup.strName + u"  " + BackupTimeText(backup.name.time) + u"  " +
              DecimalText(static_cast<long long>(backup.nSize)) + u" bytes  " +
              ContentsText(ReadCountsFile(CSharedString(backup.strPath))) + u"\n";
      m_out.Write(line);
    }
    return kExitDone;
  }

  const DbOptions& m_options;
  const CSharedString& m_path;
  const std::u16string m_fullPath;
  const ConsoleOutput& m_out;
  const ConsoleOutput& m_err;
};

}  // namespace

int RunCurationCommand(const DbOptions& options, const CSharedString& path, const ConsoleOutput& out,
                       const ConsoleOutput& err) {
  return CurationTool(options, path, out, err).Run();
}

}  // namespace tallix
