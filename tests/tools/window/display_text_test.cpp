#include "tools/window/display_text.h"

#include <gtest/gtest.h>

namespace tallix {
namespace {

TEST(DisplayText, ShowsControlCharactersAsTheirPicturesAndKeepsEverythingElse) {
  struct Case {
    std::u16string_view value, shown;
  } const cases[] = {
      {u"two\r\nlines", u"two\u240D\u240Alines"},
      {u"tab\there", u"tab\u2409here"},
      {u"\x01\x1f\x7f", u"\u2401\u241F\u2421"},
      {u"%s%n <b>", u"%s%n <b>"},
      {u"\xD800 alone", u"\xD800 alone"},
      {u"שלום 🎵", u"שלום 🎵"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayText(c.value), c.shown);
}

}  // namespace
}  // namespace tallix
