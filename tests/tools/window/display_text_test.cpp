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

TEST(MenuItemText, DoublesAmpersandsAndCutsLongTexts) {
  EXPECT_EQ(MenuItemText(u"Rename of Artist \"A&B\""), u"Rename of Artist \"A&&B\"");
  EXPECT_EQ(MenuItemText(u"line\nbreak"), u"line\u240Abreak");
  const std::u16string cut = MenuItemText(std::u16string(100, u'x'));
  EXPECT_EQ(cut.size(), kMenuTextUnits);
  EXPECT_EQ(cut.back(), u'\u2026');
  // The doubling comes after the cut, which never splits a pair.
  EXPECT_EQ(MenuItemText(u"&" + std::u16string(100, u'x')).substr(0, 3), u"&&x");
}

}  // namespace
}  // namespace tallix
