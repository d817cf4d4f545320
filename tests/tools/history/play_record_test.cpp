#include "tools/history/play_record.h"

#include <gtest/gtest.h>

#include "tests/tools/history/history_fixture.h"

namespace tallix::test {
namespace {

struct DiffCase {
  const char* pszRule;
  std::vector<Plays> before;
  std::vector<Plays> after;
  std::vector<Plays> gained;  // category, latest text, plays
  bool bCleared;
};

// The history's rules for one save, one row each.
const DiffCase kDiffCases[] = {
    {"nothing changed, nothing gained", {{0, u"Song", 3}}, {{0, u"Song", 3}}, {}, false},
    {"a count that grew gains the difference", {{0, u"Song", 3}}, {{0, u"Song", 5}}, {{0, u"Song", 2}}, false},
    {"a new value gains all its plays", {}, {{4, u"Band", 2}}, {{4, u"Band", 2}}, false},
    {"values are folded A to Z and keep the newer file's text",
     {{0, u"song", 1}},
     {{0, u"SONG", 4}},
     {{0, u"SONG", 3}},
     false},
    {"no other letter is folded",
     {{0, u"\u00e9t\u00e9", 1}},
     {{0, u"\u00e9t\u00e9", 1}, {0, u"\u00c9t\u00e9", 1}},
     {{0, u"\u00c9t\u00e9", 1}},
     false},
    {"each category on its own",
     {{0, u"X", 1}, {1, u"X", 1}},
     {{0, u"X", 2}, {1, u"X", 1}},
     {{0, u"X", 1}},
     false},
    {"a decrease adds no plays and marks the record cleared",
     {{0, u"A", 5}, {0, u"B", 1}},
     {{0, u"A", 4}, {0, u"B", 9}},
     {},
     true},
    {"a value that went away marks the record cleared", {{0, u"A", 5}}, {{0, u"B", 9}}, {}, true},
    {"an emptied file is a clear", {{0, u"A", 5}}, {}, {}, true},
};

void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.pszRule; }

class DiffRules : public ::testing::TestWithParam<DiffCase> {};

TEST_P(DiffRules, GiveThePlaysOfTheSave) {
  const DiffCase& c = GetParam();
  const PlayRecord record = DiffStores(StoreOf(c.before), StoreOf(c.after));
  std::vector<Plays> gained;
  for (int category = 0; category < kCategoryCount; ++category) {
    for (const GainedPlays& g : record.gained[category]) {
      gained.push_back({category, std::u16string(g.strValue.View()), static_cast<int>(g.nPlays)});
    }
  }
  ASSERT_EQ(gained.size(), c.gained.size()) << c.pszRule;
  for (size_t i = 0; i < gained.size(); ++i) {
    EXPECT_EQ(gained[i].nCategory, c.gained[i].nCategory) << c.pszRule;
    EXPECT_EQ(gained[i].strValue, c.gained[i].strValue) << c.pszRule;
    EXPECT_EQ(gained[i].nCount, c.gained[i].nCount) << c.pszRule;
  }
  EXPECT_EQ(record.bCleared, c.bCleared) << c.pszRule;
  EXPECT_EQ(HasPlays(record), !c.gained.empty()) << c.pszRule;
}

INSTANTIATE_TEST_SUITE_P(History, DiffRules, ::testing::ValuesIn(kDiffCases));

TEST(ItemsPlayed, AreTheTitlesPlays) {
  const PlayRecord record = DiffStores(StoreOf({{0, u"A", 1}}), StoreOf({{0, u"A", 3}, {0, u"B", 1}, {4, u"Band", 7}}));
  EXPECT_EQ(ItemsPlayed(record), 3);
}

}  // namespace
}  // namespace tallix::test
