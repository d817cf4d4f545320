#include "text/wide_text.h"

#include <gtest/gtest.h>

namespace tallix {
namespace {

TEST(WideText, ConversionsKeepEveryUnit) {
  const wchar_t units[] = {L'a', 0, 0x00e9, 0xd83c, 0xdfb5};  // a NUL, é and a surrogate pair
  const CSharedString text = FromWide(units, 5);
  ASSERT_EQ(text.GetLength(), 5u);
  EXPECT_EQ(text.View(), AsView(units, 5));
  EXPECT_EQ(std::wmemcmp(AsWide(text), units, 5), 0);
  EXPECT_EQ(AsWide(text)[5], L'\0');
}

TEST(WideText, ABstrKeepsItsLengthAndNullIsEmpty) {
  BSTR bstr = ::SysAllocStringLen(L"ab\0c", 4);
  ASSERT_NE(bstr, nullptr);
  const CSharedString text = FromBstr(bstr);
  ::SysFreeString(bstr);
  EXPECT_EQ(text.View(), std::u16string_view(u"ab\0c", 4));
  EXPECT_TRUE(FromBstr(nullptr).IsEmpty());
  EXPECT_TRUE(FromWide(static_cast<const wchar_t*>(nullptr)).IsEmpty());
  EXPECT_EQ(FromWide(L"Title").View(), u"Title");
}

}  // namespace
}  // namespace tallix
