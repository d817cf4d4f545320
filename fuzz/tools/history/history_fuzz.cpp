// Three counts files of any bytes, recorded one after another into a history
// in memory: nothing may crash, a save with a decrease adds no plays, and when
// no record is a clear the history's plays of each value are exactly what the
// last file counts beyond the first.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "stats/key_folding.h"
#include "tools/counts_file/counts_file.h"
#include "tools/history/history_recording.h"
#include "tools/history/period_sums.h"
#include "tools/history/play_record.h"

namespace {

using namespace tallix;

void Check(bool bCondition) {
  if (!bCondition) std::abort();
}

// The input's first two bytes cut it into three files.
CountsFile TakeFile(const uint8_t*& pData, size_t& size, size_t length, FileTicks lastWrite) {
  length = std::min(length, size);
  CountsFile file;
  file.nLastWrite = lastWrite;
  ReadCountsBytes(file, std::string(reinterpret_cast<const char*>(pData), length));
  pData += length;
  size -= length;
  return file;
}

int64_t CountOf(const CPlayDatabase& db, int category, std::u16string_view value) {
  const CountedValue* pEntry = db.m_maps[category].Find(value);
  return pEntry ? pEntry->nCount : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
  if (size < 2) return 0;
  const size_t first = pData[0] * 4u;
  const size_t second = pData[1] * 4u;
  pData += 2;
  size -= 2;
  const CountsFile a = TakeFile(pData, size, first, 100);
  const CountsFile b = TakeFile(pData, size, second, 200);
  const CountsFile c = TakeFile(pData, size, size, 300);

  const PlayRecord record = DiffStores(a.db, b.db);
  for (int category = 0; category < kCategoryCount; ++category) {
    Check(!record.bCleared || record.gained[category].empty());
    for (const GainedPlays& gained : record.gained[category]) {
      Check(gained.nPlays > 0);
      Check(gained.nPlays == CountOf(b.db, category, gained.strValue.View()) -
                                 CountOf(a.db, category, gained.strValue.View()));
    }
  }

  try {
    CHistoryStore store(u":memory:", true);
    RecordCounts(store, a, 50);
    RecordCounts(store, b, 60);
    RecordCounts(store, c, 70);
    bool bCleared = false;
    std::vector<int64_t> ids;
    for (const HistoryRecordInfo& info : store.Records()) {
      bCleared = bCleared || info.bCleared;
      ids.insert(ids.begin(), info.nId);
    }
    CPlaySums sums;
    store.ForEachPlay(ids, [&](int category, const CSharedString& value, int64_t plays) {
      Check(plays > 0);
      sums.Add(category, value, plays);
    });
    const bool bAllRecorded = IsComplete(a.state) && IsComplete(b.state) && IsComplete(c.state);
    if (!bCleared && bAllRecorded) {
      for (const SummedPlays& row : sums.Sorted()) {
        Check(row.nPlays == CountOf(c.db, row.nCategory, row.strValue.View()) -
                                CountOf(a.db, row.nCategory, row.strValue.View()));
      }
    }
  } catch (const CHistoryError&) {
    std::abort();
  }
  return 0;
}
