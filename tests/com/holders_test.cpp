// The counted reference and the string and variant holders keep the counts
// and allocations of what they hold balanced.
#include <gtest/gtest.h>

#include <utility>

#include "com/com_bstr.h"
#include "com/com_ptr.h"
#include "com/com_variant.h"

namespace tallix::test {
namespace {

class CCounted : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) noexcept override {
    if (!::IsEqualIID(riid, IID_IUnknown)) {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    *ppv = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++m_nRef; }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return --m_nRef; }
  LONG m_nRef = 1;
};

TEST(ComPtrTest, CopiesMovesAndAssignmentsKeepTheCountBalanced) {
  CCounted a, b;
  {
    CComPtr<IUnknown> sp1(&a);
    EXPECT_EQ(a.m_nRef, 2);
    CComPtr<IUnknown> sp2 = sp1;
    EXPECT_EQ(a.m_nRef, 3);
    CComPtr<IUnknown> sp3 = std::move(sp2);
    EXPECT_EQ(a.m_nRef, 3);
    EXPECT_FALSE(sp2);
    sp3 = &b;
    EXPECT_EQ(a.m_nRef, 2);
    EXPECT_EQ(b.m_nRef, 2);
    sp1 = sp1;  // self-assignment keeps the reference
    EXPECT_EQ(a.m_nRef, 2);
    sp1 = std::move(sp3);
    EXPECT_EQ(a.m_nRef, 1);
    EXPECT_EQ(b.m_nRef, 2);
  }
  EXPECT_EQ(a.m_nRef, 1);
  EXPECT_EQ(b.m_nRef, 1);
}

TEST(ComPtrTest, OutParameterReleasesWhatWasHeld) {
  CCounted a, b;
  CComPtr<IUnknown> sp(&a);
  ASSERT_EQ(b.QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&sp)), S_OK);
  EXPECT_EQ(a.m_nRef, 1);
  EXPECT_EQ(b.m_nRef, 2);
  sp = nullptr;
  EXPECT_EQ(b.m_nRef, 1);
}

TEST(ComBstrTest, HoldsTextWithEmbeddedNulAndTakesOverOutStrings) {
  CComBSTR text(std::wstring_view(L"a\0b", 3));
  EXPECT_EQ(text.Length(), 3u);
  CComBSTR moved = std::move(text);
  EXPECT_EQ(text.Get(), nullptr);
  EXPECT_EQ(moved.Length(), 3u);
  // operator& frees the old string before the callee writes a new one.
  *&moved = ::SysAllocString(L"new");
  EXPECT_STREQ(moved.Get(), L"new");
}

TEST(ComVariantTest, ClearsWhatItHoldsAndReleasesObjects) {
  CCounted a;
  {
    CComVariant v;
    EXPECT_EQ(v.vt, VT_EMPTY);
    VARIANT* pv = &v;
    pv->vt = VT_UNKNOWN;
    pv->punkVal = &a;
    a.AddRef();
    EXPECT_EQ(a.m_nRef, 2);
    pv = &v;  // a second use as out-parameter clears the first value
    EXPECT_EQ(a.m_nRef, 1);
    EXPECT_EQ(v.vt, VT_EMPTY);
    pv->vt = VT_UNKNOWN;
    pv->punkVal = &a;
    a.AddRef();
  }
  EXPECT_EQ(a.m_nRef, 1);
}

}  // namespace
}  // namespace tallix::test
