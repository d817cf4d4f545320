#include "tools/window/value_filter.h"

#include <gtest/gtest.h>

namespace tallix {
namespace {

TEST(ValueFilter, MatchesTheTypedTextAnywhereWithAToZFoldedOnly) {
  struct Case {
    std::u16string_view text, needle;
    bool bMatches;
  } const cases[] = {
      {u"Paper Lanterns", u"", true},
      {u"", u"", true},
      {u"", u"a", false},
      {u"Paper Lanterns", u"paper", true},
      {u"Paper Lanterns", u"LANTERNS", true},
      {u"Paper Lanterns", u"r L", true},
      {u"Paper Lanterns", u"Lanterns!", false},
      {u"Paper", u"Paper Lanterns", false},
      {u"aaab", u"aab", true},  // a partial match before the real one
      {u"Maré Azul", u"MARé", true},
      {u"Maré Azul", u"MARÉ", false},  // É is not one of A to Z
      {u"MARÉ", u"maré", false},
      {u"Straße", u"STRASSE", false},
      {u"🎵 Song", u"🎵", true},
      {u"%s%n", u"%N", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContainsFolded(c.text, c.needle), c.bMatches)
        << std::string(c.text.begin(), c.text.end()) << " / " << std::string(c.needle.begin(), c.needle.end());
  }
}

}  // namespace
}  // namespace tallix
