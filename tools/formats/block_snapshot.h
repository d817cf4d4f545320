// What a client makes of one copy of the shared block: the header as the block
// states it, and the rankings that the header allows, read no further than the
// block's fixed geometry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tallix {

struct SnapshotEntry {
  int nRank = 0;  // 1 for the most-played value
  std::u16string strText;
  int32_t nCount = 0;
  bool bCut = false;  // the field held no NUL within the readable units
};

struct SnapshotList {
  std::u16string strTitle;
  bool bTitleCut = false;
  std::vector<SnapshotEntry> entries;  // filled entries only, best first
};

struct BlockSnapshot {
  // The header as stored in the block, whatever it says.
  uint32_t nListCount = 0;
  uint32_t nItemsPerList = 0;
  uint32_t nCharsPerText = 0;
  // False when the header differs from the geometry the server writes; the
  // lists were then read within the smaller of the two.
  bool bHeaderExpected = false;
  std::vector<SnapshotList> lists;

  bool HasCutTexts() const;
};

}  // namespace tallix
