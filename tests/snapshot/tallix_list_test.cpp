#include "snapshot/tallix_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

extern "C" size_t TallixListSizeSeenFromC(void);
// tallix_list_layout.c, compiled as C89 and as C99.
extern "C" void TallixListLayout_c89(size_t* pOffsets);
extern "C" void TallixListLayout_c99(size_t* pOffsets);

namespace tallix {
namespace {

TEST(PublicHeader, CompilesToTheSameBlockSizeInC) { EXPECT_EQ(TallixListSizeSeenFromC(), 6452u); }

TEST(PublicHeader, StrictC89AndC99LayTheBlockOutByteForByteAsCxx) {
  // Block size, nCharsPerText, block 1, entry 1 of block 2, the last count,
  // one text unit: as the layout table gives them.
  const std::array<size_t, 6> expected = {6452, 8, 932, 1852 + 164, 6448, 2};
  SharedListSnapshot snapshot{};
  const auto* pStart = reinterpret_cast<const char*>(&snapshot);
  const std::array<size_t, 6> cxx = {
      sizeof snapshot,
      static_cast<size_t>(reinterpret_cast<const char*>(&snapshot.header.nCharsPerText) - pStart),
      static_cast<size_t>(reinterpret_cast<const char*>(snapshot.lists[1].szTitle) - pStart),
      static_cast<size_t>(reinterpret_cast<const char*>(snapshot.lists[2].items[1].szText) - pStart),
      static_cast<size_t>(reinterpret_cast<const char*>(&snapshot.lists[6].items[9].nCount) - pStart),
      sizeof snapshot.lists[0].items[0].szText[0]};
  EXPECT_EQ(cxx, expected);
  std::array<size_t, 6> c89{}, c99{};
  TallixListLayout_c89(c89.data());
  TallixListLayout_c99(c99.data());
  EXPECT_EQ(c89, expected);
  EXPECT_EQ(c99, expected);
}

}  // namespace
}  // namespace tallix
