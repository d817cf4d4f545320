#include "stats/count_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "stats/key_folding.h"

namespace tallix {
namespace {

CSharedString Text(const char16_t* p) { return CSharedString(p); }

TEST(CountMap, FirstPlayCountsOneAndLaterPlaysAddOne) {
  CountMap map;
  EXPECT_EQ(map.Increment(Text(u"Song")).nCount, 1);
  EXPECT_EQ(map.Increment(Text(u"Song")).nCount, 2);
  EXPECT_EQ(map.GetCount(), 1);
}

TEST(CountMap, AnEntryKeepsTheTextFirstCounted) {
  CountMap map;
  map.Increment(Text(u"Abba"));
  const CountedValue& entry = map.Increment(Text(u"ABBA"));
  EXPECT_EQ(entry.strValue.View(), u"Abba");
  EXPECT_EQ(entry.nCount, 2);
  EXPECT_EQ(map.GetCount(), 1);
}

// Only A to Z fold; every other unit, accented capitals included, stays distinct.
TEST(KeyFolding, FoldsAToZOnly) {
  struct Case {
    std::u16string a, b;
    bool bSameKey;
  };
  const Case cases[] = {
      {u"Abba", u"ABBA", true},
      {u"az", u"AZ", true},
      {u"\u00c9t\u00e9", u"\u00e9t\u00e9", false},  // É against é
      {u"@[", u"`{", false},                        // the neighbours of A and Z
      {u"\u0130", u"i", false},                     // dotted capital I
      {u"strasse", u"STRASSE", true},
      {u"abc", u"abcd", false},
      {u"", u"", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeysEqual(c.a, c.b), c.bSameKey) << std::string(c.a.begin(), c.a.end());
    if (c.bSameKey) {
      EXPECT_EQ(HashKey(c.a), HashKey(c.b));
    }
    CountMap map;
    map.Increment(CSharedString(c.a));
    map.Increment(CSharedString(c.b));
    EXPECT_EQ(map.GetCount(), c.bSameKey ? 1 : 2);
  }
}

TEST(CountMap, SetEntryReplacesTextAndCountOfTheMatchingEntry) {
  CountMap map;
  map.SetEntry(Text(u"abba"), 3);
  map.SetEntry(Text(u"ABBA"), 8);
  ASSERT_EQ(map.GetCount(), 1);
  const CountedValue* pEntry = map.Find(u"Abba");
  ASSERT_NE(pEntry, nullptr);
  EXPECT_EQ(pEntry->strValue.View(), u"ABBA");
  EXPECT_EQ(pEntry->nCount, 8);
}

TEST(CountMap, AnEmptyTextIsAKeyLikeAnyOther) {
  CountMap map;
  map.SetEntry(CSharedString(), 4);
  EXPECT_EQ(map.Increment(CSharedString()).nCount, 5);
  EXPECT_EQ(map.GetCount(), 1);
}

TEST(CountMap, ACountAtTheTopStaysThere) {
  CountMap map;
  map.SetEntry(Text(u"x"), INT32_MAX);
  EXPECT_EQ(map.Increment(Text(u"x")).nCount, INT32_MAX);
}

TEST(CountMap, AddingSeveralPlaysStopsAtTheTopCount) {
  struct Case {
    int32_t nBefore;  // 0: a new entry
    int32_t nPlays;
    int32_t nAfter;
  };
  const Case cases[] = {
      {0, 1, 1},
      {0, 7, 7},
      {5, 7, 12},
      {INT32_MAX - 7, 7, INT32_MAX},
      {INT32_MAX - 7, 8, INT32_MAX},
      {INT32_MAX - 1, INT32_MAX, INT32_MAX},
      {INT32_MAX, 1, INT32_MAX},
      // Counts of another file: none, or below 0.
      {0, 0, 0},
      {5, 0, 5},
      {5, -7, -2},
      {INT32_MIN + 3, -7, INT32_MIN},
      {INT32_MAX, INT32_MIN, -1},
  };
  for (const Case& c : cases) {
    CountMap map;
    if (c.nBefore != 0) map.SetEntry(Text(u"x"), c.nBefore);
    EXPECT_EQ(map.Add(Text(u"x"), map.HashOf(u"x"), c.nPlays).nCount, c.nAfter) << c.nBefore << " + " << c.nPlays;
    EXPECT_EQ(map.GetCount(), 1);
  }
}

// Growth rehashes every entry: all must still be found, and iteration must
// visit each exactly once.
TEST(CountMap, KeepsEveryEntryThroughGrowthAndIteratesEachOnce) {
  CountMap map;
  std::map<std::u16string, int> expected;
  for (int i = 0; i < 5000; ++i) {
    std::u16string text = u"Value ";
    for (int n = i; n > 0; n /= 10) text += static_cast<char16_t>(u'0' + n % 10);
    for (int k = 0; k <= i % 3; ++k) map.Increment(CSharedString(text));
    expected[text] = i % 3 + 1;
  }
  ASSERT_EQ(map.GetCount(), static_cast<int>(expected.size()));
  std::map<std::u16string, int> seen;
  for (const CountedValue& entry : map) {
    EXPECT_TRUE(seen.emplace(std::u16string(entry.strValue.View()), entry.nCount).second);
  }
  EXPECT_EQ(seen, expected);
  for (const auto& [text, count] : expected) {
    std::u16string upper = text;
    for (char16_t& c : upper) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    const CountedValue* pEntry = map.Find(upper);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->nCount, count);
  }
}

std::vector<std::u16string> ManyKeys(int count) {
  std::vector<std::u16string> keys;
  for (int i = 0; i < count; ++i) {
    std::u16string text = u"Track ";
    for (int n = i; n > 0; n /= 10) text += static_cast<char16_t>(u'0' + n % 10);
    keys.push_back(text);
  }
  return keys;
}

// Iteration follows the order in which values were first counted.
TEST(CountMap, IteratesInTheOrderValuesWereFirstCounted) {
  CountMap map;
  const std::vector<std::u16string> keys = ManyKeys(3000);
  for (const std::u16string& key : keys) map.Increment(CSharedString(key));
  map.Increment(CSharedString(keys[5]));
  map.SetEntry(CSharedString(keys[7]), 40);
  size_t position = 0;
  for (const CountedValue& entry : map) {
    ASSERT_EQ(entry.strValue.View(), keys[position]);
    EXPECT_EQ(entry.nCount, position == 5 ? 2 : position == 7 ? 40 : 1);
    ++position;
  }
  EXPECT_EQ(position, keys.size());
}

// Fills `map` key by key, nothing reserved, and gives the longest run of
// occupied slots seen on the way: a run that long is walked by every probe
// that starts in it.
size_t LongestRunWhileFilling(CountMap& map, const std::vector<CSharedString>& keys) {
  size_t longest = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    map.Increment(keys[i]);
    if (i % 1000 == 999) longest = std::max(longest, map.GetLongestRun());
  }
  return longest;
}

// A map that iterated in the order of its slots handed a map of the same
// hash its keys sorted by home slot, which piled them into one run while that
// map grew (tens of thousands of slots long here, against some hundreds for
// keys in random order). Keys in another map's order, or sorted by another
// seed's hash, must spread like random keys.
TEST(CountMap, KeysInTheOrderOfAnotherMapOrHashSpreadOverTheSlots) {
  constexpr uint32_t kSeed = 0x5eed;
  std::vector<CSharedString> keys;
  for (const std::u16string& key : ManyKeys(40000)) keys.emplace_back(key);
  CountMap source(kSeed);
  LongestRunWhileFilling(source, keys);
  std::vector<CSharedString> inSourceOrder;
  for (const CountedValue& entry : source) inSourceOrder.push_back(entry.strValue);
  std::vector<CSharedString> bySeedHash = keys;
  std::sort(bySeedHash.begin(), bySeedHash.end(), [&](const CSharedString& a, const CSharedString& b) {
    return HashKey(a.View(), kSeed) < HashKey(b.View(), kSeed);
  });

  CountMap sameSeed(kSeed);
  EXPECT_LT(LongestRunWhileFilling(sameSeed, inSourceOrder), 2000u);
  CountMap ownSeed;
  EXPECT_LT(LongestRunWhileFilling(ownSeed, bySeedHash), 2000u);
  EXPECT_EQ(ownSeed.GetCount(), static_cast<int>(keys.size()));
}

// The others keep their order and stay found; the removed text matches
// folded and can be counted anew.
TEST(CountMap, RemoveTakesOutOneEntryMatchedAsTheMapMatches) {
  CountMap map;
  const std::vector<std::u16string> keys = ManyKeys(300);
  for (const std::u16string& key : keys) map.Increment(CSharedString(key));
  map.Increment(Text(u"Abba"));
  std::u16string upper = keys[10];
  for (char16_t& c : upper) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  EXPECT_TRUE(map.Remove(upper));
  EXPECT_TRUE(map.Remove(u"ABBA"));
  EXPECT_FALSE(map.Remove(u"abba"));
  EXPECT_FALSE(CountMap().Remove(u"x"));
  EXPECT_EQ(map.GetCount(), 299);
  EXPECT_EQ(map.Find(keys[10]), nullptr);
  size_t position = 0;
  for (const CountedValue& entry : map) {
    if (position == 10) ++position;
    ASSERT_EQ(entry.strValue.View(), keys[position]);
    ASSERT_EQ(map.Find(keys[position]), &entry);
    ++position;
  }
  EXPECT_EQ(map.Increment(Text(u"abba")).nCount, 1);
  EXPECT_EQ(map.Find(u"ABBA")->strValue.View(), u"abba");
}

TEST(CountMap, RemoveAllEmptiesTheMap) {
  CountMap map;
  map.Increment(Text(u"a"));
  map.Increment(Text(u"b"));
  map.RemoveAll();
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(map.begin(), map.end());
  EXPECT_EQ(map.Find(u"a"), nullptr);
  EXPECT_EQ(map.Increment(Text(u"a")).nCount, 1);
}

}  // namespace
}  // namespace tallix
