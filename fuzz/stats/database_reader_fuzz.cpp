// The database reader on any bytes: it must never crash, and what it loads
// must be a sound store that saves and loads back the same.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "stats/database_codec.h"
#include "stats/key_folding.h"
#include "stats/memory_stream.h"

namespace {

using tallix::CountedValue;
using tallix::CPlayDatabase;

// Reads in pieces of a size taken from the input, so that records straddle
// the reader's refills at every place.
class CPiecewiseSource : public tallix::IByteSource {
 public:
  CPiecewiseSource(const uint8_t* pData, size_t size, size_t piece) : m_inner(pData, size), m_nPiece(piece) {}
  bool Read(void* pBuffer, size_t size, size_t& nRead) override {
    return m_inner.Read(pBuffer, std::min(size, m_nPiece), nRead);
  }
  uint64_t GetRemainingBound() const noexcept override { return m_inner.GetRemainingBound(); }

 private:
  tallix::CMemorySource m_inner;
  size_t m_nPiece;
};

void Check(bool bCondition) {
  if (!bCondition) std::abort();
}

void CheckSound(const CPlayDatabase& db) {
  for (int i = 0; i < tallix::kCategoryCount; ++i) {
    const tallix::COrderedList& list = db.m_lists[i];
    Check(list.GetCount() <= list.m_nLimit);
    for (int k = 0; k < list.GetCount(); ++k) {
      Check(list.GetAt(k).strValue.GetLength() <= tallix::kMaxRecordLength);
      if (k > 0) Check(list.GetAt(k).nCount <= list.GetAt(k - 1).nCount);
    }
    int entries = 0;
    for (const CountedValue& entry : db.m_maps[i]) {
      ++entries;
      Check(entry.strValue.View().find(u'\0') == std::u16string_view::npos);
      Check(db.m_maps[i].Find(entry.strValue.View()) == &entry);
    }
    Check(entries == db.m_maps[i].GetCount());
  }
}

bool SameContents(const CPlayDatabase& a, const CPlayDatabase& b) {
  for (int i = 0; i < tallix::kCategoryCount; ++i) {
    if (a.m_lists[i].GetCount() != b.m_lists[i].GetCount() || a.m_maps[i].GetCount() != b.m_maps[i].GetCount()) {
      return false;
    }
    for (int k = 0; k < a.m_lists[i].GetCount(); ++k) {
      if (a.m_lists[i].GetAt(k).strValue != b.m_lists[i].GetAt(k).strValue ||
          a.m_lists[i].GetAt(k).nCount != b.m_lists[i].GetAt(k).nCount) {
        return false;
      }
    }
    for (const CountedValue& entry : a.m_maps[i]) {
      const CountedValue* pOther = b.m_maps[i].Find(entry.strValue.View());
      if (!pOther || pOther->strValue != entry.strValue || pOther->nCount != entry.nCount) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
  if (size == 0) return 0;
  const size_t piece = 1 + pData[0] % 64 * 37;
  CPlayDatabase db;
  CPiecewiseSource source(pData + 1, size - 1, piece);
  tallix::ReadDatabase(source, db);
  CheckSound(db);

  tallix::CMemorySink sink;
  Check(tallix::WriteDatabase(db, sink));
  CPlayDatabase again;
  tallix::CMemorySource written(sink.m_bytes);
  Check(tallix::ReadDatabase(written, again));
  Check(SameContents(db, again));
  return 0;
}
