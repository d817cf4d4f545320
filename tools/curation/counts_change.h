// One change of the counts file by hand: the one workflow that tallix-db's
// merge, rename, remove and restore and the Tallix window's actions run.
//   1. Refusals: a live plug-in object; a file to add or restore that is the
//      database itself, missing, damaged or of another version; a database
//      that cannot be changed without losing counts.
//   2. The change, made on the store as the file was read (counts_merge.h,
//      value_edits.h), or the backup's bytes as they are.
//   3. A confirmation, then the replace through the counts file's one write
//      path (counts_file_writing.h): it refuses when a plug-in object lives or
//      the file changed meanwhile, and copies the old file into Backups\ first.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "text/shared_string.h"
#include "tools/counts_file/counts_file.h"
#include "tools/curation/counts_merge.h"
#include "tools/curation/value_edits.h"

namespace tallix {

enum class ChangeKind { kMerge, kRename, kRemove, kRestore };

struct ChangeRequest {
  ChangeKind kind = ChangeKind::kMerge;
  CSharedString strDatabase;  // the counts file
  CSharedString strSource;    // merge: the other file; restore: the backup
  int nCategory = 0;          // rename, remove
  std::u16string strValue;    // rename, remove: the value, matched A to Z folded
  std::u16string strNewText;  // rename
  // remove: further values of the category removed in the same change (the
  // window's selection), with one backup for them all; when one is not
  // counted, none is removed.
  std::vector<std::u16string> moreValues;
  bool bDryRun = false;       // everything but the write
};

enum class ChangeOutcome {
  kDone,
  kDryRun,
  kDeclined,               // the confirmation said no
  kPluginRunning,          // at the start or at the replace
  kSameFile,               // merge: the other file is the database itself
  kSourceUnusable,         // the other file or the backup: missing, unreadable or damaged
  kSourceOtherVersion,
  kDatabaseUnusable,       // missing (rename, remove), unreadable, or damaged (all but restore)
  kDatabaseOtherVersion,   // all but restore
  kEditRefused,            // rename, remove: `refusal` tells why
  kFileChanged,            // the database changed between its reading and the replace
  kNotWritten,             // `dwError`; `bBackupFailed` when the backup could not be made
};

struct ChangeResult {
  ChangeOutcome outcome = ChangeOutcome::kNotWritten;
  CountsFile database;  // as read; its store holds the change once it is made
  CountsFile source;    // merge, restore: the file read
  MergeSummary merge;
  RenamePlan rename;
  std::vector<RemoveResult> removals;  // remove: strValue's, then moreValues' in order
  EditRefusal refusal = EditRefusal::kNone;
  DWORD dwError = ERROR_SUCCESS;
  bool bBackupFailed = false;
  std::u16string strBackup;  // kDone: the backup of the file as it was; empty when there was no file
};

// Asked with the change made but not written: false writes nothing. Empty: yes.
using ChangeConfirm = std::function<bool(const ChangeResult& change)>;

ChangeResult RunCountsChange(const ChangeRequest& request, const ChangeConfirm& confirm = {});

// The values and plays a file holds in all its categories.
struct CountsTotals {
  long long nValues = 0;
  long long nPlays = 0;
};
CountsTotals TotalsOf(const CPlayDatabase& db) noexcept;
// "12 values, 345 plays" over every category, or "damaged" for a file that a
// load does not read whole: what a list of backups tells of each.
std::u16string ContentsText(const CountsFile& file);

}  // namespace tallix
