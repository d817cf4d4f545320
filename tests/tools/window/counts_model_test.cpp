#include "tools/window/counts_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/stats/database_bytes.h"
#include "tests/tools/testing/store_plays.h"
#include "tests/tools/window/window_test_files.h"
#include "tools/formats/value_order.h"

namespace tallix {
namespace {

using test::FileOf;
using test::FileWith;
using test::Play;
using test::Titles;

std::vector<std::u16string> Values(CCountsModel& model) {
  std::vector<std::u16string> values;
  for (size_t i = 0; i < model.RowCount(); ++i) values.emplace_back(model.Row(i).strValue);
  return values;
}

TEST(CountsModel, ShowsEachCategoryInTheExportsOrderWithRanksPlaysAndBars) {
  CPlayDatabase db;
  // More values than a first screen, with many equal counts, so that the
  // order of the first rows and of the rest both come from the export's rule.
  for (int i = 0; i < 1500; ++i) {
    const std::string name = "value " + std::to_string(i * 7919 % 1500);
    Play(db, 0, std::u16string(name.begin(), name.end()), 1 + i % 13);
  }
  Play(db, 4, u"Tobias Wren", 3);
  CCountsModel model;
  model.Load(FileOf(db));
  ASSERT_EQ(model.Kind(), CountsFileState::kComplete);

  CPlayDatabase loaded;
  {
    const std::string bytes = test::StoreBytes(db);
    CMemorySource source(bytes.data(), bytes.size());
    ReadDatabase(source, loaded);
  }
  for (int category : {0, 4, 6}) {
    model.SelectCategory(category);
    const std::vector<ValueRow> expected = OrderedValues(loaded, category);
    ASSERT_EQ(model.RowCount(), expected.size()) << category;
    // The first row first (what a first paint asks), then the last, then all.
    if (!expected.empty()) {
      EXPECT_EQ(model.Row(0).strValue, expected[0].pValue->strValue.View());
      EXPECT_EQ(model.Row(expected.size() - 1).strValue, expected.back().pValue->strValue.View());
    }
    for (size_t i = 0; i < expected.size(); ++i) {
      const WindowRow row = model.Row(i);
      EXPECT_EQ(row.strValue, expected[i].pValue->strValue.View()) << i;
      EXPECT_EQ(row.nRank, expected[i].nRank) << i;
      EXPECT_EQ(row.nPlays, expected[i].pValue->nCount) << i;
      EXPECT_DOUBLE_EQ(row.fBar, static_cast<double>(row.nPlays) / expected[0].pValue->nCount) << i;
    }
  }
  EXPECT_EQ(model.Row(1'000'000).nPlays, 0);  // past the end: an empty row
}

TEST(CountsModel, FilterKeepsTheValuesThatHoldTheTextAndCountsThem) {
  CCountsModel model;
  model.Load(FileOf(Titles()));
  struct Case {
    std::u16string_view typed;
    std::vector<std::u16string> values;
    std::u16string matches;
  } const cases[] = {
      {u"", {u"Paper Lanterns", u"Harbour at Four", u"Copper Sky", u"paper boats", u"Maré Azul"}, u"5 values"},
      {u"paper", {u"Paper Lanterns", u"paper boats"}, u"2 of 5 values match"},
      {u"PAPER", {u"Paper Lanterns", u"paper boats"}, u"2 of 5 values match"},
      {u"per", {u"Paper Lanterns", u"Copper Sky", u"paper boats"}, u"3 of 5 values match"},
      {u"MARé", {u"Maré Azul"}, u"1 of 5 values match"},
      {u"MARÉ", {}, u"0 of 5 values match"},  // É is not one of A to Z
      {u"MARe", {}, u"0 of 5 values match"},
      {u"nothing like it", {}, u"0 of 5 values match"},
  };
  for (const Case& c : cases) {
    model.SetFilter(c.typed);
    EXPECT_EQ(Values(model), c.values) << std::string(c.typed.begin(), c.typed.end());
    EXPECT_EQ(model.MatchText(), c.matches);
  }
}

TEST(CountsModel, FilterMatchesComeInRankOrderWhereTheFirstCountedComeLater) {
  // Counted least played first: the count map holds them in that order, and
  // the filter goes through the map.
  CPlayDatabase db;
  Play(db, 0, u"Blue Moon", 1);
  Play(db, 0, u"Blue Hour", 2);
  Play(db, 0, u"Grey", 9);
  Play(db, 0, u"Blue Note", 5);
  Play(db, 0, u"Blue Sky", 3);
  CCountsModel model;
  model.Load(FileOf(db));
  std::vector<std::u16string> mapOrder;
  for (const CountedValue& value : model.Database().m_maps[0]) {
    if (value.strValue.View().find(u"Blue") == 0) mapOrder.emplace_back(value.strValue.View());
  }
  const std::vector<std::u16string> rankOrder{u"Blue Note", u"Blue Sky", u"Blue Hour", u"Blue Moon"};
  ASSERT_NE(mapOrder, rankOrder);
  model.SetFilter(u"blue");
  EXPECT_EQ(Values(model), rankOrder);
  model.SetFilter(u"blue ");  // narrowed
  EXPECT_EQ(Values(model), rankOrder);
  std::vector<int> ranks;
  for (size_t i = 0; i < model.RowCount(); ++i) ranks.push_back(model.Row(i).nRank);
  EXPECT_EQ(ranks, (std::vector<int>{2, 3, 4, 5}));
}

TEST(CountsModel, TypingAndDeletingGiveWhatTheWholeTextGives) {
  CCountsModel typed;
  typed.Load(FileOf(Titles()));
  const std::u16string word = u"paper l";
  for (size_t n = 1; n <= word.size(); ++n) typed.SetFilter(word.substr(0, n));
  CCountsModel direct;
  direct.Load(FileOf(Titles()));
  direct.SetFilter(word);
  EXPECT_EQ(Values(typed), Values(direct));
  EXPECT_EQ(Values(typed), std::vector<std::u16string>{u"Paper Lanterns"});
  typed.SetFilter(u"paper");  // a character deleted: wider again
  EXPECT_EQ(Values(typed), (std::vector<std::u16string>{u"Paper Lanterns", u"paper boats"}));
}

TEST(CountsModel, FilterAndCategoryOutlastEachOtherAndARead) {
  CCountsModel model;
  model.Load(FileOf(Titles()));
  model.SetFilter(u"folk");
  EXPECT_EQ(model.RowCount(), 0u);
  model.SelectCategory(5);
  EXPECT_EQ(Values(model), std::vector<std::u16string>{u"Indie Folk"});
  model.Load(FileOf(Titles()));
  EXPECT_EQ(model.Category(), 5);
  EXPECT_EQ(Values(model), std::vector<std::u16string>{u"Indie Folk"});
  model.SelectCategory(7);  // no such category: nothing changes
  EXPECT_EQ(model.Category(), 5);
}

TEST(CountsModel, TellsEachStateOfTheFile) {
  const std::string complete = test::StoreBytes(Titles());
  const std::string emptyStore = test::StoreBytes(CPlayDatabase());
  ASSERT_EQ(emptyStore.size(), 68u);
  std::string cut = complete.substr(0, complete.size() - 3);
  std::string otherVersion = complete;
  otherVersion[0] = 2;

  struct Case {
    const char* pszName;
    std::optional<std::string> bytes;  // nothing: no file
    bool bOpens;
    CountsFileState kind;
    bool bCounts;
    std::u16string damage;  // the start of DamageText
  } const cases[] = {
      {"missing", std::nullopt, false, CountsFileState::kMissing, false, u""},
      {"zero bytes", "", true, CountsFileState::kNothingCounted, false, u""},
      {"an empty store", emptyStore, true, CountsFileState::kNothingCounted, false, u""},
      {"complete", complete, true, CountsFileState::kComplete, true, u""},
      {"damaged", cut, true, CountsFileState::kDamaged, true, u"the file is damaged from byte "},
      {"another version", otherVersion, true, CountsFileState::kOtherVersion, false, u"the file is of version 2"},
      {"unreadable", complete, false, CountsFileState::kUnreadable, false, u""},
  };
  for (const Case& c : cases) {
    CountsFile file = test::FileWith(c.bytes.value_or(""));
    if (!c.bytes || !c.bOpens) file = CountsFile();
    if (c.bytes && !c.bOpens) file.state = CountsFileState::kUnreadable;
    CCountsModel model;
    model.Load(std::move(file));
    EXPECT_EQ(model.Kind(), c.kind) << c.pszName;
    EXPECT_EQ(model.HasCounts(), c.bCounts) << c.pszName;
    EXPECT_EQ(model.DamageText().rfind(c.damage, 0), 0u) << c.pszName;
    if (c.damage.empty()) {
      EXPECT_TRUE(model.DamageText().empty()) << c.pszName;
    }
  }
}

TEST(CountsModel, ADamagedFileShowsWhatALoadKeeps) {
  const std::vector<uint8_t> bytes = test::DatabaseBytes()
                                         .Header(7)
                                         .Section(0, 1, 2)
                                         .Record(u"Top", 5)
                                         .Record(u"Top", 5)
                                         .Record(u"Other", 1)
                                         .Bytes();
  std::string cut(bytes.begin(), bytes.end() - 2);
  CCountsModel model;
  model.Load(FileWith(cut));
  EXPECT_EQ(model.Kind(), CountsFileState::kDamaged);
  EXPECT_EQ(Values(model), std::vector<std::u16string>{u"Top"});
  ASSERT_EQ(cut.size(), 58u);
  EXPECT_EQ(model.DamageText(),
            u"the file is damaged from byte 42 of 58 on: a load keeps the 1 value before it and drops the rest.");
}

TEST(CountsModel, KeepsTextsAsTheyAre) {
  CPlayDatabase db;
  const std::u16string longest(256, u'x');
  const std::u16string_view texts[] = {u"a, b", u"say \"hi\"", u"two\r\nlines", longest, u"שלום עולם",
                                       u"🎵 emoji", u"%s%n", u"<b>bold</b>", u"\x01\x1f", u"\xD800 alone"};
  for (std::u16string_view text : texts) Play(db, 0, text);
  CCountsModel model;
  model.Load(FileOf(db));
  std::vector<std::u16string> shown = Values(model);
  std::sort(shown.begin(), shown.end());
  std::vector<std::u16string> expected(std::begin(texts), std::end(texts));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace tallix
