#include "tools/top/table_writer.h"

#include <gtest/gtest.h>

namespace tallix {
namespace {

BlockSnapshot OneListSnapshot() {
  BlockSnapshot snapshot;
  snapshot.nListCount = 7;
  snapshot.nItemsPerList = 10;
  snapshot.nCharsPerText = 40;
  snapshot.bHeaderExpected = true;
  snapshot.lists.push_back({u"Genre", false, {{1, u"Ambient", 12, false}, {2, u"Folk", 3, false}}});
  snapshot.lists.push_back({u"Language", false, {}});
  return snapshot;
}

TEST(SnapshotTable, ShowsEachTitleThenItsRankedValuesWithCountsAligned) {
  const std::u16string table = SnapshotToTable(OneListSnapshot());
  EXPECT_EQ(table.find(u"Genre"), 0u);
  const size_t ambient = table.find(u"   1  Ambient");
  const size_t folk = table.find(u"   2  Folk");
  ASSERT_NE(ambient, std::u16string::npos) << std::string(table.begin(), table.end());
  ASSERT_NE(folk, std::u16string::npos);
  // Both counts end in the same column.
  const size_t ambientEnd = table.find(u'\n', ambient) - ambient;
  const size_t folkEnd = table.find(u'\n', folk) - folk;
  EXPECT_EQ(ambientEnd, folkEnd);
  EXPECT_EQ(table.substr(ambient + ambientEnd - 2, 2), u"12");
}

TEST(SnapshotTable, SaysSoForACategoryWithNothingCounted) {
  const std::u16string table = SnapshotToTable(OneListSnapshot());
  EXPECT_NE(table.find(u"Language"), std::u16string::npos);
  EXPECT_NE(table.find(u"(nothing counted yet)"), std::u16string::npos);
}

TEST(SnapshotTable, StartsWithAWarningForAnUnexpectedHeader) {
  BlockSnapshot snapshot = OneListSnapshot();
  snapshot.nListCount = 1000;
  snapshot.bHeaderExpected = false;
  const std::u16string table = SnapshotToTable(snapshot);
  EXPECT_EQ(table.find(u"warning: the block's header says 1000 lists"), 0u);
  EXPECT_TRUE(HeaderWarning(OneListSnapshot()).empty());
}

TEST(SnapshotTable, MarksATextThatHadNoEndInItsField) {
  BlockSnapshot snapshot = OneListSnapshot();
  snapshot.lists[0].entries[1].bCut = true;
  const std::u16string table = SnapshotToTable(snapshot);
  EXPECT_NE(table.find(u"3  (no end in its field)"), std::u16string::npos);
}

TEST(SnapshotTable, ShowsControlCharactersFromTheBlockAsReplacementCharacters) {
  BlockSnapshot snapshot = OneListSnapshot();
  snapshot.lists[0].strTitle = u"Gen\x1B[2Jre";
  snapshot.lists[0].entries[0].strText = u"line\nbreak\r\x7F\x9B";
  const std::u16string table = SnapshotToTable(snapshot);
  EXPECT_EQ(table.find(u'\x1B'), std::u16string::npos);
  EXPECT_NE(table.find(u"Gen\uFFFD[2Jre"), std::u16string::npos);
  EXPECT_NE(table.find(u"line\uFFFDbreak\uFFFD\uFFFD\uFFFD"), std::u16string::npos);
  EXPECT_EQ(table.find(u'\r'), std::u16string::npos);
}

}  // namespace
}  // namespace tallix
