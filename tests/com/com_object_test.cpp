// The object wrappers: interface map, lifecycle order, the last-release guard,
// creation failures and aggregation.
#include <gtest/gtest.h>

#include "com/com_ptr.h"
#include "com/module_lock.h"
#include "tests/com/test_object.h"

namespace tallix::test {
namespace {

using Log = std::vector<std::string>;

// An outer object that only counts: enough to see what the contained object
// forwards to it.
class CCountingOuter : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) noexcept override {
    m_nQueries++;
    m_lastIid = riid;
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++m_nRef; }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return --m_nRef; }

  LONG m_nRef = 1;
  int m_nQueries = 0;
  IID m_lastIid = IID_NULL;
};

class ComObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LifecycleLog().clear();
    m_nLocksBefore = ModuleLockCount();
  }
  void TearDown() override { EXPECT_EQ(ModuleLockCount(), m_nLocksBefore); }
  LONG m_nLocksBefore = 0;
};

TEST_F(ComObjectTest, QueryInterfaceAnswersTheMapAndGivesIUnknownTheFirstEntry) {
  CComPtr<ITestFirst> spFirst;
  ASSERT_EQ(CTestObject::CreateInstance(nullptr, __uuidof(ITestFirst), reinterpret_cast<void**>(&spFirst)), S_OK);

  CComPtr<IUnknown> spUnknown;
  ASSERT_EQ(spFirst->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&spUnknown)), S_OK);
  EXPECT_EQ(spUnknown.Get(), static_cast<IUnknown*>(spFirst.Get()));

  CComPtr<ITestSecond> spSecond;
  ASSERT_EQ(spFirst.QueryInterface(&spSecond), S_OK);
  EXPECT_NE(static_cast<void*>(spSecond.Get()), static_cast<void*>(spFirst.Get()));
  EXPECT_EQ(spSecond->Second(), S_FALSE);  // the right vtable behind the offset

  void* pv = reinterpret_cast<void*>(1);
  EXPECT_EQ(spFirst->QueryInterface(IID_IClassFactory, &pv), E_NOINTERFACE);
  EXPECT_EQ(pv, nullptr);
  EXPECT_EQ(spFirst->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(ComObjectTest, LifecycleRunsInOrderAndHoldsOneModuleLock) {
  const LONG nBase = ModuleLockCount();
  ITestFirst* pFirst = nullptr;
  ASSERT_EQ(CTestObject::CreateInstance(nullptr, __uuidof(ITestFirst), reinterpret_cast<void**>(&pFirst)), S_OK);
  EXPECT_EQ(ModuleLockCount(), nBase + 1);
  EXPECT_EQ(pFirst->AddRef(), 2u);
  EXPECT_EQ(pFirst->Release(), 1u);
  EXPECT_EQ(pFirst->Release(), 0u);
  const Log expected = {"construct", "final construct, locks " + std::to_string(nBase + 1),
                        "final release, locks " + std::to_string(nBase + 1), "destroy"};
  EXPECT_EQ(LifecycleLog(), expected);  // one final release, one destruction despite its AddRef/Release
}

TEST_F(ComObjectTest, CreationForAMissingInterfaceDestroysByTheLastReleasePath) {
  void* pv = reinterpret_cast<void*>(1);
  EXPECT_EQ(CTestObject::CreateInstance(nullptr, IID_IClassFactory, &pv), E_NOINTERFACE);
  EXPECT_EQ(pv, nullptr);
  ASSERT_EQ(LifecycleLog().size(), 4u);
  EXPECT_EQ(LifecycleLog()[2].rfind("final release", 0), 0u);
  EXPECT_EQ(LifecycleLog()[3], "destroy");
}

TEST_F(ComObjectTest, ContainedObjectForwardsIUnknownToTheOuterObject) {
  CCountingOuter outer;
  IUnknown* pInner = nullptr;
  ASSERT_EQ(CTestObject::CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&pInner)), S_OK);
  EXPECT_EQ(ModuleLockCount(), m_nLocksBefore + 1);
  EXPECT_EQ(outer.m_nRef, 1);  // final construction's AddRef/Release went to the outer object, balanced

  // The inner IUnknown has a count of its own and answers IUnknown with itself.
  IUnknown* pSame = nullptr;
  ASSERT_EQ(pInner->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pSame)), S_OK);
  EXPECT_EQ(pSame, pInner);
  EXPECT_EQ(pSame->Release(), 1u);

  // Interfaces from the inner IUnknown count on the outer object...
  ITestSecond* pSecond = nullptr;
  ASSERT_EQ(pInner->QueryInterface(__uuidof(ITestSecond), reinterpret_cast<void**>(&pSecond)), S_OK);
  EXPECT_EQ(outer.m_nRef, 2);
  EXPECT_EQ(pSecond->AddRef(), 3u);
  EXPECT_EQ(outer.m_nRef, 3);
  pSecond->Release();
  // ...and their QueryInterface asks the outer object.
  void* pv = nullptr;
  EXPECT_EQ(pSecond->QueryInterface(__uuidof(ITestFirst), &pv), E_NOINTERFACE);
  EXPECT_EQ(outer.m_nQueries, 1);
  EXPECT_TRUE(::IsEqualIID(outer.m_lastIid, __uuidof(ITestFirst)));
  pSecond->Release();
  EXPECT_EQ(outer.m_nRef, 1);

  EXPECT_EQ(LifecycleLog().size(), 2u);
  EXPECT_EQ(pInner->Release(), 0u);
  EXPECT_EQ(LifecycleLog().back(), "destroy");
  EXPECT_EQ(LifecycleLog().size(), 4u);
}

TEST_F(ComObjectTest, AggregateForAMissingInterfaceIsDestroyed) {
  CCountingOuter outer;
  void* pv = reinterpret_cast<void*>(1);
  EXPECT_EQ(CTestObject::CreateInstance(&outer, IID_IClassFactory, &pv), E_NOINTERFACE);
  EXPECT_EQ(pv, nullptr);
  EXPECT_EQ(LifecycleLog().back(), "destroy");
  EXPECT_EQ(outer.m_nRef, 1);
}

}  // namespace
}  // namespace tallix::test
