// DllGetClassObject and DllCanUnloadNow of the built DLL, loaded afresh for
// every test so that each starts with no cached class factory.
#include <gtest/gtest.h>
#include <windows.h>
#include <wmp.h>

#include <atomic>
#include <thread>
#include <vector>

#include "com/com_ptr.h"
#include "player/tallix_server_clsid.h"
#include "player/wmp_plugin_ui.h"
#include "tests/module/server_module.h"

namespace tallix {
namespace {

using test::CLoadedServer;

// {0E5D1B8A-7C0B-4F8E-9B52-6A1D5C3E7F90}: a class this module does not serve.
constexpr CLSID kOtherClass = {0x0e5d1b8a, 0x7c0b, 0x4f8e, {0x9b, 0x52, 0x6a, 0x1d, 0x5c, 0x3e, 0x7f, 0x90}};

void* const kGarbage = reinterpret_cast<void*>(static_cast<uintptr_t>(0xDEADBEEF));

class ClassObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.IsLoaded());
    ASSERT_EQ(m_server.pfnCanUnloadNow(), S_OK);
  }
  // Every test gives back what it took: the module is unloadable again.
  void TearDown() override {
    if (m_server.IsLoaded()) {
      EXPECT_EQ(m_server.pfnCanUnloadNow(), S_OK);
    }
  }

  CComPtr<IClassFactory> GetFactory() {
    CComPtr<IClassFactory> spFactory;
    EXPECT_EQ(m_server.pfnGetClassObject(CLSID_TallixServer, IID_IClassFactory,
                                         reinterpret_cast<void**>(&spFactory)),
              S_OK);
    return spFactory;
  }

  CLoadedServer m_server{test::ServerDllPath()};
};

TEST_F(ClassObjectTest, ANullOutPointerGivesEPointer) {
  EXPECT_EQ(m_server.pfnGetClassObject(CLSID_TallixServer, IID_IClassFactory, nullptr), E_POINTER);
  EXPECT_EQ(m_server.pfnGetClassObject(kOtherClass, IID_IClassFactory, nullptr), E_POINTER);
}

TEST_F(ClassObjectTest, AnotherClassIdGivesClassNotAvailableAndANullOutPointer) {
  for (REFIID riid : {IID_IClassFactory, IID_IUnknown}) {
    void* pv = kGarbage;
    EXPECT_EQ(m_server.pfnGetClassObject(kOtherClass, riid, &pv), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(pv, nullptr);
  }
}

TEST_F(ClassObjectTest, TheClassFactoryIsMadeOnceAndAnswersIUnknownAndIClassFactory) {
  CComPtr<IClassFactory> spFirst = GetFactory();
  CComPtr<IUnknown> spUnknown;
  ASSERT_EQ(m_server.pfnGetClassObject(CLSID_TallixServer, IID_IUnknown, reinterpret_cast<void**>(&spUnknown)),
            S_OK);
  ASSERT_TRUE(spFirst);
  EXPECT_EQ(spUnknown.Get(), static_cast<IUnknown*>(spFirst.Get()));
  EXPECT_EQ(GetFactory().Get(), spFirst.Get());
}

TEST_F(ClassObjectTest, AnInterfaceTheFactoryLacksGivesENoInterfaceAndANullOutPointer) {
  void* pv = kGarbage;
  EXPECT_EQ(m_server.pfnGetClassObject(CLSID_TallixServer, __uuidof(IWMPPluginUI), &pv), E_NOINTERFACE);
  EXPECT_EQ(pv, nullptr);
}

TEST_F(ClassObjectTest, CanUnloadNowSaysFalseWhileAClientHoldsTheFactory) {
  CComPtr<IClassFactory> spFactory = GetFactory();
  EXPECT_EQ(m_server.pfnCanUnloadNow(), S_FALSE);
  CComPtr<IClassFactory> spSecond = spFactory;
  spFactory.Release();
  EXPECT_EQ(m_server.pfnCanUnloadNow(), S_FALSE);
  spSecond.Release();
  EXPECT_EQ(m_server.pfnCanUnloadNow(), S_OK);
}

TEST_F(ClassObjectTest, CanUnloadNowSaysFalseFromLockServerTrueToTheMatchingFalse) {
  CComPtr<IClassFactory> spFactory = GetFactory();
  ASSERT_EQ(spFactory->LockServer(TRUE), S_OK);
  ASSERT_EQ(spFactory->LockServer(TRUE), S_OK);
  spFactory.Release();
  EXPECT_EQ(m_server.pfnCanUnloadNow(), S_FALSE);

  spFactory = GetFactory();
  ASSERT_EQ(spFactory->LockServer(FALSE), S_OK);
  spFactory.Release();
  EXPECT_EQ(m_server.pfnCanUnloadNow(), S_FALSE);

  spFactory = GetFactory();
  ASSERT_EQ(spFactory->LockServer(FALSE), S_OK);
  spFactory.Release();
  EXPECT_EQ(m_server.pfnCanUnloadNow(), S_OK);
}

TEST_F(ClassObjectTest, CanUnloadNowSaysFalseWhileAPlugInObjectLives) {
  CComPtr<IWMPPluginUI> spPlugin;
  {
    CComPtr<IClassFactory> spFactory = GetFactory();
    ASSERT_TRUE(spFactory);
    ASSERT_EQ(spFactory->CreateInstance(nullptr, __uuidof(IWMPPluginUI), reinterpret_cast<void**>(&spPlugin)),
              S_OK);
  }
  EXPECT_EQ(m_server.pfnCanUnloadNow(), S_FALSE);
  CComPtr<IWMPEvents> spEvents;
  EXPECT_EQ(spPlugin.QueryInterface(&spEvents), S_OK);
  spPlugin.Release();
  EXPECT_EQ(m_server.pfnCanUnloadNow(), S_FALSE);
  spEvents.Release();
  EXPECT_EQ(m_server.pfnCanUnloadNow(), S_OK);
}

TEST_F(ClassObjectTest, ConcurrentFirstRequestsShareOneFactory) {
  constexpr int kThreads = 8;
  std::vector<IClassFactory*> factories(kThreads, nullptr);
  std::vector<HRESULT> results(kThreads, E_FAIL);
  std::atomic<bool> bGo{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      while (!bGo.load()) std::this_thread::yield();
      results[i] = m_server.pfnGetClassObject(CLSID_TallixServer, IID_IClassFactory,
                                              reinterpret_cast<void**>(&factories[i]));
    });
  }
  bGo = true;
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(results[i], S_OK);
    EXPECT_EQ(factories[i], factories[0]);
  }
  for (IClassFactory* pFactory : factories) {
    if (pFactory) pFactory->Release();
  }
}

}  // namespace
}  // namespace tallix
