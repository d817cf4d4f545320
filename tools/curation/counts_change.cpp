#include "tools/curation/counts_change.h"

#include "text/wide_text.h"
#include "tools/curation/change_words.h"
#include "tools/block/plugin_presence.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/counts_file/whole_file.h"
#include "tools/formats/counts_csv.h"
#include "tools/formats/number_text.h"
#include "tools/history/history_after_write.h"
#include "tools/history/history_path.h"
#include "tools/history/history_store.h"
#include "tools/library_import/library_counts.h"
#include "win32/file_identity.h"

namespace tallix {

namespace {

bool IsWhole(CountsFileState state) {
  return state == CountsFileState::kComplete || state == CountsFileState::kNothingCounted;
}

// The outcome for a file to add or restore that cannot serve; kDone when it can.
ChangeOutcome SourceOutcome(const CountsFile& source) {
  if (IsWhole(source.state)) return ChangeOutcome::kDone;
  return source.state == CountsFileState::kOtherVersion ? ChangeOutcome::kSourceOtherVersion
                                                        : ChangeOutcome::kSourceUnusable;
}

class CChange {
 public:
  CChange(const ChangeRequest& request, const ChangeHooks& hooks) : m_request(request), m_hooks(hooks) {}

  ChangeResult Run() {
    if (PluginObjectLives()) return Refuse(ChangeRefusal::kPluginRunning);
    const ChangeKind kind = m_request.kind;
    if (kind == ChangeKind::kMerge && IsSameFile(AsWide(m_request.strSource), AsWide(m_request.strDatabase))) {
      m_result.source.strPath = std::u16string(m_request.strSource.View());
      return Finish(ChangeOutcome::kSameFile);
    }
    // A backup is read before anything is written: the backup made first may
    // push it out of the folder.
    if (kind == ChangeKind::kMerge || kind == ChangeKind::kRestore) {
      m_result.source = ReadCountsFile(m_request.strSource);
      if (const ChangeOutcome outcome = SourceOutcome(m_result.source); outcome != ChangeOutcome::kDone) {
        return Finish(outcome);
      }
    }
    m_result.database = ReadCountsFile(m_request.strDatabase);
    if (const ChangeRefusal refusal = RefusalFor(kind, m_result.database.state, false, m_request.bOverCounts);
        refusal != ChangeRefusal::kNone) {
      return Refuse(refusal);
    }
    if (const std::optional<ChangeOutcome> failed = MakeChange()) return Finish(*failed);
    if (m_request.bDryRun) return Finish(ChangeOutcome::kDryRun);
    if (m_hooks.confirm && !m_hooks.confirm(m_result)) return Finish(ChangeOutcome::kDeclined);
    Write();
    return std::move(m_result);
  }

 private:
  ChangeResult Finish(ChangeOutcome outcome) {
    m_result.outcome = outcome;
    return std::move(m_result);
  }

  ChangeResult Refuse(ChangeRefusal refusal) {
    m_result.refusal = refusal;
    return Finish(ChangeOutcome::kRefused);
  }

  // The change on the store; the outcome when it cannot be made.
  std::optional<ChangeOutcome> MakeChange() {
    CPlayDatabase& db = m_result.database.db;
    switch (m_request.kind) {
      case ChangeKind::kImport: return ReadCsv();
      case ChangeKind::kImportLibrary: return ReadLibrary();
      case ChangeKind::kMerge: m_result.merge = MergeCounts(db, m_result.source.db); break;
      case ChangeKind::kRename:
        m_result.rename = RenameValue(db, m_request.nCategory, m_request.strValue, m_request.strNewText);
        m_result.editRefusal = m_result.rename.refusal;
        break;
      case ChangeKind::kRemove: Remove(db); break;
      case ChangeKind::kRestore: break;
    }
    if (m_result.editRefusal != EditRefusal::kNone) return ChangeOutcome::kEditRefused;
    return std::nullopt;
  }

  // Every value or none: the first that is not counted stops the removal.
  void Remove(CPlayDatabase& db) {
    m_result.removals.push_back(RemoveValue(db, m_request.nCategory, m_request.strValue));
    for (const std::u16string& value : m_request.moreValues) {
      if (m_result.removals.back().refusal != EditRefusal::kNone) break;
      m_result.removals.push_back(RemoveValue(db, m_request.nCategory, value));
    }
    m_result.editRefusal = m_result.removals.back().refusal;
  }

  // import: the CSV's counts in place of the file's.
  std::optional<ChangeOutcome> ReadCsv() {
    CountsFile& csv = m_result.source;
    csv.strPath = std::u16string(FullPath(m_request.strSource).View());
    const std::optional<std::string> text = ReadWholeFile(m_request.strSource);
    if (!text) {
      const DWORD dwError = ::GetLastError();
      csv.state = dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND ? CountsFileState::kMissing
                                                                                     : CountsFileState::kUnreadable;
      return ChangeOutcome::kSourceUnusable;
    }
    csv.state = CountsFileState::kComplete;
    CPlayDatabase imported;
    m_result.csvError = CsvToCounts(*text, imported);
    if (m_result.csvError) return ChangeOutcome::kSourceInvalid;
    m_result.database.db = std::move(imported);
    return std::nullopt;
  }

  // import-library: the library's counts added to the file's.
  std::optional<ChangeOutcome> ReadLibrary() {
    LibraryReading& reading = m_result.reading;
    if (m_hooks.readLibrary) {
      m_hooks.readLibrary(reading, m_hooks.progress);
    } else {
      ReadPlayerLibrary(reading, m_hooks.progress);
    }
    switch (reading.outcome) {
      case ReadOutcome::kRead: break;
      case ReadOutcome::kCancelled: return ChangeOutcome::kCancelled;
      case ReadOutcome::kFailed: return ChangeOutcome::kLibraryFailed;
    }
    m_result.bLibraryRead = true;
    AddLibraryCounts(m_result.database.db, reading.additions);
    return std::nullopt;
  }

  void Write() {
    ChangeResult& result = m_result;
    CountsWriteHooks write = m_hooks.write;
    if (write.strBackupNote.empty()) write.strBackupNote = ChangeNote(m_request);
    // In the same step as the file, under the writers' lock: a tool's change
    // is no play, so the history's starting point follows it.
    write.afterMove = [this, after = std::move(write.afterMove)](const CountsWriteResult& written) {
      BringHistoryAlong();
      if (after) after(written);
    };
    const CountsWriteResult written =
        m_request.kind == ChangeKind::kRestore
            ? ReplaceCountsFileWithBytes(result.database, result.source.strBytes, write)
            : ReplaceCountsFile(result.database, result.database.db, write);
    switch (written.outcome) {
      case CountsWriteOutcome::kDone:
        result.outcome = written.bPluginStarted ? ChangeOutcome::kDonePlayerStarted : ChangeOutcome::kDone;
        break;
      case CountsWriteOutcome::kPluginAlive:
        result.outcome = ChangeOutcome::kRefused;
        result.refusal = ChangeRefusal::kPluginRunning;
        break;
      case CountsWriteOutcome::kFileChanged: result.outcome = ChangeOutcome::kFileChanged; break;
      case CountsWriteOutcome::kBusy: result.outcome = ChangeOutcome::kBusy; break;
      case CountsWriteOutcome::kNotWritten: result.outcome = ChangeOutcome::kNotWritten; break;
    }
    result.dwError = written.dwError;
    result.bBackupFailed = written.bBackupFailed;
    result.strBackup = written.strBackup;
    result.written = written.written;
  }

  // The history beside the file, when there is one, to the file written,
  // with the values this change renamed, merged or removed.
  void BringHistoryAlong() {
    const CountsFile& database = m_result.database;
    if (!CHistoryStore::Exists(HistoryPathFor(database.strPath))) return;
    // The file as it was read: the store above holds the change.
    CountsFile before;
    before.strPath = database.strPath;
    before.nLastWrite = database.nLastWrite;
    if (database.state != CountsFileState::kMissing) ReadCountsBytes(before, database.strBytes);
    std::vector<HistoryValueChange> values;
    if (m_request.kind == ChangeKind::kRename) {
      values.push_back({m_request.nCategory, m_request.strValue, m_request.strNewText});
    } else if (m_request.kind == ChangeKind::kRemove) {
      for (const RemoveResult& removal : m_result.removals) {
        values.push_back({m_request.nCategory, std::u16string(removal.removed.strValue.View()), std::nullopt});
      }
    }
    // The other file's history joins this one, unless it is this one: a file
    // copied in beside the counts file has this history beside it too.
    std::u16string merged;
    if (m_request.kind == ChangeKind::kMerge &&
        !IsSameFile(AsWide(HistoryPathFor(m_result.source.strPath)), AsWide(HistoryPathFor(database.strPath)))) {
      merged = m_result.source.strPath;
    }
    std::string error;
    if (UpdateHistoryAfterWrite(before, values, merged, &error) == HistoryUpdate::kFailed) {
      m_result.strHistoryError = std::u16string(error.begin(), error.end());
      if (m_result.strHistoryError.empty()) m_result.strHistoryError = u"it could not be written";
    }
  }

  const ChangeRequest& m_request;
  const ChangeHooks& m_hooks;
  ChangeResult m_result;
};

}  // namespace

bool IsWritten(ChangeOutcome outcome) noexcept {
  return outcome == ChangeOutcome::kDone || outcome == ChangeOutcome::kDonePlayerStarted;
}

ChangeResult RunCountsChange(const ChangeRequest& request, const ChangeHooks& hooks) {
  return CChange(request, hooks).Run();
}

CountsTotals TotalsOf(const CPlayDatabase& db) noexcept {
  CountsTotals totals;
  for (const CountMap& map : db.m_maps) {
    totals.nValues += map.GetCount();
    for (const CountedValue& value : map) totals.nPlays += value.nCount;
  }
  return totals;
}

std::u16string ContentsText(const CountsFile& file) {
  if (file.state != CountsFileState::kComplete && file.state != CountsFileState::kNothingCounted) return u"damaged";
  const CountsTotals totals = TotalsOf(file.db);
  return DecimalText(totals.nValues) + (totals.nValues == 1 ? u" value, " : u" values, ") +
         DecimalText(totals.nPlays) + (totals.nPlays == 1 ? u" play" : u" plays");
}

}  // namespace tallix
