#include "tools/formats/counts_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/stats/database_bytes.h"
#include "tests/tools/testing/bad_counts_csv.h"
#include "tests/tools/testing/store_plays.h"
#include "tools/formats/value_order.h"

namespace tallix {
namespace {

using test::Play;

using test::ContentsOf;


// Twelve artists played once each, in reverse order of their names: the list
// keeps the first ten played, in the order they came, and the last two are
// counted but not listed. Then "Mid" twice, which pushes out the tenth. Ten
// albums played twice fill their list before three more albums come once.
CPlayDatabase StoreWithTies() {
  CPlayDatabase db;
  for (char16_t name = u'L'; name >= u'A'; --name) Play(db, 4, std::u16string(1, name));
  for (int i = 0; i < 2; ++i) Play(db, 4, u"Mid");
  for (int i = 0; i < 20; ++i) Play(db, 1, u"Album " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
  for (const char16_t* album : {u"Banana", u"apple", u"cherry"}) Play(db, 1, album);
  return db;
}

std::vector<std::pair<std::u16string, int>> RowsOf(const CPlayDatabase& db, int category, size_t limit = SIZE_MAX) {
  std::vector<std::pair<std::u16string, int>> rows;
  for (const ValueRow& row : OrderedValues(db, category, limit)) {
    rows.emplace_back(std::u16string(row.pValue->strValue.View()), row.nRank);
  }
  return rows;
}

TEST(ValueOrder, ByCountThenRankedInListOrderThenByFoldedText) {
  const CPlayDatabase db = StoreWithTies();
  const std::vector<std::pair<std::u16string, int>> artists = {
      {u"Mid", 1}, {u"L", 2}, {u"K", 3}, {u"J", 4}, {u"I", 5}, {u"H", 6}, {u"G", 7},
      {u"F", 8},   {u"E", 9}, {u"D", 10}, {u"A", 0}, {u"B", 0}, {u"C", 0}};
  EXPECT_EQ(RowsOf(db, 4), artists);
  EXPECT_EQ(RowsOf(db, 4, 3), decltype(artists)(artists.begin(), artists.begin() + 3));
  // Unranked ties by their text, case folded: "apple" before "Banana" though
  // 'B' is below 'a'.
  const auto albums = RowsOf(db, 1);
  ASSERT_EQ(albums.size(), 13u);
  EXPECT_EQ(albums[0], std::make_pair(std::u16string(u"Album 0"), 1));
  EXPECT_EQ(decltype(artists)(albums.begin() + 10, albums.end()),
            (decltype(artists){{u"apple", 0}, {u"Banana", 0}, {u"cherry", 0}}));
}

TEST(CountsCsv, WritesTheHeaderThenEveryValueWithItsRank) {
  CPlayDatabase db;
  Play(db, 0, u"Plain");
  Play(db, 0, u"Say \"hi\", twice");
  Play(db, 0, u"Say \"hi\", twice");
  Play(db, 2, u"Two\nlines");
  Play(db, 5, u"Lone \xD800");
  const CountsCsv csv = CountsToCsv(db);
  EXPECT_EQ(csv.strText,
            "category,rank,value,plays\r\n"
            "Title,1,\"Say \"\"hi\"\", twice\",2\r\n"
            "Title,2,Plain,1\r\n"
            "Album Artist,1,\"Two\nlines\",1\r\n"
            "Genre,1,Lone \xEF\xBF\xBD,1\r\n");
  EXPECT_EQ(csv.nReplacedValues, 1u);
  EXPECT_EQ(CountsToCsv(db, 2).strText, "category,rank,value,plays\r\nAlbum Artist,1,\"Two\nlines\",1\r\n");
}

// What the export writes, the import makes into the same store: the same
// counts, and the same ranked lists, ties and all.
TEST(CountsCsv, ImportOfAnExportGivesTheSameCountsAndRankedLists) {
  CPlayDatabase db = StoreWithTies();
  for (const char16_t* title : {u"Comma, and \"quotes\"", u"Line\r\nbreak", u"\u65E5\u672C\u8A9E \U0001F3B5",
                                u" spaced ", u"Carriage\rreturn", u"Comma, and \"quotes\""}) {
    Play(db, 0, title);
  }
  CPlayDatabase imported;
  const std::optional<CsvError> error = CsvToCounts(CountsToCsv(db).strText, imported);
  ASSERT_FALSE(error) << error->nLine;
  EXPECT_EQ(ContentsOf(imported), ContentsOf(db));
  EXPECT_TRUE(imported.m_bDirty);
}

TEST(CountsCsv, ImportTakesAByteOrderMarkLineFeedsAndAnyRankAndFillsListsInFileOrder) {
  std::string emoji;  // 128 characters of two units each
  for (int i = 0; i < 128; ++i) emoji += "\xF0\x9F\x8E\xB5";
  CPlayDatabase db;
  const std::optional<CsvError> error = CsvToCounts(
      "\xEF\xBB\xBF"
      "category,rank,value,plays\n"
      "genre,x,Folk,007\n"
      "Genre,,Jazz,2147483647\n"
      "Genre,1,Blues,7\n"
      "Album Title,,\"" + emoji + "\",3\n",
      db);
  ASSERT_FALSE(error) << error->nLine;
  EXPECT_EQ(ContentsOf(db).lists[5], (test::StoreContents::Entries{{u"Jazz", INT32_MAX}, {u"Folk", 7}, {u"Blues", 7}}));
  ASSERT_EQ(db.m_maps[1].GetCount(), 1);
  EXPECT_EQ(db.m_maps[1].begin()->strValue.GetLength(), 256u);
}

TEST(CountsCsv, ImportRefusesBadInputNamingItsLine) {
  for (const test::BadCountsCsv& c : test::kBadCountsCsv) {
    CPlayDatabase db;
    const std::optional<CsvError> error = CsvToCounts(c.text, db);
    ASSERT_TRUE(error) << c.pszName;
    EXPECT_EQ(error->nLine, c.nLine) << c.pszName;
    EXPECT_NE(error->strMessage.find(c.pszMessagePart), std::u16string::npos) << c.pszName;
  }
}

}  // namespace
}  // namespace tallix
