#include "tools/history/history_recording.h"

namespace tallix {

RecordingResult RecordCounts(CHistoryStore& store, const CountsFile& file, HistoryTicks now) {
  CHistoryTransaction transaction(store);
  const RecordingResult result = RecordCountsIn(store, file, now);
  transaction.Commit();
  return result;
}

bool CanBeRecorded(const CountsFile& file) {
  switch (file.state) {
    case CountsFileState::kDamaged:
    case CountsFileState::kOtherVersion:
    case CountsFileState::kUnreadable: return false;
    default: return true;
  }
}

RecordingResult RecordCountsIn(CHistoryStore& store, const CountsFile& file, HistoryTicks now) {
  if (!CanBeRecorded(file)) return RecordingResult::kDamaged;
  const std::optional<HistoryStart> start = store.GetStart();
  const bool bFile = file.state != CountsFileState::kMissing;
  if (!start) {
    store.SetStart({now, bFile ? file.nLastWrite : 0, bFile ? file.strBytes : std::string()});
    return RecordingResult::kStarted;
  }
  // A file that went away is not a play; the next save of the plug-in says
  // what came of it.
  if (!bFile) return RecordingResult::kNothingNew;
  if (start->nCountsTime == file.nLastWrite && start->strCounts == file.strBytes) return RecordingResult::kNothingNew;

  CountsFile before;
  ReadCountsBytes(before, start->strCounts);
  const PlayRecord record = DiffStores(before.db, file.db);
  const bool bRecord = HasPlays(record) || record.bCleared;
  if (bRecord) store.AddRecord(start->nCountsTime ? start->nCountsTime : start->nStarted, file.nLastWrite, record);
  store.MoveStart(file.nLastWrite, file.strBytes);
  return bRecord ? RecordingResult::kRecorded : RecordingResult::kNothingNew;
}

}  // namespace tallix
