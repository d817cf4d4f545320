#include "tools/formats/counts_json.h"

#include <gtest/gtest.h>

#include "stats/categories.h"
#include "tests/tools/testing/json_value.h"
#include "tests/tools/testing/store_plays.h"
#include "tools/formats/value_order.h"

namespace tallix {
namespace {

using test::Play;

using test::JsonValue;


std::vector<std::pair<std::u16string, double>> Entries(const JsonValue& array) {
  std::vector<std::pair<std::u16string, double>> entries;
  for (const JsonValue& item : array.items) entries.emplace_back(item["value"].strValue, item["plays"].dValue);
  return entries;
}

// Parsed back, the JSON holds every text unit for unit, lone surrogates too,
// each ranked list as it stands and every value in the export's order.
TEST(CountsJson, ParsesBackToTheStoresListsAndValues) {
  CPlayDatabase db;
  for (const char16_t* title : {u"Lone \xDC01 low", u"Quote \" and \\ and \n", u"\u00C9t\u00E9", u"Lone \xDC01 low"})
    Play(db, 0, title);
  for (int i = 0; i < 12; ++i) Play(db, 6, u"Lang " + std::u16string(1, static_cast<char16_t>(u'a' + i)));

  const std::string json = CountsToJson(db, u"C:\\Users\\Me\\TallixDB.dat", false);
  ASSERT_EQ(json.back(), '\n');
  const std::optional<JsonValue> value = test::ParseJson(json);
  ASSERT_TRUE(value) << json;
  EXPECT_EQ((*value)["file"].strValue, u"C:\\Users\\Me\\TallixDB.dat");
  EXPECT_EQ((*value)["complete"].kind, JsonValue::Kind::kBool);
  EXPECT_FALSE((*value)["complete"].bValue);
  const JsonValue& categories = (*value)["categories"];
  ASSERT_EQ(categories.items.size(), static_cast<size_t>(kCategoryCount));
  for (int c = 0; c < kCategoryCount; ++c) {
    const JsonValue& category = categories.items[static_cast<size_t>(c)];
    EXPECT_EQ(category["name"].strValue, kCategories[static_cast<size_t>(c)].pszTitle);
    std::vector<std::pair<std::u16string, double>> ranked, values;
    for (int k = 0; k < db.m_lists[c].GetCount(); ++k) {
      ranked.emplace_back(db.m_lists[c].GetAt(k).strValue.View(), db.m_lists[c].GetAt(k).nCount);
    }
    for (const ValueRow& row : OrderedValues(db, c)) values.emplace_back(row.pValue->strValue.View(), row.pValue->nCount);
    EXPECT_EQ(Entries(category["ranked"]), ranked) << c;
    EXPECT_EQ(Entries(category["values"]), values) << c;
  }
  EXPECT_EQ(Entries(categories.items[0]["ranked"])[0], std::make_pair(std::u16string(u"Lone \xDC01 low"), 2.0));
  EXPECT_EQ(Entries(categories.items[6]["values"]).size(), 12u);
}

TEST(CountsJson, OneCategoryWhenAsked) {
  CPlayDatabase db;
  Play(db, 3, u"Composer");
  const std::optional<JsonValue> value = test::ParseJson(CountsToJson(db, u"x", true, 3));
  ASSERT_TRUE(value);
  EXPECT_TRUE((*value)["complete"].bValue);
  ASSERT_EQ((*value)["categories"].items.size(), 1u);
  EXPECT_EQ((*value)["categories"].items[0]["name"].strValue, u"Composer");
  EXPECT_EQ(Entries((*value)["categories"].items[0]["values"]),
            (std::vector<std::pair<std::u16string, double>>{{u"Composer", 1.0}}));
}

}  // namespace
}  // namespace tallix
