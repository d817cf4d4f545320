// Two database files from any bytes (the first byte tells where the second
// starts), merged: nothing may crash; every count is the sum of both, stopped
// at the ends of the range; a merge into an empty store gives the second
// store; and when both files hold ranked lists that are top tens of their
// maps, so do the merge and a rename and a removal after it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "stats/database_codec.h"
#include "stats/memory_stream.h"
#include "tests/stats/database_bytes.h"
#include "tests/tools/curation/store_checks.h"
#include "tools/curation/counts_merge.h"
#include "tools/curation/value_edits.h"

namespace {

void Check(bool bCondition) {
  if (!bCondition) std::abort();
}

tallix::CPlayDatabase Read(const uint8_t* pData, size_t size) {
  tallix::CPlayDatabase db;
  tallix::CMemorySource source(pData, size);
  tallix::ReadDatabase(source, db);
  return db;
}

int64_t CountIn(const tallix::CountMap& map, const tallix::CountedValue& value) {
  const tallix::CountedValue* pFound = map.Find(value.strValue.View());
  return pFound ? pFound->nCount : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
  if (size == 0) return 0;
  const size_t split = std::min<size_t>(pData[0], size - 1);
  const tallix::CPlayDatabase first = Read(pData + 1, split);
  const tallix::CPlayDatabase second = Read(pData + 1 + split, size - 1 - split);

  tallix::CPlayDatabase merged = Read(pData + 1, split);
  tallix::MergeCounts(merged, second);
  for (size_t c = 0; c < tallix::kCategoryCount; ++c) {
    for (const tallix::CountedValue& value : merged.m_maps[c]) {
      const int64_t sum = CountIn(first.m_maps[c], value) + CountIn(second.m_maps[c], value);
      Check(value.nCount == std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
      // The first file's text when it had the value.
      const tallix::CountedValue* pFirst = first.m_maps[c].Find(value.strValue.View());
      if (pFirst) Check(pFirst->strValue == value.strValue);
    }
    Check(merged.m_maps[c].GetCount() >= first.m_maps[c].GetCount());
    Check(merged.m_maps[c].GetCount() >= second.m_maps[c].GetCount());
  }

  tallix::CPlayDatabase fresh;
  tallix::MergeCounts(fresh, second);
  tallix::CMemorySink freshBytes, secondBytes;
  Check(tallix::WriteDatabase(fresh, freshBytes) && tallix::WriteDatabase(second, secondBytes));
  const bool bSoundLists = tallix::test::RankedListFault(second).empty();
  if (bSoundLists) Check(freshBytes.m_bytes == secondBytes.m_bytes);

  if (!bSoundLists || !tallix::test::RankedListFault(first).empty()) return 0;
  Check(tallix::test::RankedListFault(merged).empty());
  // The second file's first values, renamed into each other, then removed.
  for (size_t c = 0; c < tallix::kCategoryCount; ++c) {
    const tallix::CountMap& map = merged.m_maps[c];
    if (map.GetCount() < 2) continue;
    const tallix::CSharedString a = map.begin()->strValue;
    const tallix::CSharedString b = (map.begin() + 1)->strValue;
    const tallix::CSharedString last = (map.end() - 1)->strValue;
    if (!b.IsEmpty()) tallix::RenameValue(merged, static_cast<int>(c), a.View(), b.View());
    Check(tallix::test::RankedListFault(merged).empty());
    tallix::RemoveValue(merged, static_cast<int>(c), last.View());
    Check(tallix::test::RankedListFault(merged).empty());
  }
  return 0;
}
