#include "tools/library_import/library_counts.h"

#include <gtest/gtest.h>

#include "tests/stats/database_bytes.h"
#include "tests/tools/testing/store_plays.h"
#include "tools/counts_file/counts_file.h"

namespace tallix {
namespace {

using test::ContentsOf;
using test::Play;

TEST(ParsePlayCount, TakesDecimalDigitsAloneAndNamesWhyAnythingElseAddsNothing) {
  struct Case {
    std::u16string_view text;
    std::optional<SkipReason> skip;
    int32_t nPlays;
  };
  const Case cases[] = {
      {u"1", std::nullopt, 1},
      {u"42", std::nullopt, 42},
      {u"007", std::nullopt, 7},
      {u"2147483647", std::nullopt, INT32_MAX},
      {u"2147483648", std::nullopt, INT32_MAX},  // beyond what a count holds: the greatest
      {u"99999999999999999999999", std::nullopt, INT32_MAX},
      {u"0", SkipReason::kNoPlays, 0},
      {u"000", SkipReason::kNoPlays, 0},
      {u"-3", SkipReason::kNegative, 0},
      {u"-", SkipReason::kNotANumber, 0},
      {u"+5", SkipReason::kNotANumber, 0},
      {u"--5", SkipReason::kNotANumber, 0},
      {u"12a", SkipReason::kNotANumber, 0},
      {u"1.5", SkipReason::kNotANumber, 0},
      {u"1 2", SkipReason::kNotANumber, 0},
      {u"1e3", SkipReason::kNotANumber, 0},
      {u"0x10", SkipReason::kNotANumber, 0},
      {u"", SkipReason::kNotANumber, 0},
      {u"\uFF11", SkipReason::kNotANumber, 0},  // a full-width digit one
      {u"\u0663", SkipReason::kNotANumber, 0},  // an Arabic-Indic digit three
  };
  for (const Case& c : cases) {
    int32_t nPlays = -1;
    EXPECT_EQ(ParsePlayCount(c.text, nPlays), c.skip) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(nPlays, c.nPlays) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(HasCounts, OnlyAStoreWithAValue) {
  CPlayDatabase db;
  EXPECT_FALSE(HasCounts(db));
  db.ClearAll();
  EXPECT_FALSE(HasCounts(db));
  Play(db, 6, u"en");
  EXPECT_TRUE(HasCounts(db));
}

TEST(AddLibraryCounts, IntoAnEmptyStoreGivesTheAdditionsThemselves) {
  CPlayDatabase additions;
  // Ties in the ranked list, and more values than it holds.
  for (char16_t c = u'a'; c <= u'l'; ++c) Play(additions, 0, std::u16string(1, c), c < u'f' ? 3 : 2);
  Play(additions, 5, u"Rock", 4);
  CPlayDatabase db;
  AddLibraryCounts(db, additions);
  EXPECT_EQ(ContentsOf(db), ContentsOf(additions));
  EXPECT_TRUE(db.m_bDirty);
}

TEST(AddLibraryCounts, AddsToTheFilesCountsAsTheStoreCounts) {
  CPlayDatabase db;
  Play(db, 4, u"ABBA", 5);
  Play(db, 4, u"Low", 2);
  db.m_maps[5].SetEntry(CSharedString(u"Rock"), INT32_MAX - 1);
  db.m_lists[5].Update(CountedValue(CSharedString(u"Rock"), INT32_MAX - 1));
  db.m_bDirty = false;

  CPlayDatabase additions;
  Play(additions, 4, u"Abba", 1);  // the same key: the file's text stays
  Play(additions, 4, u"Low", 4);
  Play(additions, 4, u"New", 1);
  Play(additions, 5, u"Rock", 3);  // saturates
  AddLibraryCounts(db, additions);

  const test::StoreContents contents = ContentsOf(db);
  EXPECT_EQ(contents.maps[4], (test::StoreContents::Entries{{u"ABBA", 6}, {u"Low", 6}, {u"New", 1}}));
  // Low, ranked first among the additions, reached 6 before ABBA did.
  EXPECT_EQ(contents.lists[4], (test::StoreContents::Entries{{u"Low", 6}, {u"ABBA", 6}, {u"New", 1}}));
  EXPECT_EQ(contents.maps[5], (test::StoreContents::Entries{{u"Rock", INT32_MAX}}));
  EXPECT_EQ(contents.lists[5], (test::StoreContents::Entries{{u"Rock", INT32_MAX}}));
  EXPECT_TRUE(db.m_bDirty);
}

TEST(AddLibraryCounts, TheAdditionsRankedValuesLeadAmongEqualCounts) {
  CPlayDatabase db;
  CPlayDatabase additions;
  Play(additions, 1, u"Zeta", 2);
  Play(additions, 1, u"Alpha", 2);
  Play(db, 1, u"Other", 1);
  AddLibraryCounts(db, additions);
  const test::StoreContents contents = ContentsOf(db);
  EXPECT_EQ(contents.lists[1], (test::StoreContents::Entries{{u"Zeta", 2}, {u"Alpha", 2}, {u"Other", 1}}));
}

}  // namespace
}  // namespace tallix
