#include "tools/block/block_reader.h"

#include <algorithm>

namespace tallix {

namespace {

struct ReadText {
  std::u16string strText;
  bool bCut = false;
};

ReadText ReadField(const TallixTextUnit (&field)[TALLIX_CHARS_PER_TEXT], uint32_t nUnits) {
  ReadText text;
  for (uint32_t k = 0; k < nUnits; ++k) {
    if (field[k] == 0) return text;
    text.strText += char16_t(field[k]);
  }
  // No NUL among the units the header allows: keep them, and say so.
  text.bCut = nUnits > 0;
  return text;
}

}  // namespace

bool BlockSnapshot::HasCutTexts() const {
  return std::any_of(lists.begin(), lists.end(), [](const SnapshotList& list) {
    return list.bTitleCut ||
           std::any_of(list.entries.begin(), list.entries.end(), [](const SnapshotEntry& entry) { return entry.bCut; });
  });
}

BlockSnapshot ReadBlock(const SharedListSnapshot& block) {
  BlockSnapshot snapshot;
  snapshot.nListCount = block.header.nListCount;
  snapshot.nItemsPerList = block.header.nItemsPerList;
  snapshot.nCharsPerText = block.header.nCharsPerText;
  snapshot.bHeaderExpected = snapshot.nListCount == TALLIX_LIST_COUNT &&
                             snapshot.nItemsPerList == TALLIX_ITEMS_PER_LIST &&
                             snapshot.nCharsPerText == TALLIX_CHARS_PER_TEXT;

  const uint32_t nLists = std::min<uint32_t>(snapshot.nListCount, TALLIX_LIST_COUNT);
  const uint32_t nItems = std::min<uint32_t>(snapshot.nItemsPerList, TALLIX_ITEMS_PER_LIST);
  const uint32_t nUnits = std::min<uint32_t>(snapshot.nCharsPerText, TALLIX_CHARS_PER_TEXT);
  for (uint32_t i = 0; i < nLists; ++i) {
    const SharedListBlock& source = block.lists[i];
    SnapshotList list;
    ReadText title = ReadField(source.szTitle, nUnits);
    list.strTitle = std::move(title.strText);
    list.bTitleCut = title.bCut;
    for (uint32_t j = 0; j < nItems; ++j) {
      ReadText text = ReadField(source.items[j].szText, nUnits);
      const int32_t nCount = source.items[j].nCount;
      // An entry the category does not fill is empty with the count 0.
      if (text.strText.empty() && !text.bCut && nCount == 0) continue;
      list.entries.push_back({int(j) + 1, std::move(text.strText), nCount, text.bCut});
    }
    snapshot.lists.push_back(std::move(list));
  }
  return snapshot;
}

}  // namespace tallix
