#include "stats/play_database.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace tallix {
namespace {

CategoryValues Play(int category, std::initializer_list<const char16_t*> texts) {
  CategoryValues values;
  for (const char16_t* p : texts) values[static_cast<size_t>(category)].emplace_back(p);
  return values;
}

TEST(PlayDatabase, ANewStoreIsEmptyAndUnchanged) {
  CPlayDatabase db;
  EXPECT_FALSE(db.m_bDirty);
  for (int i = 0; i < kCategoryCount; ++i) {
    EXPECT_EQ(db.m_lists[i].GetCount(), 0);
    EXPECT_EQ(db.m_maps[i].GetCount(), 0);
  }
}

TEST(PlayDatabase, CountsEachValueInItsOwnCategory) {
  CPlayDatabase db;
  CategoryValues values;
  values[0] = {CSharedString(u"Song (Band)")};
  values[4] = {CSharedString(u"Band"), CSharedString(u"Guest")};
  db.RecordValues(values);
  EXPECT_TRUE(db.m_bDirty);
  EXPECT_EQ(db.m_maps[0].GetCount(), 1);
  EXPECT_EQ(db.m_maps[4].GetCount(), 2);
  EXPECT_EQ(db.m_lists[4].GetAt(1).strValue.View(), u"Guest");
  for (int i : {1, 2, 3, 5, 6}) EXPECT_EQ(db.m_maps[i].GetCount(), 0);
}

TEST(PlayDatabase, EmptyTextsCountNothingAndLeaveTheStoreUnchanged) {
  CPlayDatabase db;
  db.RecordValues(Play(2, {u"", u""}));
  db.RecordValues(CategoryValues());
  EXPECT_FALSE(db.m_bDirty);
  EXPECT_EQ(db.m_maps[2].GetCount(), 0);
  EXPECT_EQ(db.m_lists[2].GetCount(), 0);
}

TEST(PlayDatabase, TheSameTextTwiceInOnePlayCountsTwice) {
  CPlayDatabase db;
  db.RecordValues(Play(5, {u"Rock", u"Rock"}));
  ASSERT_EQ(db.m_lists[5].GetCount(), 1);
  EXPECT_EQ(db.m_lists[5].GetAt(0).nCount, 2);
}

// The list receives the map's entry, so it shows the text first counted.
TEST(PlayDatabase, TheListShowsTheTextFirstCounted) {
  CPlayDatabase db;
  db.RecordValues(Play(4, {u"Abba"}));
  db.RecordValues(Play(4, {u"ABBA"}));
  ASSERT_EQ(db.m_lists[4].GetCount(), 1);
  EXPECT_EQ(db.m_lists[4].GetAt(0).strValue.View(), u"Abba");
  EXPECT_EQ(db.m_lists[4].GetAt(0).nCount, 2);
  EXPECT_EQ(db.m_maps[4].GetCount(), 1);
}

TEST(PlayDatabase, AccentedCapitalsCountAsTheirOwnValues) {
  CPlayDatabase db;
  db.RecordValues(Play(6, {u"\u00c9", u"\u00e9"}));
  EXPECT_EQ(db.m_maps[6].GetCount(), 2);
  EXPECT_EQ(db.m_lists[6].GetCount(), 2);
}

TEST(PlayDatabase, ClearAllEmptiesEverythingAndMarksTheStoreChanged) {
  CPlayDatabase db;
  for (int i = 0; i < kCategoryCount; ++i) db.RecordValues(Play(i, {u"x", u"y"}));
  db.m_bDirty = false;
  db.ClearAll();
  EXPECT_TRUE(db.m_bDirty);
  for (int i = 0; i < kCategoryCount; ++i) {
    EXPECT_EQ(db.m_lists[i].GetCount(), 0);
    EXPECT_EQ(db.m_maps[i].GetCount(), 0);
    EXPECT_EQ(db.m_lists[i].m_nLimit, 10);
  }
  db.RecordValues(Play(3, {u"x"}));
  EXPECT_EQ(db.m_lists[3].GetAt(0).nCount, 1);
}

// Eleven values: the ranked list keeps the ten best while the map keeps all.
TEST(PlayDatabase, TheMapKeepsEveryValueTheListOnlyTheTenBest) {
  CPlayDatabase db;
  for (const char16_t* p : {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j", u"k"}) {
    db.RecordValues(Play(1, {p}));
  }
  db.RecordValues(Play(1, {u"k"}));
  EXPECT_EQ(db.m_maps[1].GetCount(), 11);
  ASSERT_EQ(db.m_lists[1].GetCount(), 10);
  EXPECT_EQ(db.m_lists[1].GetAt(0).strValue.View(), u"k");
  EXPECT_EQ(db.m_lists[1].GetAt(9).strValue.View(), u"i");
}

// Each value gains the plays at once, ranked by the same rule: a run of
// such plays ends as the same run of single plays does.
TEST(PlayDatabase, SeveralPlaysAtOnceCountAsManySinglePlays) {
  struct Plays {
    CategoryValues values;
    int32_t nPlays;
  };
  const Plays plays[] = {
      {Play(5, {u"Rock", u"Jazz"}), 3},
      {Play(5, {u"Pop"}), 4},
      {Play(5, {u"Jazz", u"", u"Jazz"}), 1},
      {Play(5, {u"ROCK"}), 2},
  };
  CPlayDatabase atOnce;
  CPlayDatabase oneByOne;
  for (const Plays& p : plays) {
    atOnce.RecordValues(p.values, p.nPlays);
    for (int32_t i = 0; i < p.nPlays; ++i) oneByOne.RecordValues(p.values);
  }
  ASSERT_EQ(atOnce.m_lists[5].GetCount(), oneByOne.m_lists[5].GetCount());
  for (int i = 0; i < atOnce.m_lists[5].GetCount(); ++i) {
    EXPECT_EQ(atOnce.m_lists[5].GetAt(i).strValue.View(), oneByOne.m_lists[5].GetAt(i).strValue.View()) << i;
    EXPECT_EQ(atOnce.m_lists[5].GetAt(i).nCount, oneByOne.m_lists[5].GetAt(i).nCount) << i;
  }
  // Jazz reached 5 first; Rock (first counted so) then passed Pop.
  EXPECT_EQ(atOnce.m_lists[5].GetAt(0).strValue.View(), u"Jazz");
  EXPECT_EQ(atOnce.m_lists[5].GetAt(1).strValue.View(), u"Rock");
  EXPECT_EQ(atOnce.m_lists[5].GetAt(1).nCount, 5);
  EXPECT_EQ(atOnce.m_maps[5].GetCount(), 3);
  EXPECT_TRUE(atOnce.m_bDirty);
}

TEST(PlayDatabase, AddPlaysCountsOneTextAndSkipsNothingElse) {
  CPlayDatabase db;
  db.AddPlays(3, CSharedString(u"Composer"), 6);
  db.AddPlays(3, CSharedString(u"composer"), 2);
  EXPECT_TRUE(db.m_bDirty);
  ASSERT_EQ(db.m_lists[3].GetCount(), 1);
  EXPECT_EQ(db.m_lists[3].GetAt(0).strValue.View(), u"Composer");
  EXPECT_EQ(db.m_lists[3].GetAt(0).nCount, 8);
  for (int i : {0, 1, 2, 4, 5, 6}) EXPECT_EQ(db.m_maps[i].GetCount(), 0);
}

// A value imported with the greatest count there is, then played: the count
// stays, and the value is ranked once.
TEST(PlayDatabase, APlayOfAValueAtTheGreatestCountKeepsItRankedOnce) {
  CPlayDatabase db;
  db.AddPlays(0, CSharedString(u"Song"), INT32_MAX);
  db.RecordValues(Play(0, {u"Song"}));
  ASSERT_EQ(db.m_lists[0].GetCount(), 1);
  EXPECT_EQ(db.m_lists[0].GetAt(0).nCount, INT32_MAX);
}

}  // namespace
}  // namespace tallix
