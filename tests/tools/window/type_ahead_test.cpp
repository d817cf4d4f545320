#include "tools/window/type_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallix {
namespace {

TEST(TypeAhead, FindsTheTypedStartFromTheFocusWrappingAndCyclesOnARepeatedLetter) {
  const std::vector<std::u16string> values = {u"Banana", u"apple", u"Bandana", u"cherry", u"bb king", u"Blue"};
  const StartsWith startsWith = [&](size_t row, std::u16string_view prefix) {
    return std::u16string_view(values[row]).substr(0, prefix.size()) == prefix;
  };
  struct Case {
    const char* pszWhat;
    std::u16string_view typed;
    size_t nStart;
    std::optional<size_t> focused;
    std::optional<size_t> found;
  } const cases[] = {
      {"a first letter, after the focus", u"c", 1, 0, 3},
      {"a growing text may stay on the focus", u"Band", 2, 2, 2},
      {"a growing text moves on", u"Bana", 2, 2, 0},
      {"wraps past the end", u"a", 5, 4, 1},
      {"a repeated letter steps on from the focus", u"BB", 0, 0, 2},
      {"and wraps", u"BBB", 5, 5, 0},
      {"a repeated letter without a focus starts at the top", u"BB", 0, std::nullopt, 0},
      {"no match", u"Z", 0, 0, std::nullopt},
      {"no match for a grown text", u"Bandx", 2, 2, std::nullopt},
      {"nothing typed", u"", 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    EXPECT_EQ(FindTypedRow(c.typed, c.nStart, c.focused, values.size(), startsWith), c.found);
  }
  EXPECT_EQ(FindTypedRow(u"a", 0, std::nullopt, 0, startsWith), std::nullopt);
}

}  // namespace
}  // namespace tallix
