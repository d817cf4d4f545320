#include "tools/curation/counts_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "stats/database_codec.h"
#include "stats/memory_stream.h"
#include "tests/stats/database_bytes.h"
#include "tests/tools/curation/store_checks.h"

namespace tallix {
namespace {

using Entries = test::StoreContents::Entries;
using Plays = std::vector<std::pair<std::u16string, int32_t>>;

// A store whose title category counted these plays, in this order.
CPlayDatabase Played(const Plays& plays) {
  CPlayDatabase db;
  for (const auto& [text, count] : plays) db.AddPlays(0, CSharedString(text), count);
  return db;
}

Entries ListOf(const CPlayDatabase& db) { return test::ContentsOf(db).lists[0]; }
Entries MapOf(const CPlayDatabase& db) { return test::ContentsOf(db).maps[0]; }

std::vector<uint8_t> BytesOf(const CPlayDatabase& db) {
  CMemorySink sink;
  EXPECT_TRUE(WriteDatabase(db, sink));
  return sink.m_bytes;
}

Plays TenOnes() {
  Plays plays;
  for (char16_t c = u'a'; c < u'a' + 10; ++c) plays.emplace_back(std::u16string(1, c), 1);
  return plays;
}

TEST(MergeCounts, AddsValueByValueFoldedKeepingTheTargetsTextAndRanking) {
  struct Case {
    const char* pszName;
    Plays target;
    Plays other;
    Entries map;
    Entries list;
    CategoryMerge summary;
  };
  Plays tenAndK = TenOnes();
  tenAndK.emplace_back(u"k", 1);
  const std::vector<Case> cases = {
      {"sums, folded, both texts kept",
       {{u"Abba", 3}, {u"Queen", 1}},
       {{u"ABBA", 2}, {u"Bj\u00F6rk", 4}},
       {{u"Abba", 5}, {u"Bj\u00F6rk", 4}, {u"Queen", 1}},
       {{u"Abba", 5}, {u"Bj\u00F6rk", 4}, {u"Queen", 1}},
       {1, 1, 6}},
      {"an accented capital is another value",
       {{u"\u00C9t\u00E9", 1}},
       {{u"\u00E9t\u00E9", 1}},
       {{u"\u00C9t\u00E9", 1}, {u"\u00E9t\u00E9", 1}},
       {{u"\u00C9t\u00E9", 1}, {u"\u00E9t\u00E9", 1}},
       {1, 0, 1}},
      {"a sum stops at the greatest count",
       {{u"x", INT32_MAX - 1}, {u"y", INT32_MAX}},
       {{u"X", 5}, {u"y", 1}},
       {{u"x", INT32_MAX}, {u"y", INT32_MAX}},
       {{u"y", INT32_MAX}, {u"x", INT32_MAX}},
       {0, 1, 1}},
      {"raised values move up in the other's ranked order, below their equals",
       TenOnes(),
       {{u"j", 1}, {u"c", 1}},
       {},
       {{u"j", 2}, {u"c", 2}, {u"a", 1}, {u"b", 1}, {u"d", 1}, {u"e", 1}, {u"f", 1}, {u"g", 1}, {u"h", 1}, {u"i", 1}},
       {0, 2, 2}},
      {"a newcomer enters a full list above the tenth only",
       TenOnes(),
       {{u"m", 1}, {u"n", 2}},
       {},
       {{u"n", 2}, {u"a", 1}, {u"b", 1}, {u"c", 1}, {u"d", 1}, {u"e", 1}, {u"f", 1}, {u"g", 1}, {u"h", 1}, {u"i", 1}},
       {2, 0, 3}},
  };
  for (const Case& c : cases) {
    CPlayDatabase db = Played(c.target);
    db.m_bDirty = false;
    const MergeSummary summary = MergeCounts(db, Played(c.other));
    if (!c.map.empty()) {
      EXPECT_EQ(MapOf(db), c.map) << c.pszName;
    }
    EXPECT_EQ(ListOf(db), c.list) << c.pszName;
    EXPECT_EQ(summary[0].nValuesAdded, c.summary.nValuesAdded) << c.pszName;
    EXPECT_EQ(summary[0].nValuesRaised, c.summary.nValuesRaised) << c.pszName;
    EXPECT_EQ(summary[0].nPlaysAdded, c.summary.nPlaysAdded) << c.pszName;
    EXPECT_EQ(summary[1].nValuesAdded + summary[1].nValuesRaised + summary[1].nPlaysAdded, 0) << c.pszName;
    EXPECT_TRUE(db.m_bDirty);
    EXPECT_EQ(test::RankedListFault(db), "") << c.pszName;
  }
}

// Ties in the other's order, a value its full list left out, every category.
TEST(MergeCounts, IntoAnEmptyStoreGivesTheOtherStoreByteForByte) {
  CPlayDatabase other = Played(TenOnes());
  for (int c = 1; c < kCategoryCount; ++c) other.AddPlays(c, CSharedString(u"v" + std::u16string(1, u'0' + c)), c);
  other.AddPlays(0, CSharedString(u"e"), 3);
  other.AddPlays(0, CSharedString(u"k"), 1);
  CPlayDatabase db;
  MergeCounts(db, other);
  EXPECT_EQ(BytesOf(db), BytesOf(other));
}

TEST(MergeCounts, ValuesBelowOneInAFileAddTheirCountAsItIs) {
  CPlayDatabase db = Played({{u"a", 5}, {u"b", 4}, {u"c", 3}});
  CPlayDatabase other;
  other.m_maps[0].SetEntry(CSharedString(u"A"), -3);
  other.m_maps[0].SetEntry(CSharedString(u"z"), 0);
  const MergeSummary summary = MergeCounts(db, other);
  EXPECT_EQ(ListOf(db), (Entries{{u"b", 4}, {u"c", 3}, {u"a", 2}, {u"z", 0}}));
  EXPECT_EQ(summary[0].nValuesAdded, 1);
  EXPECT_EQ(summary[0].nValuesRaised, 0);
  EXPECT_EQ(summary[0].nPlaysAdded, -3);
  EXPECT_EQ(test::RankedListFault(db), "");
}

}  // namespace
}  // namespace tallix
