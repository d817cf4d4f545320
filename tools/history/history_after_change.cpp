#include "tools/history/history_after_change.h"

#include <exception>

#include "tools/history/history_path.h"
#include "tools/history/history_recording.h"

namespace tallix {

namespace {

void UpdateHistory(CHistoryStore& store, const CountsFileChange& change, HistoryTicks now) {
  CHistoryTransaction transaction(store);
  if (change.pBefore) RecordCountsIn(store, *change.pBefore, now);
  for (const HistoryValueChange& value : change.values) {
    if (value.strTo) {
      store.MovePlays(value.nCategory, value.strFrom, *value.strTo);
    } else {
      store.RemovePlays(value.nCategory, value.strFrom);
    }
  }
  if (!change.strMergedFile.empty()) {
    const std::u16string otherPath = HistoryPathFor(change.strMergedFile);
    if (CHistoryStore::Exists(otherPath)) {
      CHistoryStore other(otherPath, false);
      store.AddRecordsOf(other);
    }
  }
  if (store.GetStart()) {
    store.MoveStart(change.nWritten, change.strWritten);
  } else {
    store.SetStart({now, change.nWritten, change.strWritten});
  }
  transaction.Commit();
}

}  // namespace

HistoryUpdate BringHistoryUpToDate(std::u16string_view countsPath, const CountsFileChange& change, HistoryTicks now,
                                   std::string* pError) noexcept {
  try {
    const std::u16string path = HistoryPathFor(countsPath);
    if (!CHistoryStore::Exists(path)) return HistoryUpdate::kNoHistory;
    CHistoryStore store(path, false);
    UpdateHistory(store, change, now);
    return HistoryUpdate::kUpdated;
  } catch (const CHistoryError& error) {
    if (pError) *pError = error.what();
  } catch (const std::exception& error) {
    if (pError) *pError = error.what();
  }
  return HistoryUpdate::kFailed;
}

}  // namespace tallix
