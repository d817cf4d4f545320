#include "tools/window/value_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "stats/key_folding.h"
#include "tests/tools/testing/store_plays.h"
#include "tests/tools/window/window_test_files.h"
#include "tools/window/counts_model.h"

namespace tallix {
namespace {

using test::FileOf;
using test::Play;

// A locale of its own for the tests: A to Z before their case, so that its
// order differs from the code units' ("apple" before "Banana"), and "é" as
// "e", so that it sees texts as equal that the store keeps apart.
// With sort keys or without, as a system has them or not.
class CFoldingCollator final : public IValueCollator {
 public:
  explicit CFoldingCollator(bool bKeys = false) : m_bKeys(bKeys) {}

  static char16_t Fold(char16_t unit) { return unit == u'\u00E9' ? u'e' : FoldAsciiCase(unit); }

  bool AppendSortKey(std::u16string_view text, std::string& keys) const override {
    if (!m_bKeys) return false;
    for (char16_t unit : text) {
      keys += static_cast<char>(Fold(unit) >> 8);
      keys += static_cast<char>(Fold(unit) & 0xFF);
    }
    keys += '\0';
    keys += '\0';
    return true;
  }

  int Compare(std::u16string_view a, std::u16string_view b) const noexcept override {
    auto fold = Fold;
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      const char16_t x = fold(a[i]), y = fold(b[i]);
      if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  }

 private:
  bool m_bKeys;
};

struct Shown {
  int nRank;
  std::u16string strValue;
  int32_t nPlays;
  bool operator==(const Shown&) const = default;
};

std::vector<Shown> Rows(CCountsModel& model) {
  std::vector<Shown> rows;
  for (size_t i = 0; i < model.RowCount(); ++i) {
    const WindowRow row = model.Row(i);
    rows.push_back({row.nRank, std::u16string(row.strValue), row.nPlays});
  }
  return rows;
}

// The rule written out: the column's order (reversed on a second click),
// then ranked values first by place, then A to Z by the collator, then by
// code unit.
std::vector<Shown> Expected(std::vector<Shown> rows, SortOrder order, const IValueCollator& collator) {
  auto rank = [](const Shown& row) { return row.nRank == 0 ? 11 : row.nRank; };
  auto primary = [&](const Shown& a, const Shown& b) {
    switch (order.column) {
      case SortColumn::kRank: return rank(a) - rank(b);
      case SortColumn::kValue: return collator.Compare(a.strValue, b.strValue);
      default: return b.nPlays < a.nPlays ? -1 : (b.nPlays > a.nPlays ? 1 : 0);
    }
  };
  std::sort(rows.begin(), rows.end(), [&](const Shown& a, const Shown& b) {
    if (const int first = primary(a, b)) return order.bReversed ? first > 0 : first < 0;
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    if (const int text = collator.Compare(a.strValue, b.strValue)) return text < 0;
    return a.strValue < b.strValue;
  });
  return rows;
}

TEST(ValueSort, AClickSortsByItsColumnAndASecondReverses) {
  SortOrder order;
  EXPECT_EQ(order.column, SortColumn::kExportOrder);
  order = ClickedSort(order, SortColumn::kValue);
  EXPECT_EQ(order, (SortOrder{SortColumn::kValue, false}));
  order = ClickedSort(order, SortColumn::kValue);
  EXPECT_EQ(order, (SortOrder{SortColumn::kValue, true}));
  order = ClickedSort(order, SortColumn::kPlays);
  EXPECT_EQ(order, (SortOrder{SortColumn::kPlays, false}));
  order = ClickedSort(order, SortColumn::kPlays);
  order = ClickedSort(order, SortColumn::kPlays);
  EXPECT_EQ(order, (SortOrder{SortColumn::kPlays, false}));
}

TEST(ValueSort, EachColumnAndBackInTheLocalesOrderWithTiesByRankThenAToZ) {
  // More values than a first screen, with few counts among them, so that the
  // first rows and the rest both follow the rule; texts whose case puts them
  // elsewhere in code units, and texts the locale sees as equal.
  CPlayDatabase db;
  const char* const words[] = {"apple", "Banana", "cherry", "Date", "elder", "Fig", "grape"};
  for (int i = 0; i < 1200; ++i) {
    std::string name = std::string(words[i * 5 % 7]) + " " + std::to_string(i * 7919 % 1200);
    Play(db, 0, std::u16string(name.begin(), name.end()), 1 + i % 5);
  }
  Play(db, 0, u"Zulu", 40);
  Play(db, 0, u"alpha", 40);
  for (bool bKeys : {false, true}) {
  const CFoldingCollator collator(bKeys);
  CCountsModel model;
  model.SetCollator(collator);
  model.Load(FileOf(db));
  const std::vector<Shown> exportOrder = Rows(model);
  ASSERT_EQ(exportOrder.size(), 1202u);
  // Most played first: the two of 40, the same count, by rank.
  EXPECT_EQ(exportOrder[0].nRank, 1);

  for (SortColumn column : {SortColumn::kRank, SortColumn::kValue, SortColumn::kPlays}) {
    for (bool bReversed : {false, true}) {
      const SortOrder order{column, bReversed};
      model.SetSort(order);
      // The first row before any other, as a first paint asks for it.
      const std::vector<Shown> expected = Expected(exportOrder, order, collator);
      const WindowRow first = model.Row(0);
      EXPECT_EQ(first.strValue, expected[0].strValue);
      EXPECT_EQ(Rows(model), expected) << static_cast<int>(column) << bReversed;
      // The bar still measures against the most played value.
      EXPECT_DOUBLE_EQ(first.fBar, expected[0].nPlays / 40.0);
    }
  }
  model.SetSort({});
  EXPECT_EQ(Rows(model), exportOrder);
  }
}

TEST(ValueSort, ValuesTheLocaleSeesAsEqualGoByRankThenCodeUnit) {
  CPlayDatabase db;
  Play(db, 0, u"b", 3);
  Play(db, 0, u"B\u00E9", 1);
  Play(db, 0, u"be", 1);  // the store keeps "Bé" and "be" apart
  Play(db, 0, u"a", 2);
  const CFoldingCollator collator(true);
  CCountsModel model;
  model.SetCollator(collator);
  model.Load(FileOf(db));
  model.SetSort({SortColumn::kValue, false});
  const std::vector<Shown> sorted = Rows(model);
  std::vector<std::u16string> values;
  for (const Shown& row : sorted) values.push_back(row.strValue);
  // "Bé" and "be" are one for this locale: by rank, where the one counted
  // first is higher at the same count.
  EXPECT_EQ(values, (std::vector<std::u16string>{u"a", u"b", u"B\u00E9", u"be"}));
  model.SetSort({SortColumn::kValue, true});
  values.clear();
  for (const Shown& row : Rows(model)) values.push_back(row.strValue);
  EXPECT_EQ(values, (std::vector<std::u16string>{u"B\u00E9", u"be", u"b", u"a"}));
}

TEST(ValueSort, TheFilterKeepsTheSortAndTheSortKeepsTheFilter) {
  const CFoldingCollator collator;
  CCountsModel model;
  model.SetCollator(collator);
  model.Load(FileOf(test::Titles()));
  model.SetSort({SortColumn::kValue, false});
  model.SetFilter(u"per");
  auto values = [&] {
    std::vector<std::u16string> shown;
    for (const Shown& row : Rows(model)) shown.push_back(row.strValue);
    return shown;
  };
  EXPECT_EQ(values(), (std::vector<std::u16string>{u"Copper Sky", u"paper boats", u"Paper Lanterns"}));
  model.SetFilter(u"pape");  // narrowed, still in order
  EXPECT_EQ(values(), (std::vector<std::u16string>{u"paper boats", u"Paper Lanterns"}));
  model.SetSort({SortColumn::kValue, true});
  EXPECT_EQ(values(), (std::vector<std::u16string>{u"Paper Lanterns", u"paper boats"}));
  EXPECT_EQ(model.MatchText(), u"2 of 5 values match");
  model.SetFilter(u"");
  EXPECT_EQ(values(), (std::vector<std::u16string>{u"Paper Lanterns", u"paper boats", u"Maré Azul",
                                                   u"Harbour at Four", u"Copper Sky"}));
  // A new category starts from its first rows in the same order.
  model.SelectCategory(1);
  EXPECT_EQ(model.Sort(), (SortOrder{SortColumn::kValue, true}));
}

TEST(ValueSort, ACollationMadeElsewhereIsUsedWhenItFitsTheValues) {
  CPlayDatabase db;
  for (const char16_t* text : {u"b", u"A", u"c"}) Play(db, 0, text);
  Play(db, 1, u"x");
  CCountsModel model;
  model.Load(FileOf(db));
  // A collation made elsewhere that orders the values Z to A: the sort
  // follows it, and not the model's own order.
  std::array<std::vector<CollationPlace>, kCategoryCount> given;
  given[0] = CollateValues(model.Database().m_maps[0], CFoldingCollator());
  for (CollationPlace& place : given[0]) place = {2 - place.nGroup, 2 - place.nPosition};
  given[1] = {{0, 0}, {1, 1}};  // two places for one value: not taken
  model.SetCollations(std::move(given));
  EXPECT_TRUE(model.HasCollation(0));
  EXPECT_FALSE(model.HasCollation(1));
  model.SetSort({SortColumn::kValue, false});
  std::vector<std::u16string> values;
  for (const Shown& row : Rows(model)) values.push_back(row.strValue);
  EXPECT_EQ(values, (std::vector<std::u16string>{u"c", u"b", u"A"}));
  model.Load(FileOf(db));  // a new reading forgets it
  EXPECT_FALSE(model.HasCollation(0));
}

}  // namespace
}  // namespace tallix
