#include "tools/formats/json_writer.h"

#include <gtest/gtest.h>

#include "tests/tools/testing/json_value.h"

namespace tallix {
namespace {

using test::JsonValue;
using test::ParseJson;

struct TextCase {
  const char* name;
  std::u16string text;
};

class JsonStringRoundTrip : public testing::TestWithParam<TextCase> {};

// Whatever UTF-16 a block holds comes back unit for unit from the JSON.
TEST_P(JsonStringRoundTrip, ParsesBackToTheSameUnits) {
  const std::string json = JsonString(GetParam().text);
  const std::optional<JsonValue> value = ParseJson(json);
  ASSERT_TRUE(value) << json;
  ASSERT_EQ(value->kind, JsonValue::Kind::kString);
  EXPECT_EQ(value->strValue, GetParam().text) << json;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonStringRoundTrip,
    testing::Values(TextCase{"Plain", u"Lighthouse Keeper"}, TextCase{"Empty", u""},
                    TextCase{"QuotesAndBackslashes", u"say \"hi\" \\ C:\\music\\"},
                    TextCase{"ControlCharacters", std::u16string(u"a\tb\nc\rd\be\ff\x01g\x1Fh\x7F", 16)},
                    TextCase{"Nul", std::u16string(u"a\0b", 3)}, TextCase{"Accents", u"Caf\u00E9 \u00C5sa \u00FC"},
                    TextCase{"Cjk", u"\u6771\u4EAC\u306E\u591C"}, TextCase{"SurrogatePair", u"rock \U0001F3B8 on"},
                    TextCase{"LoneHighSurrogate", std::u16string{u'a', u'b', char16_t(0xD83C), u'c', u'd'}},
                    TextCase{"LoneLowSurrogate", std::u16string{u'a', u'b', char16_t(0xDF38)}},
                    TextCase{"HighSurrogateAtEnd", std::u16string{u'c', u'u', u't', char16_t(0xD83C)}},
                    TextCase{"SwappedPair", std::u16string{char16_t(0xDF38), char16_t(0xD83C)}},
                    TextCase{"LineSeparators", u"a\u2028b\u2029c"}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(JsonString, EscapesControlCharactersAndLoneSurrogatesAsUnits) {
  EXPECT_EQ(JsonString(std::u16string{char16_t(0x01), char16_t(0xD800)}), "\"\\u0001\\uD800\"");
}

BlockSnapshot TwoListSnapshot() {
  BlockSnapshot snapshot;
  snapshot.nListCount = 1000;
  snapshot.nItemsPerList = 10;
  snapshot.nCharsPerText = 40;
  snapshot.bHeaderExpected = false;
  snapshot.lists.push_back({u"Title", false, {{1, u"Song \"One\"", 4, false}, {3, u"Three", 2, true}}});
  snapshot.lists.push_back({u"Album Title", false, {}});
  return snapshot;
}

TEST(SnapshotJson, CarriesTheHeaderAndEveryListWithItsEntries) {
  const std::string json = SnapshotToJson(TwoListSnapshot());
  const std::optional<JsonValue> value = ParseJson(json);
  ASSERT_TRUE(value) << json;

  const JsonValue& header = (*value)["header"];
  EXPECT_EQ(header["listCount"].dValue, 1000);
  EXPECT_EQ(header["itemsPerList"].dValue, 10);
  EXPECT_EQ(header["charsPerText"].dValue, 40);
  EXPECT_EQ(header["expected"].kind, JsonValue::Kind::kBool);
  EXPECT_FALSE(header["expected"].bValue);

  const JsonValue& lists = (*value)["lists"];
  ASSERT_EQ(lists.items.size(), 2u);
  EXPECT_EQ(lists.items[0]["title"].strValue, u"Title");
  const std::vector<JsonValue>& items = lists.items[0]["items"].items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["rank"].dValue, 1);
  EXPECT_EQ(items[0]["text"].strValue, u"Song \"One\"");
  EXPECT_EQ(items[0]["count"].dValue, 4);
  EXPECT_FALSE(items[0]["cut"].bValue);
  EXPECT_EQ(items[1]["rank"].dValue, 3);
  EXPECT_TRUE(items[1]["cut"].bValue);
  EXPECT_EQ(lists.items[1]["items"].kind, JsonValue::Kind::kArray);
  EXPECT_TRUE(lists.items[1]["items"].items.empty());
}

TEST(SnapshotJson, IsOneLine) {
  BlockSnapshot snapshot = TwoListSnapshot();
  snapshot.lists[0].entries[0].strText = u"line\nbreak";
  EXPECT_EQ(SnapshotToJson(snapshot).find('\n'), std::string::npos);
}

}  // namespace
}  // namespace tallix
