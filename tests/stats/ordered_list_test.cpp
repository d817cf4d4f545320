#include "stats/ordered_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace tallix {
namespace {

using Entries = std::vector<std::pair<std::u16string, int>>;

Entries EntriesOf(const COrderedList& list) {
  Entries entries;
  for (int i = 0; i < list.GetCount(); ++i) {
    entries.emplace_back(std::u16string(list.GetAt(i).strValue.View()), list.GetAt(i).nCount);
  }
  return entries;
}

void Put(COrderedList& list, const char16_t* text, int count) {
  list.Update(CountedValue(CSharedString(text), count));
}

// Ten values counted once each, in the order v0 .. v9.
COrderedList FullListOfOnes() {
  COrderedList list;
  for (int i = 0; i < 10; ++i) {
    std::u16string text(u"v");
    text += static_cast<char16_t>(u'0' + i);
    list.Update(CountedValue(CSharedString(text)));
  }
  return list;
}

TEST(OrderedList, StartsEmptyWithALimitOfTen) {
  COrderedList list;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.m_nLimit, 10);
}

TEST(OrderedList, EqualCountsKeepTheOrderOfArrival) {
  COrderedList list;
  Put(list, u"A", 1);
  Put(list, u"B", 1);
  Put(list, u"C", 1);
  EXPECT_EQ(EntriesOf(list), (Entries{{u"A", 1}, {u"B", 1}, {u"C", 1}}));
}

TEST(OrderedList, ASecondPlayMovesAValueUpAndRemovesItsOldEntry) {
  COrderedList list;
  Put(list, u"A", 1);
  Put(list, u"B", 1);
  Put(list, u"B", 2);
  EXPECT_EQ(EntriesOf(list), (Entries{{u"B", 2}, {u"A", 1}}));
}

TEST(OrderedList, AFullListRefusesANewcomerThatOnlyEqualsTheTenth) {
  COrderedList list = FullListOfOnes();
  const Entries before = EntriesOf(list);
  Put(list, u"K", 1);
  EXPECT_EQ(EntriesOf(list), before);
}

TEST(OrderedList, ANewcomerWithAHigherCountPushesOutTheTenth) {
  COrderedList list = FullListOfOnes();
  Put(list, u"K", 2);
  ASSERT_EQ(list.GetCount(), 10);
  EXPECT_EQ(EntriesOf(list).front(), (std::pair<std::u16string, int>{u"K", 2}));
  EXPECT_EQ(list.GetAt(9).strValue.View(), u"v8");
}

TEST(OrderedList, AListedValueStopsBelowEqualCountsAndPassesLowerOnes) {
  COrderedList list;
  Put(list, u"top", 9);
  Put(list, u"six1", 6);
  Put(list, u"six2", 6);
  Put(list, u"X", 5);
  Put(list, u"X", 6);
  EXPECT_EQ(EntriesOf(list), (Entries{{u"top", 9}, {u"six1", 6}, {u"six2", 6}, {u"X", 6}}));
  Put(list, u"X", 7);
  EXPECT_EQ(EntriesOf(list), (Entries{{u"top", 9}, {u"X", 7}, {u"six1", 6}, {u"six2", 6}}));
}

TEST(OrderedList, TheLastEntryMovingUpKeepsAFullListAtTen) {
  COrderedList list = FullListOfOnes();
  Put(list, u"v9", 2);
  ASSERT_EQ(list.GetCount(), 10);
  EXPECT_EQ(list.GetAt(0).strValue.View(), u"v9");
  EXPECT_EQ(list.GetAt(9).strValue.View(), u"v8");
}

// Only a list that was loaded can hold a value above the place of its new
// count; the older entry is not searched for there, so both stay.
TEST(OrderedList, AnOlderEntryAboveTheNewPlaceStays) {
  COrderedList list;
  Put(list, u"A", 5);
  Put(list, u"B", 3);
  Put(list, u"A", 4);
  EXPECT_EQ(EntriesOf(list), (Entries{{u"A", 5}, {u"A", 4}, {u"B", 3}}));
}

// A count that cannot rise any more leaves the ranking as it is, wherever the
// value stands and whatever follows it.
TEST(OrderedList, AValueAtTheGreatestCountPlayedAgainStaysListedOnce) {
  const struct {
    Entries before;
    const char16_t* played;
  } cases[] = {
      {{{u"A", INT32_MAX}}, u"A"},
      {{{u"A", INT32_MAX}, {u"B", 5}}, u"A"},
      {{{u"A", INT32_MAX}, {u"B", INT32_MAX}, {u"C", 1}}, u"B"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    COrderedList list;
    for (const auto& [text, count] : cases[i].before) Put(list, text.c_str(), count);
    Put(list, cases[i].played, INT32_MAX);
    EXPECT_EQ(EntriesOf(list), cases[i].before);
  }
}

TEST(OrderedList, AValueReachingTheGreatestCountMovesUpOnce) {
  COrderedList list;
  Put(list, u"A", 7);
  Put(list, u"B", 5);
  Put(list, u"B", INT32_MAX);
  EXPECT_EQ(EntriesOf(list), (Entries{{u"B", INT32_MAX}, {u"A", 7}}));
}

TEST(OrderedList, TheOldEntryIsFoundByExactTextOnly) {
  COrderedList list;
  Put(list, u"abba", 1);
  Put(list, u"ABBA", 2);
  EXPECT_EQ(EntriesOf(list), (Entries{{u"ABBA", 2}, {u"abba", 1}}));
}

TEST(OrderedList, NegativeCountsCompareAsSigned) {
  COrderedList list;
  Put(list, u"low", -5);
  Put(list, u"high", 1);
  EXPECT_EQ(EntriesOf(list), (Entries{{u"high", 1}, {u"low", -5}}));
}

TEST(OrderedList, UpdatingWithOneOfItsOwnEntriesIsSafe) {
  COrderedList list;
  Put(list, u"A", 3);
  Put(list, u"B", 1);
  CountedValue moved = list.GetAt(1);
  moved.nCount = 4;
  list.m_entries[1] = moved;
  list.Update(list.GetAt(1));
  EXPECT_EQ(EntriesOf(list), (Entries{{u"B", 4}, {u"A", 3}}));
}

TEST(OrderedList, StoresCopiesThatShareTheText) {
  COrderedList list;
  CountedValue value(CSharedString(u"Song"));
  list.Update(value);
  EXPECT_TRUE(list.GetAt(0).strValue.SharesBufferWith(value.strValue));
  value.nCount = 7;
  EXPECT_EQ(list.GetAt(0).nCount, 1);
}

TEST(OrderedList, RemoveTakesOutEveryEntryOfTheTextFoldedAndKeepsTheOrder) {
  COrderedList list;
  Put(list, u"a", 5);
  Put(list, u"Abba", 4);
  Put(list, u"b", 3);
  Put(list, u"ABBA", 2);  // loaded from a file: the map would hold it once
  EXPECT_TRUE(list.Remove(u"abba"));
  EXPECT_EQ(EntriesOf(list), (Entries{{u"a", 5}, {u"b", 3}}));
  EXPECT_FALSE(list.Remove(u"\u00C9"));
  EXPECT_EQ(list.GetCount(), 2);
}

TEST(OrderedList, RemoveAllEmptiesButKeepsTheLimit) {
  COrderedList list = FullListOfOnes();
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.m_nLimit, 10);
  Put(list, u"again", 1);
  EXPECT_EQ(list.GetCount(), 1);
}

}  // namespace
}  // namespace tallix
