#include "tools/curation/value_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/stats/database_bytes.h"
#include "tests/tools/curation/store_checks.h"

namespace tallix {
namespace {

using Entries = test::StoreContents::Entries;

// Titles counted in this order: b and c tie, k is left out of the full list.
CPlayDatabase Titles() {
  CPlayDatabase db;
  const std::pair<const char16_t*, int32_t> plays[] = {
      {u"Beatles", 5}, {u"The Beatles", 3}, {u"c", 3}, {u"d", 2}, {u"e", 2}, {u"f", 1}, {u"g", 1},
      {u"h", 1}, {u"i", 1}, {u"j", 1}, {u"k", 1}, {u"l", 1}};
  for (const auto& [text, count] : plays) db.AddPlays(0, CSharedString(text), count);
  db.AddPlays(4, CSharedString(u"Beatles"), 7);
  db.m_bDirty = false;
  return db;
}

Entries ListOf(const CPlayDatabase& db) { return test::ContentsOf(db).lists[0]; }

std::string Name(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(RenameValue, MovesThePlaysToTheNewTextOrTheValueItNames) {
  struct Case {
    const char16_t* pszOld;
    const char16_t* pszNew;
    RenameKind kind;
    int32_t nCountAfter;
    Entries list;
  };
  const Case cases[] = {
      // The same value: its text changes, in its place.
      {u"BEATLES", u"BeatleS", RenameKind::kCaseFix, 5,
       {{u"BeatleS", 5}, {u"The Beatles", 3}, {u"c", 3}, {u"d", 2}, {u"e", 2}, {u"f", 1}, {u"g", 1}, {u"h", 1},
        {u"i", 1}, {u"j", 1}}},
      // A new value with the old one's plays takes its place.
      {u"beatles", u"Beetles", RenameKind::kNewName, 5,
       {{u"Beetles", 5}, {u"The Beatles", 3}, {u"c", 3}, {u"d", 2}, {u"e", 2}, {u"f", 1}, {u"g", 1}, {u"h", 1},
        {u"i", 1}, {u"j", 1}}},
      // An existing value gets the plays and keeps its text; the freed place
      // goes to the first value counted of those left out.
      {u"Beatles", u"the beatles", RenameKind::kMerge, 8,
       {{u"The Beatles", 8}, {u"c", 3}, {u"d", 2}, {u"e", 2}, {u"f", 1}, {u"g", 1}, {u"h", 1}, {u"i", 1},
        {u"j", 1}, {u"k", 1}}},
      // A value moving up stops below its equals.
      {u"f", u"e", RenameKind::kMerge, 3,
       {{u"Beatles", 5}, {u"The Beatles", 3}, {u"c", 3}, {u"e", 3}, {u"d", 2}, {u"g", 1}, {u"h", 1}, {u"i", 1},
        {u"j", 1}, {u"k", 1}}},
      // A value left out reaching a listed one's count.
      {u"l", u"K", RenameKind::kMerge, 2,
       {{u"Beatles", 5}, {u"The Beatles", 3}, {u"c", 3}, {u"d", 2}, {u"e", 2}, {u"k", 2}, {u"f", 1}, {u"g", 1},
        {u"h", 1}, {u"i", 1}}},
  };
  for (const Case& c : cases) {
    CPlayDatabase db = Titles();
    const RenamePlan plan = RenameValue(db, 0, c.pszOld, c.pszNew);
    EXPECT_EQ(plan.refusal, EditRefusal::kNone) << Name(c.pszOld);
    EXPECT_EQ(plan.kind, c.kind) << Name(c.pszOld);
    EXPECT_EQ(plan.nCountAfter, c.nCountAfter) << Name(c.pszOld);
    EXPECT_EQ(ListOf(db), c.list) << Name(c.pszOld);
    EXPECT_EQ(db.m_maps[0].Find(c.pszOld) != nullptr, c.kind == RenameKind::kCaseFix) << Name(c.pszOld);
    const CountedValue* pAfter = db.m_maps[0].Find(c.pszNew);
    ASSERT_NE(pAfter, nullptr) << Name(c.pszOld);
    EXPECT_EQ(pAfter->nCount, c.nCountAfter) << Name(c.pszOld);
    EXPECT_EQ(db.m_maps[0].GetCount(), c.kind == RenameKind::kMerge ? 11 : 12) << Name(c.pszOld);
    // The artist of the same name is another category's.
    EXPECT_EQ(db.m_maps[4].Find(u"Beatles")->nCount, 7);
    EXPECT_TRUE(db.m_bDirty);
    EXPECT_EQ(test::RankedListFault(db), "") << Name(c.pszOld);
  }
}

TEST(RenameValue, AMergeStopsAtTheGreatestCountAndThePlanTellsItBeforehand) {
  CPlayDatabase db;
  db.AddPlays(1, CSharedString(u"a"), INT32_MAX - 1);
  db.AddPlays(1, CSharedString(u"b"), 9);
  const RenamePlan plan = PlanRename(db, 1, u"b", u"A");
  EXPECT_EQ(plan.kind, RenameKind::kMerge);
  EXPECT_EQ(plan.from.nCount, 9);
  EXPECT_EQ(plan.into.strValue.View(), u"a");
  EXPECT_EQ(plan.into.nCount, INT32_MAX - 1);
  EXPECT_EQ(plan.nCountAfter, INT32_MAX);
  EXPECT_EQ(db.m_maps[1].GetCount(), 2);  // only planned
  RenameValue(db, 1, u"b", u"A");
  EXPECT_EQ(test::ContentsOf(db).lists[1], (Entries{{u"a", INT32_MAX}}));
}

TEST(EditRefusals, LeaveTheStoreAsItWas) {
  const std::u16string tooLong(kMaxValueLength + 1, u'x');
  const std::u16string longest(kMaxValueLength, u'x');
  struct Case {
    int nCategory;
    std::u16string strOld;
    std::u16string strNew;
    EditRefusal rename;
  };
  const Case cases[] = {
      {0, u"Nobody", u"x", EditRefusal::kNoSuchValue},
      {1, u"c", u"x", EditRefusal::kNoSuchValue},  // a title, not an album
      {0, u"c", u"", EditRefusal::kNewTextEmpty},
      {0, u"c", tooLong, EditRefusal::kNewTextTooLong},
      {7, u"c", u"x", EditRefusal::kNoSuchCategory},
      {-1, u"c", u"x", EditRefusal::kNoSuchCategory},
  };
  const test::StoreContents before = test::ContentsOf(Titles());
  for (const Case& c : cases) {
    CPlayDatabase db = Titles();
    EXPECT_EQ(RenameValue(db, c.nCategory, c.strOld, c.strNew).refusal, c.rename) << int(c.rename);
    if (c.rename != EditRefusal::kNewTextEmpty && c.rename != EditRefusal::kNewTextTooLong) {
      EXPECT_EQ(RemoveValue(db, c.nCategory, c.strOld).refusal, c.rename) << int(c.rename);
    }
    EXPECT_EQ(test::ContentsOf(db), before) << int(c.rename);
    EXPECT_FALSE(db.m_bDirty);
  }
  CPlayDatabase db = Titles();
  EXPECT_EQ(RenameValue(db, 0, u"c", longest).refusal, EditRefusal::kNone);
}

TEST(RemoveValue, TheValueGoesWithItsPlaysAndTheFirstCountedOfThoseLeftOutTakesItsPlace) {
  CPlayDatabase db = Titles();
  const RemoveResult result = RemoveValue(db, 0, u"the BEATLES");
  EXPECT_EQ(result.refusal, EditRefusal::kNone);
  EXPECT_EQ(result.removed.strValue.View(), u"The Beatles");
  EXPECT_EQ(result.removed.nCount, 3);
  EXPECT_EQ(ListOf(db), (Entries{{u"Beatles", 5}, {u"c", 3}, {u"d", 2}, {u"e", 2}, {u"f", 1}, {u"g", 1}, {u"h", 1},
                                 {u"i", 1}, {u"j", 1}, {u"k", 1}}));
  EXPECT_EQ(db.m_maps[0].Find(u"The Beatles"), nullptr);
  EXPECT_TRUE(db.m_bDirty);
  // A value not listed goes from the map alone; the last ones leave a short list.
  for (const char16_t* text : {u"l", u"k", u"j", u"Beatles"}) EXPECT_EQ(RemoveValue(db, 0, text).refusal, EditRefusal::kNone);
  EXPECT_EQ(ListOf(db), (Entries{{u"c", 3}, {u"d", 2}, {u"e", 2}, {u"f", 1}, {u"g", 1}, {u"h", 1}, {u"i", 1}}));
  EXPECT_EQ(test::RankedListFault(db), "");
}

}  // namespace
}  // namespace tallix
