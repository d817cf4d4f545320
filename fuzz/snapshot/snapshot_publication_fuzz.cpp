// Feeds arbitrary headers (as a client may leave them) and store contents to the
// publication. The block is exactly 6452 bytes on the heap, so AddressSanitizer
// reports any write past it; the published bytes are then checked against what
// the header allows: nothing outside its lists changes, every field ends in a
// NUL and is zero after it, every entry holds its value's prefix and count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "snapshot/snapshot_writer.h"
#include "snapshot/tallix_list.h"
#include "stats/categories.h"
#include "stats/play_database.h"

namespace {

using namespace tallix;

class Input {
 public:
  Input(const uint8_t* pData, size_t nSize) : m_pData(pData), m_nSize(nSize) {}
  bool Empty() const { return m_nPos >= m_nSize; }
  uint8_t Byte() { return Empty() ? 0 : m_pData[m_nPos++]; }
  uint32_t U32() {
    uint32_t n = 0;
    for (int k = 0; k < 4; ++k) n |= static_cast<uint32_t>(Byte()) << (8 * k);
    return n;
  }

 private:
  const uint8_t* m_pData;
  size_t m_nSize;
  size_t m_nPos = 0;
};

void Check(bool bCondition) {
  if (!bCondition) std::abort();
}

uint32_t Limit(uint32_t nValue, uint32_t nGeometry) { return nValue < nGeometry ? nValue : nGeometry; }

// The field as the publication must leave it: the source's units up to its
// first NUL, at most nCapacity - 1 of them when it did not fit, then zeros.
void CheckField(const TallixTextUnit* pField, const char16_t* pszSource, uint32_t nCapacity) {
  size_t nLength = 0;
  while (pszSource[nLength] != u'\0') ++nLength;
  const size_t nKept = nLength < nCapacity ? nLength : nCapacity - 1;
  for (size_t k = 0; k < TALLIX_CHARS_PER_TEXT; ++k) {
    Check(static_cast<char16_t>(pField[k]) == (k < nKept ? pszSource[k] : u'\0'));
  }
}

bool IsZero(const void* p, size_t n) {
  const auto* pBytes = static_cast<const unsigned char*>(p);
  for (size_t k = 0; k < n; ++k) {
    if (pBytes[k] != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  Input input(pData, nSize);
  auto pBlock = std::make_unique<unsigned char[]>(TALLIX_SHARED_LIST_SIZE);
  SharedListHeader header{input.U32(), input.U32(), input.U32()};
  std::memcpy(pBlock.get(), &header, sizeof header);
  std::memset(pBlock.get() + sizeof header, input.Byte(), TALLIX_SHARED_LIST_SIZE - sizeof header);

  CPlayDatabase database;
  while (!input.Empty()) {
    const int nList = input.Byte() % kCategoryCount;
    const auto nCount = static_cast<int32_t>(input.U32());
    const size_t nLength = input.Byte();  // up to 255 units: well past a field
    std::u16string text;
    for (size_t k = 0; k < nLength && !input.Empty(); ++k) {
      text.push_back(static_cast<char16_t>(input.Byte() | input.Byte() << 8));
    }
    database.m_lists[nList].Update(CountedValue(CSharedString(text), nCount));
  }

  const auto pBefore = std::make_unique<unsigned char[]>(TALLIX_SHARED_LIST_SIZE);
  std::memcpy(pBefore.get(), pBlock.get(), TALLIX_SHARED_LIST_SIZE);
  tallix::PublishToView(pBlock.get(), database);

  const auto* pSnapshot = reinterpret_cast<const SharedListSnapshot*>(pBlock.get());
  const auto* pOld = reinterpret_cast<const SharedListSnapshot*>(pBefore.get());
  Check(std::memcmp(&pSnapshot->header, &pOld->header, sizeof header) == 0);
  const uint32_t nLists = Limit(header.nListCount, TALLIX_LIST_COUNT);
  const uint32_t nItems = Limit(header.nItemsPerList, TALLIX_ITEMS_PER_LIST);
  const uint32_t nChars = Limit(header.nCharsPerText, TALLIX_CHARS_PER_TEXT);
  for (uint32_t i = 0; i < TALLIX_LIST_COUNT; ++i) {
    const SharedListBlock& block = pSnapshot->lists[i];
    if (i >= nLists) {
      Check(std::memcmp(&block, &pOld->lists[i], sizeof block) == 0);
      continue;
    }
    if (nChars == 0) {
      Check(IsZero(&block, sizeof block));
      continue;
    }
    CheckField(block.szTitle, kCategories[i].pszTitle, nChars);
    const COrderedList& list = database.m_lists[i];
    for (uint32_t j = 0; j < TALLIX_ITEMS_PER_LIST; ++j) {
      const SharedListItem& item = block.items[j];
      if (j < nItems && static_cast<int>(j) < list.GetCount()) {
        const CountedValue& entry = list.GetAt(static_cast<int>(j));
        CheckField(item.szText, entry.strValue.GetData(), nChars);
        Check(item.nCount == entry.nCount);
      } else {
        Check(IsZero(&item, sizeof item));
      }
    }
  }
  return 0;
}
