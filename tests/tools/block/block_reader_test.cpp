#include "tools/block/block_reader.h"

#include <gtest/gtest.h>

#include "tests/tools/testing/block_fixture.h"

namespace tallix {
namespace {

using test::ExpectedHeaderBlock;
using test::PutEntry;
using test::PutText;

TEST(BlockReader, ReadsTitlesAndFilledEntriesInRankOrder) {
  SharedListSnapshot block = ExpectedHeaderBlock();
  PutText(block.lists[0].szTitle, u"Title");
  PutEntry(block, 0, 0, u"First", 5);
  PutEntry(block, 0, 1, u"Second", 3);
  PutText(block.lists[6].szTitle, u"Language");

  const BlockSnapshot snapshot = ReadBlock(block);

  EXPECT_TRUE(snapshot.bHeaderExpected);
  ASSERT_EQ(snapshot.lists.size(), 7u);
  EXPECT_EQ(snapshot.lists[0].strTitle, u"Title");
  ASSERT_EQ(snapshot.lists[0].entries.size(), 2u);
  EXPECT_EQ(snapshot.lists[0].entries[0].nRank, 1);
  EXPECT_EQ(snapshot.lists[0].entries[0].strText, u"First");
  EXPECT_EQ(snapshot.lists[0].entries[0].nCount, 5);
  EXPECT_EQ(snapshot.lists[0].entries[1].strText, u"Second");
  EXPECT_EQ(snapshot.lists[6].strTitle, u"Language");
  EXPECT_TRUE(snapshot.lists[6].entries.empty());
  EXPECT_FALSE(snapshot.HasCutTexts());
}

TEST(BlockReader, ReadsATextOfThirtyNineUnitsWhole) {
  SharedListSnapshot block = ExpectedHeaderBlock();
  const std::u16string text(39, u'x');
  PutEntry(block, 2, 0, text, 1);

  const BlockSnapshot snapshot = ReadBlock(block);

  ASSERT_EQ(snapshot.lists[2].entries.size(), 1u);
  EXPECT_EQ(snapshot.lists[2].entries[0].strText, text);
  EXPECT_FALSE(snapshot.lists[2].entries[0].bCut);
}

TEST(BlockReader, StopsAFieldWithoutItsNulAtTheFieldsEnd) {
  SharedListSnapshot block = ExpectedHeaderBlock();
  PutText(block.lists[0].szTitle, std::u16string(40, u'T'));
  PutEntry(block, 0, 0, std::u16string(40, u'A'), 7);  // the count follows the text directly

  const BlockSnapshot snapshot = ReadBlock(block);

  EXPECT_EQ(snapshot.lists[0].strTitle, std::u16string(40, u'T'));
  EXPECT_TRUE(snapshot.lists[0].bTitleCut);
  ASSERT_EQ(snapshot.lists[0].entries.size(), 1u);
  EXPECT_EQ(snapshot.lists[0].entries[0].strText, std::u16string(40, u'A'));
  EXPECT_TRUE(snapshot.lists[0].entries[0].bCut);
  EXPECT_EQ(snapshot.lists[0].entries[0].nCount, 7);
  EXPECT_TRUE(snapshot.HasCutTexts());
}

struct HeaderCase {
  const char* name;
  SharedListHeader header;
  size_t nLists;      // lists read
  size_t nEntries;    // entries read of list 0
  size_t nTextUnits;  // units read of list 0's first text
};

class BlockReaderHeader : public testing::TestWithParam<HeaderCase> {};

// Every list of the block is full, every text fills its field: whatever the
// header says, nothing is read beyond the fixed geometry.
TEST_P(BlockReaderHeader, IsReportedAndReadOnlyWithinTheGeometry) {
  const HeaderCase& c = GetParam();
  SharedListSnapshot block = ExpectedHeaderBlock();
  for (int i = 0; i < TALLIX_LIST_COUNT; ++i) {
    PutText(block.lists[i].szTitle, std::u16string(40, u'T'));
    for (int j = 0; j < TALLIX_ITEMS_PER_LIST; ++j) PutEntry(block, i, j, std::u16string(40, u'v'), 10 - j);
  }
  block.header = c.header;

  const BlockSnapshot snapshot = ReadBlock(block);

  EXPECT_FALSE(snapshot.bHeaderExpected);
  EXPECT_EQ(snapshot.nListCount, c.header.nListCount);
  EXPECT_EQ(snapshot.nItemsPerList, c.header.nItemsPerList);
  EXPECT_EQ(snapshot.nCharsPerText, c.header.nCharsPerText);
  ASSERT_EQ(snapshot.lists.size(), c.nLists);
  if (c.nLists == 0) return;
  ASSERT_EQ(snapshot.lists[0].entries.size(), c.nEntries);
  if (c.nEntries == 0) return;
  EXPECT_EQ(snapshot.lists[0].entries[0].strText.size(), c.nTextUnits);
  EXPECT_EQ(snapshot.lists[0].entries[0].nCount, 10);
}

INSTANTIATE_TEST_SUITE_P(HostileHeaders, BlockReaderHeader,
                         testing::Values(HeaderCase{"ThousandLists", {1000, 10, 40}, 7, 10, 40},
                                         HeaderCase{"HugeEverything", {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, 7, 10, 40},
                                         HeaderCase{"NoLists", {0, 10, 40}, 0, 0, 0},
                                         HeaderCase{"ThreeLists", {3, 10, 40}, 3, 10, 40},
                                         HeaderCase{"NoItems", {7, 0, 40}, 7, 0, 0},
                                         HeaderCase{"FiveUnits", {7, 10, 5}, 7, 10, 5},
                                         // No text can be read; the counts still are.
                                         HeaderCase{"NoChars", {7, 10, 0}, 7, 10, 0}),
                         [](const testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tallix
