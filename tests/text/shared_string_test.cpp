#include "text/shared_string.h"

#include <gtest/gtest.h>

namespace tallix {
namespace {

TEST(SharedString, CopiesShareOneBuffer) {
  CSharedString a(u"Abba");
  CSharedString b = a;
  EXPECT_TRUE(a.SharesBufferWith(b));
  EXPECT_EQ(b.View(), u"Abba");
}

TEST(SharedString, EmptyTextIsTerminatedAndAllocatesNothing) {
  CSharedString empty(u"");
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.GetData()[0], u'\0');
  EXPECT_TRUE(empty.SharesBufferWith(CSharedString()));
}

TEST(SharedString, ConcatLeavesTheOriginalUnchanged) {
  CSharedString title(u"Song");
  CSharedString joined = title.Concat(u" (Band)");
  EXPECT_EQ(title.View(), u"Song");
  EXPECT_EQ(joined.View(), u"Song (Band)");
  EXPECT_EQ(joined.GetData()[joined.GetLength()], u'\0');
}

TEST(SharedString, KeepsEmbeddedUnitsAndComparesExactly) {
  const char16_t units[] = {u'a', 0, u'b'};
  CSharedString withNul(units, 3);
  EXPECT_EQ(withNul.GetLength(), 3u);
  EXPECT_NE(CSharedString(u"abba"), CSharedString(u"ABBA"));
  EXPECT_EQ(CSharedString(u"abba"), CSharedString(u"abba"));
}

TEST(SharedString, BuildWritesTheUnitsInPlaceAndTerminates) {
  CSharedString built = CSharedString::Build(3, [](char16_t* p) {
    p[0] = u'x';
    p[1] = u'y';
    p[2] = u'z';
  });
  EXPECT_EQ(built.View(), u"xyz");
  EXPECT_EQ(built.GetData()[3], u'\0');
  bool bCalled = false;
  EXPECT_TRUE(CSharedString::Build(0, [&](char16_t*) { bCalled = true; }).IsEmpty());
  EXPECT_FALSE(bCalled);
}

}  // namespace
}  // namespace tallix
