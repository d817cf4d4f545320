#include "snapshot/bounded_copy.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace tallix {
namespace {

// A field with one guard unit after it, so a write past the field shows.
struct GuardedField {
  GuardedField() { units.fill(0x7777); }
  std::array<TallixTextUnit, TALLIX_CHARS_PER_TEXT + 1> units;
  std::u16string Text() const {
    std::u16string text;
    for (int k = 0; k < TALLIX_CHARS_PER_TEXT && units[k] != 0; ++k) text.push_back(static_cast<char16_t>(units[k]));
    return text;
  }
  bool GuardIntact() const { return units[TALLIX_CHARS_PER_TEXT] == 0x7777; }
};

struct CopyCase {
  std::u16string source;
  uint32_t nCapacity;
  std::u16string expected;
};

class BoundedCopyCuts : public ::testing::TestWithParam<CopyCase> {};

TEST_P(BoundedCopyCuts, KeepsWhatFitsAndEndsWithNul) {
  const CopyCase& c = GetParam();
  GuardedField field;
  EXPECT_TRUE(BoundedCopy(field.units.data(), c.source.c_str(), c.nCapacity));
  EXPECT_EQ(field.Text(), c.expected);
  EXPECT_EQ(field.units[c.expected.size()], 0);
  EXPECT_TRUE(field.GuardIntact());
}

const std::u16string k39(39, u'a');
const std::u16string k40(40, u'b');

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedCopyCuts,
    ::testing::Values(CopyCase{u"", 40, u""}, CopyCase{u"Abba", 40, u"Abba"}, CopyCase{k39, 40, k39},
                      CopyCase{k40, 40, k40.substr(0, 39)}, CopyCase{std::u16string(500, u'c'), 40, std::u16string(39, u'c')},
                      // a capacity of 5 holds four units and the NUL
                      CopyCase{u"Abcd", 5, u"Abcd"}, CopyCase{u"Abcde", 5, u"Abcd"}, CopyCase{u"Abba", 1, u""},
                      // a capacity above the field acts as the field's size
                      CopyCase{k40, 41, k40.substr(0, 39)}, CopyCase{k40, 0xFFFFFFFFu, k40.substr(0, 39)}));

TEST(BoundedCopy, CutCountsUnitsEvenInsideASurrogatePair) {
  // 38 units, then U+1F3B5 as a pair: the cut after 39 units keeps only the
  // high surrogate.
  std::u16string source(38, u'x');
  source += u"\U0001F3B5";
  GuardedField field;
  ASSERT_TRUE(BoundedCopy(field.units.data(), source.c_str(), 40));
  EXPECT_EQ(field.Text(), source.substr(0, 39));
  EXPECT_EQ(static_cast<char16_t>(field.units[38]), u'\xD83C');
}

TEST(BoundedCopy, StopsAtTheSourcesFirstNul) {
  const char16_t source[] = u"ab\0cd";
  GuardedField field;
  ASSERT_TRUE(BoundedCopy(field.units.data(), source, 40));
  EXPECT_EQ(field.Text(), u"ab");
  EXPECT_EQ(field.units[3], 0x7777) << "nothing is written after the NUL";
}

TEST(BoundedCopy, CapacityZeroFailsAndWritesNothing) {
  GuardedField field;
  EXPECT_FALSE(BoundedCopy(field.units.data(), u"Abba", 0));
  for (TallixTextUnit unit : field.units) EXPECT_EQ(unit, 0x7777);
}

}  // namespace
}  // namespace tallix
