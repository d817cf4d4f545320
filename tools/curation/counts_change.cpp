#include "tools/curation/counts_change.h"

#include "text/wide_text.h"
#include "tools/formats/number_text.h"
#include "tools/block/plugin_presence.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/counts_file/counts_file_writing.h"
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

// The outcome for a database that the change cannot go into; kDone when it can.
ChangeOutcome DatabaseOutcome(ChangeKind kind, CountsFileState state) {
  switch (state) {
    case CountsFileState::kComplete:
    case CountsFileState::kNothingCounted: return ChangeOutcome::kDone;
    // A merge starts a new file; a restore puts one in place.
    case CountsFileState::kMissing:
      return kind == ChangeKind::kMerge || kind == ChangeKind::kRestore ? ChangeOutcome::kDone
                                                                         : ChangeOutcome::kDatabaseUnusable;
    // What follows the damage, or the whole file, would be lost; a restore
    // backs it up first and is how it is put right.
    case CountsFileState::kDamaged:
      return kind == ChangeKind::kRestore ? ChangeOutcome::kDone : ChangeOutcome::kDatabaseUnusable;
    case CountsFileState::kOtherVersion:
      return kind == ChangeKind::kRestore ? ChangeOutcome::kDone : ChangeOutcome::kDatabaseOtherVersion;
    case CountsFileState::kUnreadable: break;
  }
  return ChangeOutcome::kDatabaseUnusable;
}

// The change on the store; false (with the refusal) when it cannot be made.
bool MakeChange(const ChangeRequest& request, ChangeResult& result) {
  CPlayDatabase& db = result.database.db;
  switch (request.kind) {
    case ChangeKind::kMerge: result.merge = MergeCounts(db, result.source.db); return true;
    case ChangeKind::kRename:
      result.rename = RenameValue(db, request.nCategory, request.strValue, request.strNewText);
      result.refusal = result.rename.refusal;
      break;
    case ChangeKind::kRemove:
      result.removals.push_back(RemoveValue(db, request.nCategory, request.strValue));
      for (const std::u16string& value : request.moreValues) {
        if (result.removals.back().refusal != EditRefusal::kNone) break;
        result.removals.push_back(RemoveValue(db, request.nCategory, value));
      }
      result.refusal = result.removals.back().refusal;
      break;
    case ChangeKind::kRestore: return true;
  }
  return result.refusal == EditRefusal::kNone;
}

void Write(const ChangeRequest& request, ChangeResult& result) {
  const CountsWriteResult written = request.kind == ChangeKind::kRestore
                                        ? ReplaceCountsFileWithBytes(result.database, result.source.strBytes)
                                        : ReplaceCountsFile(result.database, result.database.db);
  switch (written.outcome) {
    case CountsWriteOutcome::kDone: result.outcome = ChangeOutcome::kDone; break;
    case CountsWriteOutcome::kPluginAlive: result.outcome = ChangeOutcome::kPluginRunning; break;
    case CountsWriteOutcome::kFileChanged: result.outcome = ChangeOutcome::kFileChanged; break;
    case CountsWriteOutcome::kNotWritten: result.outcome = ChangeOutcome::kNotWritten; break;
  }
  result.dwError = written.dwError;
  result.bBackupFailed = written.bBackupFailed;
  result.strBackup = written.strBackup;
}

}  // namespace

ChangeResult RunCountsChange(const ChangeRequest& request, const ChangeConfirm& confirm) {
  ChangeResult result;
  const auto finish = [&result](ChangeOutcome outcome) {
    result.outcome = outcome;
    return result;
  };
  if (PluginObjectLives()) return finish(ChangeOutcome::kPluginRunning);
  const bool bMerge = request.kind == ChangeKind::kMerge;
  if (bMerge && IsSameFile(AsWide(request.strSource), AsWide(request.strDatabase))) {
    result.source.strPath = std::u16string(request.strSource.View());
    return finish(ChangeOutcome::kSameFile);
  }
  // A backup is read before anything is written: the backup made first may
  // push it out of the folder.
  if (bMerge || request.kind == ChangeKind::kRestore) {
    result.source = ReadCountsFile(request.strSource);
    if (const ChangeOutcome outcome = SourceOutcome(result.source); outcome != ChangeOutcome::kDone) {
      return finish(outcome);
    }
  }
  result.database = ReadCountsFile(request.strDatabase);
  if (const ChangeOutcome outcome = DatabaseOutcome(request.kind, result.database.state);
      outcome != ChangeOutcome::kDone) {
    return finish(outcome);
  }
  if (!MakeChange(request, result)) return finish(ChangeOutcome::kEditRefused);
  if (request.bDryRun) return finish(ChangeOutcome::kDryRun);
  if (confirm && !confirm(result)) return finish(ChangeOutcome::kDeclined);
  Write(request, result);
  return result;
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
