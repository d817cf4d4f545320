// The class factory: its checks before creating, and the module lock it holds
// while anyone besides the module's cache references it.
#include <gtest/gtest.h>

#include "com/class_factory.h"
#include "com/com_ptr.h"
#include "com/module_lock.h"
#include "tests/com/test_object.h"
#include "win32/unique_handle.h"

#include <vector>

namespace tallix::test {
namespace {

class ClassFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LifecycleLog().clear();
    m_nBase = ModuleLockCount();
    ASSERT_EQ(CComClassFactory::CreateCached(&CTestObject::CreateInstance, &m_pCached), S_OK);
    EXPECT_EQ(ModuleLockCount(), m_nBase);  // the module's own reference holds nothing
  }
  void TearDown() override {
    EXPECT_EQ(m_pCached->Release(), 0u);
    EXPECT_EQ(ModuleLockCount(), m_nBase);
  }
  LONG m_nBase = 0;
  IClassFactory* m_pCached = nullptr;
};

TEST_F(ClassFactoryTest, OutsideReferencesHoldOneModuleLock) {
  IClassFactory* pFirst = nullptr;
  ASSERT_EQ(m_pCached->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&pFirst)), S_OK);
  EXPECT_EQ(ModuleLockCount(), m_nBase + 1);
  pFirst->AddRef();
  EXPECT_EQ(ModuleLockCount(), m_nBase + 1);
  pFirst->Release();
  pFirst->Release();
  EXPECT_EQ(ModuleLockCount(), m_nBase);
}

// Takes and drops references and locks on the factory, many times.
DWORD WINAPI TakeAndDropReferences(void* pParameter) {
  auto* pFactory = static_cast<IClassFactory*>(pParameter);
  for (int i = 0; i < 20000; ++i) {
    IClassFactory* pReference = nullptr;
    pFactory->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&pReference));
    pReference->LockServer(TRUE);
    pReference->AddRef();
    pReference->Release();
    pReference->LockServer(FALSE);
    pReference->Release();
  }
  return 0;
}

TEST_F(ClassFactoryTest, ReferencesFromManyThreadsKeepTheCountAndTheLockExact) {
  std::vector<UniqueHandle> threads;
  std::vector<HANDLE> handles;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back(::CreateThread(nullptr, 0, &TakeAndDropReferences, m_pCached, 0, nullptr));
    ASSERT_TRUE(threads.back());
    handles.push_back(threads.back().get());
  }
  ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), TRUE, INFINITE);
  EXPECT_EQ(ModuleLockCount(), m_nBase);
  EXPECT_EQ(m_pCached->AddRef(), 2u);  // only the module's reference is left
  EXPECT_EQ(m_pCached->Release(), 1u);
}

TEST_F(ClassFactoryTest, LockServerTakesAndReleasesOneLock) {
  EXPECT_EQ(m_pCached->LockServer(TRUE), S_OK);
  EXPECT_EQ(m_pCached->LockServer(TRUE), S_OK);
  EXPECT_EQ(ModuleLockCount(), m_nBase + 2);
  EXPECT_EQ(m_pCached->LockServer(FALSE), S_OK);
  EXPECT_EQ(m_pCached->LockServer(FALSE), S_OK);
  EXPECT_EQ(ModuleLockCount(), m_nBase);
}

TEST_F(ClassFactoryTest, CreateInstanceChecksBeforeCreating) {
  CComPtr<IUnknown> spOuterStandIn;
  ASSERT_EQ(m_pCached->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&spOuterStandIn)), S_OK);
  LifecycleLog().clear();

  struct Case {
    IUnknown* pOuter;
    IID iid;
    bool bNullOut;
    HRESULT hrExpected;
  } const cases[] = {
      {nullptr, __uuidof(ITestFirst), true, E_POINTER},
      {spOuterStandIn.Get(), __uuidof(ITestFirst), false, CLASS_E_NOAGGREGATION},
      {spOuterStandIn.Get(), IID_IClassFactory, false, CLASS_E_NOAGGREGATION},
  };
  for (const Case& c : cases) {
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(m_pCached->CreateInstance(c.pOuter, c.iid, c.bNullOut ? nullptr : &pv), c.hrExpected);
    if (!c.bNullOut) {
      EXPECT_EQ(pv, nullptr);
    }
  }
  EXPECT_TRUE(LifecycleLog().empty());  // nothing was created
}

TEST_F(ClassFactoryTest, CreatesAloneAndAggregated) {
  CComPtr<ITestSecond> spSecond;
  ASSERT_EQ(m_pCached->CreateInstance(nullptr, __uuidof(ITestSecond), reinterpret_cast<void**>(&spSecond)), S_OK);
  EXPECT_EQ(spSecond->Second(), S_FALSE);

  struct : IUnknown {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) noexcept override {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return 2; }
    ULONG STDMETHODCALLTYPE Release() noexcept override { return 1; }
  } outer;
  CComPtr<IUnknown> spInner;
  ASSERT_EQ(m_pCached->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&spInner)), S_OK);
  EXPECT_NE(spInner.Get(), static_cast<IUnknown*>(&outer));
}

}  // namespace
}  // namespace tallix::test
