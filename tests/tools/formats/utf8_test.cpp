#include "tools/formats/utf8.h"

#include <gtest/gtest.h>

namespace tallix {
namespace {

struct DecodeCase {
  const char* pszName;
  std::string_view utf8;
  bool bValid;
  std::u16string expected;  // when valid
  size_t nBadOffset;        // when not
};

// Only well-formed UTF-8 is taken; the first bad byte is named.
TEST(Utf8Decoding, TakesWellFormedTextAndNamesTheFirstBadByte) {
  const DecodeCase cases[] = {
      {"ASCII", "plain", true, u"plain", 0},
      {"two, three and four bytes", "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x8E\xB5", true, u"\u00E9\u65E5\U0001F3B5", 0},
      {"the greatest code point", "\xF4\x8F\xBF\xBF", true, u"\U0010FFFF", 0},
      {"NUL", std::string_view("a\0b", 3), true, std::u16string(u"a\0b", 3), 0},
      {"a lone continuation byte", "ab\x80", false, {}, 2},
      {"overlong two bytes", "\xC0\xAF", false, {}, 0},
      {"overlong three bytes", "x\xE0\x80\xAF", false, {}, 1},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", false, {}, 0},
      {"an encoded surrogate", "\xED\xA0\x80", false, {}, 0},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, {}, 0},
      {"a lead byte that never starts a sequence", "ok\xF5\x80\x80\x80", false, {}, 2},
      {"a sequence cut by the end", "a\xE6\x97", false, {}, 1},
      {"a sequence cut by ASCII", "a\xE6\x97z", false, {}, 1},
      {"byte FF", "\xFF", false, {}, 0},
  };
  for (const DecodeCase& c : cases) {
    std::u16string out;
    size_t badOffset = 99;
    EXPECT_EQ(AppendUtf16FromUtf8(out, c.utf8, badOffset), c.bValid) << c.pszName;
    if (c.bValid) {
      EXPECT_EQ(out, c.expected) << c.pszName;
    } else {
      EXPECT_EQ(badOffset, c.nBadOffset) << c.pszName;
    }
  }
}

TEST(Utf8Encoding, WritesLoneSurrogatesAsReplacementCharactersAndCountsThem) {
  std::string out;
  EXPECT_EQ(AppendUtf8Text(out, u"a\xD800 b\xDFFF \U0001F3B5"), 2u);
  EXPECT_EQ(out, "a\xEF\xBF\xBD b\xEF\xBF\xBD \xF0\x9F\x8E\xB5");
  std::u16string back;
  size_t badOffset = 0;
  ASSERT_TRUE(AppendUtf16FromUtf8(back, out, badOffset));
  EXPECT_EQ(back, u"a\uFFFD b\uFFFD \U0001F3B5");
}

// Each edge of the encodings' ranges: the last code point of one length and
// the first of the next, written alone and between ASCII, and read back.
TEST(Utf8Encoding, WritesEachLengthToItsLastCodePointAndReadsItBack) {
  struct Case {
    char32_t codePoint;
    std::u16string utf16;
    std::string utf8;
  };
  const Case cases[] = {
      {0x7F, u"\u007F", "\x7F"},
      {0x80, u"\u0080", "\xC2\x80"},
      {0x7FF, u"\u07FF", "\xDF\xBF"},
      {0x800, u"\u0800", "\xE0\xA0\x80"},
      {0xD7FF, u"\uD7FF", "\xED\x9F\xBF"},
      {0xE000, u"\uE000", "\xEE\x80\x80"},
      {0xFFFF, u"\uFFFF", "\xEF\xBF\xBF"},
      {0x10000, u"\U00010000", "\xF0\x90\x80\x80"},
      {0x10FFFF, u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << std::uppercase << static_cast<uint32_t>(c.codePoint));
    std::string single;
    AppendUtf8(single, c.codePoint);
    EXPECT_EQ(single, c.utf8);
    for (const std::u16string& text : {c.utf16, u"a" + c.utf16 + u"z" + c.utf16}) {
      const std::string expected = text == c.utf16 ? c.utf8 : "a" + c.utf8 + "z" + c.utf8;
      std::string out;
      EXPECT_EQ(AppendUtf8Text(out, text), 0u);
      EXPECT_EQ(out, expected);
      std::u16string back;
      size_t badOffset = 0;
      EXPECT_TRUE(AppendUtf16FromUtf8(back, out, badOffset)) << badOffset;
      EXPECT_EQ(back, text);
    }
  }
}

}  // namespace
}  // namespace tallix
