#include "tools/curation/change_words.h"

#include "stats/categories.h"
#include "tools/backups/backup_folder.h"
#include "tools/curation/curation_text.h"
#include "tools/counts_file/writers_lock.h"
#include "tools/formats/number_text.h"

namespace tallix {

namespace {

std::u16string NothingWritten(bool bDryRun) {
  return bDryRun ? u" Nothing would be written." : u" Nothing was written.";
}

std::u16string ErrorNumber(DWORD dwError) { return u"error " + DecimalText(static_cast<long long>(dwError)); }

// The value that a refused rename or removal looked for: a removal stops at
// the first value it does not find.
std::u16string_view RefusedValue(const ChangeRequest& request, const ChangeResult& result) {
  const size_t looked = result.removals.empty() ? 0 : result.removals.size() - 1;
  return looked == 0 ? std::u16string_view(request.strValue) : std::u16string_view(request.moreValues[looked - 1]);
}

std::u16string WhileWhat(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::kImport: return u" while the CSV file was read";
    case ChangeKind::kImportLibrary: return u" while the library was read";
    case ChangeKind::kMerge:
    case ChangeKind::kRename:
    case ChangeKind::kRemove:
    case ChangeKind::kRestore: break;
  }
  return u" meanwhile";
}

std::u16string PlayerStarted(const ChangeResult& result, WordsFor audience) {
  std::u16string text =
      u"The change was written to " + result.database.strPath +
      u", but the player started meanwhile. The Tallix plug-in may have loaded the file as it was, and would then "
      u"save the old counts over the change when the player closes. Close the player, then check the counts" +
      (audience == WordsFor::kWindow ? u" in this window." : u" (tallix-db export).");
  if (!result.strBackup.empty()) text += u" The file as it was before the change: " + result.strBackup;
  return text;
}

// A change written whose history could not follow: its next record would
// take the change for plays.
std::u16string HistoryWarning(const ChangeResult& result) {
  if (result.strHistoryError.empty()) return {};
  return u"The change was written, but the history of plays beside the file (History.db) could not follow it (" +
         result.strHistoryError + u"): its next record may count the change as plays.";
}

std::u16string FileName(const CSharedString& path) {
  const std::u16string_view text = path.View();
  const size_t slash = text.find_last_of(u"\\/");
  return std::u16string(slash == std::u16string_view::npos ? text : text.substr(slash + 1));
}

}  // namespace

std::u16string ChangeNote(const ChangeRequest& request) {
  const std::u16string category =
      request.nCategory >= 0 && request.nCategory < kCategoryCount
          ? std::u16string(kCategories[static_cast<size_t>(request.nCategory)].pszTitle)
          : std::u16string();
  switch (request.kind) {
    case ChangeKind::kImport: return u"Import of " + FileName(request.strSource);
    case ChangeKind::kImportLibrary: return u"Start from the Player's Counts";
    case ChangeKind::kMerge: return u"Adding the counts of " + FileName(request.strSource);
    case ChangeKind::kRename: return u"Rename of " + category + u" \"" + request.strValue + u"\"";
    case ChangeKind::kRemove: {
      std::u16string note = u"Removal of " + category + u" \"" + request.strValue + u"\"";
      if (!request.moreValues.empty()) {
        note += u" and " + DecimalText(static_cast<long long>(request.moreValues.size())) + u" more";
      }
      return note;
    }
    case ChangeKind::kRestore: return u"Restore of " + FileName(request.strSource);
  }
  return {};
}

std::u16string RefusalWords(ChangeRefusal refusal, const CountsFile& database, WordsFor audience, bool bDryRun) {
  const bool bWindow = audience == WordsFor::kWindow;
  const std::u16string& path = database.strPath;
  switch (refusal) {
    case ChangeRefusal::kNone: return {};
    case ChangeRefusal::kPluginRunning:
      return u"The player is running with the Tallix plug-in, which saves its own counts when the player closes "
             u"and would overwrite this change. Close the player, then try again." + NothingWritten(bDryRun);
    case ChangeRefusal::kFileExists:
      return u"The database file " + path + u" exists; give --replace to replace it with the imported counts." +
             NothingWritten(bDryRun);
    case ChangeRefusal::kHoldsCounts:
      return u"The database file " + path +
             u" already holds counts. The library's play counts probably include the plays that Tallix has counted "
             u"since it was installed, which would then count twice" +
             (bWindow ? u"." : u"; give --merge to add them anyway.") + NothingWritten(bDryRun);
    case ChangeRefusal::kNoFile: return u"There is no database file " + path + u"." + NothingWritten(bDryRun);
    case ChangeRefusal::kNoCounts:
      return u"The database file holds no counts yet: there is nothing to change." + NothingWritten(bDryRun);
    case ChangeRefusal::kDamaged:
      return path + u": " + DamageSentence(database) + u" Writing it would lose what follows the damage; " +
             (bWindow ? u"Restore a Backup (File menu)" : u"tallix-db restore") + u" puts a backup in its place." +
             NothingWritten(bDryRun);
    case ChangeRefusal::kOtherVersion: return path + u": " + DamageSentence(database) + NothingWritten(bDryRun);
    case ChangeRefusal::kUnreadable:
      return u"The database file " + path +
             u" cannot be read now: another program may hold it open, or this user may not read it. Nothing can be "
             u"checked or backed up while it cannot be read; close what holds it, then try again." +
             NothingWritten(bDryRun);
  }
  return {};
}

std::u16string OutcomeWords(const ChangeRequest& request, const ChangeResult& result, WordsFor audience) {
  const std::u16string nothing = NothingWritten(request.bDryRun);
  const CountsFile& database = result.database;
  const CountsFile& source = result.source;
  switch (result.outcome) {
    case ChangeOutcome::kDone: return HistoryWarning(result);
    case ChangeOutcome::kDryRun:
    case ChangeOutcome::kDeclined: break;
    case ChangeOutcome::kDonePlayerStarted: return PlayerStarted(result, audience) + HistoryWarning(result);
    case ChangeOutcome::kCancelled: return u"Canceled." + nothing;
    case ChangeOutcome::kRefused: return RefusalWords(result.refusal, database, audience, request.bDryRun);
    case ChangeOutcome::kSameFile: return source.strPath + u" is the database file itself." + nothing;
    case ChangeOutcome::kSourceUnusable:
      if (source.state == CountsFileState::kMissing) return u"There is no file " + source.strPath + u"." + nothing;
      if (source.state == CountsFileState::kUnreadable) return source.strPath + u" cannot be read." + nothing;
      return source.strPath + u": " + DamageSentence(source) + nothing;
    case ChangeOutcome::kSourceOtherVersion: return source.strPath + u": " + DamageSentence(source) + nothing;
    case ChangeOutcome::kSourceInvalid: {
      const CsvError error = result.csvError.value_or(CsvError());
      return source.strPath + u", line " + DecimalText(static_cast<long long>(error.nLine)) + u": " +
             error.strMessage + u"." + nothing;
    }
    case ChangeOutcome::kLibraryFailed:
      return u"The player's library cannot be read: " + std::u16string(LibraryStepText(result.reading.failure.step)) +
             u" (error " + HexText(static_cast<unsigned long>(result.reading.failure.hr)) + u")." + nothing;
    case ChangeOutcome::kEditRefused:
      return RefusalSentence(result.editRefusal, request.nCategory, RefusedValue(request, result)) + u"." + nothing;
    case ChangeOutcome::kFileChanged:
      return u"The database file " + database.strPath + u" changed" + WhileWhat(request.kind) +
             u" (the player or another program saved it)." + nothing + u" Try again.";
    case ChangeOutcome::kBusy:
      return u"Another program kept the database file " + database.strPath + u" for writing for " +
             DecimalText(static_cast<long long>(kWritersLockWaitMs / 1000)) + u" seconds." + nothing +
             u" Try again.";
    case ChangeOutcome::kNotWritten:
      if (result.bBackupFailed) {
        return u"The database file " + database.strPath + u" could not be copied into " +
               BackupFolderOf(database.strPath) + u" (" + ErrorNumber(result.dwError) + u")." + nothing +
               u" The file is as it was.";
      }
      return u"The database file " + database.strPath + u" could not be written (" + ErrorNumber(result.dwError) +
             u"); the old file is as it was.";
  }
  return {};
}

}  // namespace tallix
