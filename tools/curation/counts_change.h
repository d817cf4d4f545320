// One change of the counts file by a program: the one workflow that every
// writer but the plug-in runs (tallix-db's import, import-library, merge,
// rename, remove and restore, and the Tallix window's changes and Undo).
//   1. Refusals: the table of change_rules.h for the file as read and a
//      living plug-in object; a file to add, import or restore that is the
//      database itself, missing, damaged or of another version.
//   2. The change, made on the store as the file was read (counts_merge.h,
//      value_edits.h, the CSV's or the player's library's counts), or the
//      backup's bytes as they are.
//   3. A confirmation, then the replace through the counts file's one write
//      path (counts_file_writing.h), under the writers' lock: it refuses when
//      a plug-in object lives or the file changed meanwhile, copies the old
//      file into Backups\ first, and tells of a player that started meanwhile.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "text/shared_string.h"
#include "tools/counts_file/counts_file.h"
#include "tools/counts_file/counts_file_writing.h"
#include "tools/curation/change_rules.h"
#include "tools/curation/counts_merge.h"
#include "tools/curation/value_edits.h"
#include "tools/formats/csv_reader.h"
#include "tools/library_import/library_import.h"

namespace tallix {

struct ChangeRequest {
  ChangeKind kind = ChangeKind::kMerge;
  CSharedString strDatabase;  // the counts file
  CSharedString strSource;    // import: the CSV file; merge: the other file; restore: the backup
  int nCategory = 0;          // rename, remove
  std::u16string strValue;    // rename, remove: the value, matched A to Z folded
  std::u16string strNewText;  // rename
  // remove: further values of the category removed in the same change (the
  // window's selection), with one backup for them all; when one is not
  // counted, none is removed.
  std::vector<std::u16string> moreValues;
  bool bOverCounts = false;  // import: replace a file that exists; import-library: add to counts
  bool bDryRun = false;      // everything but the write
};

enum class ChangeOutcome {
  kDone,
  kDonePlayerStarted,  // written, but a plug-in object came to live meanwhile and may save over it
  kDryRun,
  kDeclined,        // the confirmation said no
  kCancelled,       // import-library: the reading of the library was cancelled
  kRefused,         // the file or a living plug-in object allows no such change: `refusal`
  kSameFile,        // merge, restore: the other file is the database itself
  kSourceUnusable,  // the other file, the CSV or the backup: missing, unreadable or damaged
  kSourceOtherVersion,
  kSourceInvalid,   // import: the CSV has a fault (`csvError`)
  kLibraryFailed,   // import-library: `reading.failure` tells the step
  kEditRefused,     // rename, remove: `editRefusal` tells why
  kFileChanged,     // the database changed between its reading and the replace
  kBusy,            // another writer kept the writers' lock too long
  kNotWritten,      // `dwError`; `bBackupFailed` when the backup could not be made
};

struct ChangeResult {
  ChangeOutcome outcome = ChangeOutcome::kNotWritten;
  ChangeRefusal refusal = ChangeRefusal::kNone;  // kRefused
  CountsFile database;  // as read; its store holds the change once it is made
  CountsFile source;    // merge, restore: the file read; import: the CSV's path and state
  std::optional<CsvError> csvError;
  LibraryReading reading;     // import-library
  bool bLibraryRead = false;  // import-library: read to its end, the summary is there
  MergeSummary merge;
  RenamePlan rename;
  std::vector<RemoveResult> removals;  // remove: strValue's, then moreValues' in order
  EditRefusal editRefusal = EditRefusal::kNone;
  DWORD dwError = ERROR_SUCCESS;
  bool bBackupFailed = false;
  std::u16string strBackup;  // written: the backup of the file as it was; empty when there was no file
  ContentStamp written;      // written: the bytes now in the file
  // written: why the history beside the file (History.db) could not follow
  // the change; empty when it did or there is none.
  std::u16string strHistoryError;
};

// Whether the change is in the file now (kDone, kDonePlayerStarted).
bool IsWritten(ChangeOutcome outcome) noexcept;

// What the workflow asks its caller on the way.
struct ChangeHooks {
  // Asked with the change made but not written: false writes nothing. Empty: yes.
  std::function<bool(const ChangeResult& change)> confirm;
  // import-library: progress and cancel of the reading, as ReadPlayerLibrary takes them.
  LibraryProgress progress;
  // import-library: reads the library into `reading`; empty: ReadPlayerLibrary
  // on the calling thread. The window reads on a thread of its own.
  std::function<void(LibraryReading& reading, const LibraryProgress& progress)> readLibrary;
  // Run inside the write, with the writers' lock held.
  CountsWriteHooks write;
};

// Runs the whole change. Throws std::bad_alloc.
ChangeResult RunCountsChange(const ChangeRequest& request, const ChangeHooks& hooks = {});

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
