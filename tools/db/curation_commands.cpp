#include "tools/db/curation_commands.h"

#include <optional>
#include <string>
#include <vector>

#include "text/wide_text.h"
#include "tools/backups/backup_folder.h"
#include "tools/block/plugin_presence.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/counts_file/counts_file_writing.h"
#include "tools/counts_file/whole_file.h"
#include "tools/curation/counts_merge.h"
#include "tools/curation/curation_text.h"
#include "tools/curation/value_edits.h"
#include "tools/db/db_exit_codes.h"
#include "tools/formats/number_text.h"
#include "win32/file_identity.h"

namespace tallix {

namespace {

// "12 values, 345 plays" over every category, or "damaged" for a file that a
// load does not read whole.
std::u16string ContentsText(const CountsFile& file) {
  if (file.state != CountsFileState::kComplete && file.state != CountsFileState::kNothingCounted) return u"damaged";
  long long values = 0, plays = 0;
  for (const CountMap& map : file.db.m_maps) {
    values += map.GetCount();
    for (const CountedValue& value : map) plays += value.nCount;
  }
  return DecimalText(values) + (values == 1 ? u" value, " : u" values, ") + DecimalText(plays) +
         (plays == 1 ? u" play" : u" plays");
}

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
    switch (m_options.command) {
      case DbCommand::kMerge: return Merge();
      case DbCommand::kRename: return Rename();
      case DbCommand::kRemove: return Remove();
      case DbCommand::kBackups: return Backups();
      case DbCommand::kRestore: return Restore();
      default: break;
    }
    return kExitUsage;
  }

 private:
  void Error(const std::u16string& message) const { m_err.Write(u"tallix-db: " + message + u"\n"); }

  std::u16string NotWritten() const {
    return m_options.bDryRun ? u" Nothing would be written." : u" Nothing was written.";
  }

  int RefusePluginRunning() const {
    Error(u"the Tallix plug-in is running (the player has it loaded): it would overwrite the database file "
          u"when the player closes. Close the player, then run the command again." + NotWritten());
    return kExitRefused;
  }

  // An input file that cannot serve: missing, unreadable, damaged or of
  // another version. Nothing when it can.
  std::optional<int> Unusable(const CountsFile& file, std::u16string_view what) const {
    switch (file.state) {
      case CountsFileState::kComplete:
      case CountsFileState::kNothingCounted: return std::nullopt;
      case CountsFileState::kMissing:
        Error(u"there is no " + std::u16string(what) + u" " + file.strPath + u"." + NotWritten());
        return kExitUsage;
      case CountsFileState::kUnreadable:
      case CountsFileState::kDamaged:
        Error(file.strPath + u": " + DamageSentence(file) + NotWritten());
        return kExitUsage;
      case CountsFileState::kOtherVersion:
        Error(file.strPath + u": " + DamageSentence(file) + NotWritten());
        return kExitOtherVersion;
    }
    return kExitUsage;
  }

  // The database file for a change of its counts; a missing one, for a
  // merge, starts empty. Nothing when it can be changed.
  std::optional<int> LoadDatabase(bool bMissingAllowed) {
    m_file = ReadCountsFile(m_path);
    if (bMissingAllowed && m_file.state == CountsFileState::kMissing) return std::nullopt;
    if (m_file.state == CountsFileState::kDamaged) {
      Error(m_file.strPath + u": " + DamageSentence(m_file) +
            u" Writing it would lose what follows the damage (tallix-db restore puts a backup in its place)." +
            NotWritten());
      return kExitUsage;
    }
    return Unusable(m_file, u"database file");
  }

  int Merge() {
    if (PluginObjectLives()) return RefusePluginRunning();
    const CSharedString otherPath(m_options.strOther);
    if (IsSameFile(AsWide(otherPath), AsWide(m_path))) {
      Error(std::u16string(FullPath(otherPath).View()) + u" is the database file itself." + NotWritten());
      return kExitUsage;
    }
    const CountsFile other = ReadCountsFile(otherPath);
    if (const std::optional<int> exit = Unusable(other, u"file")) return *exit;
    if (const std::optional<int> exit = LoadDatabase(true)) return *exit;
    const MergeSummary summary = MergeCounts(m_file.db, other.db);
    m_out.Write(u"Adding the counts of " + other.strPath + u" to " + m_file.strPath + u":\n" +
                MergeSummaryText(summary));
    return Save(std::nullopt);
  }

  int Rename() {
    if (PluginObjectLives()) return RefusePluginRunning();
    if (const std::optional<int> exit = LoadDatabase(false)) return *exit;
    const int category = *m_options.category;
    const RenamePlan plan = RenameValue(m_file.db, category, m_options.strValue, m_options.strNewText);
    if (plan.refusal != EditRefusal::kNone) {
      Error(RefusalText(plan.refusal, category, m_options.strValue) + u"." + NotWritten());
      return kExitUsage;
    }
    m_out.Write(RenameText(plan, category) + u"\n");
    return Save(std::nullopt);
  }

  int Remove() {
    if (PluginObjectLives()) return RefusePluginRunning();
    if (const std::optional<int> exit = LoadDatabase(false)) return *exit;
    const int category = *m_options.category;
    const RemoveResult result = RemoveValue(m_file.db, category, m_options.strValue);
    if (result.refusal != EditRefusal::kNone) {
      Error(RefusalText(result.refusal, category, m_options.strValue) + u"." + NotWritten());
      return kExitUsage;
    }
    m_out.Write(RemoveText(result, category) + u"\n");
    return Save(std::nullopt);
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

  int Restore() {
    if (PluginObjectLives()) return RefusePluginRunning();
    std::u16string backupPath = m_options.strOther;
    if (const std::optional<size_t> number = ListNumber(m_options.strOther)) {
      const std::vector<BackupFile> backups = ListBackups(m_fullPath);
      if (*number > backups.size()) {
        Error(u"there is no backup " + m_options.strOther + u": " + BackupFolderOf(m_fullPath) + u" holds " +
              DecimalText(static_cast<long long>(backups.size())) + u" (tallix-db backups lists them)." +
              NotWritten());
        return kExitUsage;
      }
      backupPath = backups[*number - 1].strPath;
    }
    // Read before anything is written: the backup made first may push it out.
    const CountsFile backup = ReadCountsFile(CSharedString(backupPath));
    if (const std::optional<int> exit = Unusable(backup, u"backup")) return *exit;
    // Whatever the file holds now, damaged or of another version, a backup keeps it.
    m_file = ReadCountsFile(m_path);
    if (m_file.state == CountsFileState::kUnreadable) return *Unusable(m_file, u"database file");
    m_out.Write(u"Restoring " + backup.strPath + u" (" + ContentsText(backup) + u") in place of " + m_file.strPath +
                u".\n");
    return Save(backup.strBytes);
  }

  // Writes the store, or `bytes` as they are, unless this is a dry run.
  int Save(const std::optional<std::string>& bytes) {
    if (m_options.bDryRun) {
      m_out.Write(u"\nDry run: " + m_file.strPath + u" was left as it is.\n");
      return kExitDone;
    }
    const CountsWriteResult written =
        bytes ? ReplaceCountsFileWithBytes(m_file, *bytes) : ReplaceCountsFile(m_file, m_file.db);
    switch (written.outcome) {
      case CountsWriteOutcome::kDone:
        m_out.Write(u"\nWrote " + m_file.strPath + u"\n");
        if (!written.strBackup.empty()) m_out.Write(u"The file as it was: " + written.strBackup + u"\n");
        return kExitDone;
      case CountsWriteOutcome::kPluginAlive: return RefusePluginRunning();
      case CountsWriteOutcome::kFileChanged:
        Error(u"the database file " + m_file.strPath +
              u" changed meanwhile (the player or another program saved it). Nothing was written; run the "
              u"command again.");
        return kExitRefused;
      case CountsWriteOutcome::kNotWritten: break;
    }
    if (written.bBackupFailed) {
      Error(u"could not copy " + m_file.strPath + u" into " + BackupFolderOf(m_file.strPath) + u" (error " +
            DecimalText(written.dwError) + u"). Nothing was written; the old file is as it was.");
    } else {
      Error(u"could not write " + m_file.strPath + u" (error " + DecimalText(written.dwError) +
            u"); the old file is as it was.");
    }
    return kExitNotWritten;
  }

  const DbOptions& m_options;
  const CSharedString& m_path;
  const std::u16string m_fullPath;
  const ConsoleOutput& m_out;
  const ConsoleOutput& m_err;
  CountsFile m_file;
};

}  // namespace

int RunCurationCommand(const DbOptions& options, const CSharedString& path, const ConsoleOutput& out,
                       const ConsoleOutput& err) {
  return CurationTool(options, path, out, err).Run();
}

}  // namespace tallix
