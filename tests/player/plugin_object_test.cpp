// The plug-in object as a COM object: its interface map, the IWMPPluginUI
// methods, creation through the class factory alone and aggregated, and the
// module lock each living object holds.
#include "com/class_factory.h"
#include "com/module_lock.h"
#include "tests/player/plugin_fixture.h"

namespace tallix::test {
namespace {

using PluginObjectTest = PluginTest;

TEST_F(PluginObjectTest, IUnknownAndIWMPEventsAreOnePointerAndIWMPPluginUIIsTheOther) {
  CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
  CComPtr<IUnknown> spUnknown;
  CComPtr<IWMPEvents> spEvents;
  CComPtr<IWMPPluginUI> spPluginAgain;
  ASSERT_EQ(spPlugin->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&spUnknown)), S_OK);
  ASSERT_EQ(spUnknown.QueryInterface(&spEvents), S_OK);
  ASSERT_EQ(spEvents.QueryInterface(&spPluginAgain), S_OK);
  EXPECT_EQ(static_cast<IUnknown*>(spEvents.Get()), spUnknown.Get());
  EXPECT_NE(static_cast<void*>(spPlugin.Get()), static_cast<void*>(spUnknown.Get()));
  EXPECT_EQ(spPluginAgain.Get(), spPlugin.Get());

  for (const IID& iid : {IID_IDispatch, IID_IClassFactory, IID_IConnectionPoint, __uuidof(IWMPCore)}) {
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(spPlugin->QueryInterface(iid, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
  }
}

TEST_F(PluginObjectTest, TheMethodsOfABackgroundPlugInAreNotImplemented) {
  CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
  HWND hwnd = nullptr;
  VARIANT var;
  ::VariantInit(&var);
  MSG msg{};
  EXPECT_EQ(spPlugin->Create(nullptr, &hwnd), E_NOTIMPL);
  EXPECT_EQ(spPlugin->Destroy(), E_NOTIMPL);
  EXPECT_EQ(spPlugin->GetProperty(L"anything", nullptr), E_POINTER);
  EXPECT_EQ(spPlugin->GetProperty(L"anything", &var), E_NOTIMPL);
  EXPECT_EQ(spPlugin->GetProperty(nullptr, &var), E_NOTIMPL);
  EXPECT_EQ(spPlugin->SetProperty(L"anything", &var), E_NOTIMPL);
  EXPECT_EQ(spPlugin->TranslateAccelerator(&msg), E_NOTIMPL);
  EXPECT_EQ(spPlugin->TranslateAccelerator(nullptr), E_NOTIMPL);
}

TEST_F(PluginObjectTest, ANewObjectStartsWithTheDefaultSettings) {
  for (int i = 0; i < 2; ++i) {
    CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
    CTallixServer& server = *ServerOf(spPlugin);
    EXPECT_FALSE(server.m_settings.m_bMarkBlank);
    EXPECT_EQ(server.m_settings.m_nTrackWhen, 1);
    server.m_settings = {true, 0};  // whatever an earlier object chose
  }
}

TEST_F(PluginObjectTest, EachLivingObjectHoldsOneModuleLock) {
  CComPtr<IWMPPluginUI> spFirst = CreatePlugin();
  EXPECT_EQ(ModuleLockCount(), m_nLocksBefore + 1);
  CComPtr<IWMPPluginUI> spSecond = CreatePlugin();
  EXPECT_EQ(ModuleLockCount(), m_nLocksBefore + 2);
  spFirst = nullptr;
  EXPECT_EQ(ModuleLockCount(), m_nLocksBefore + 1);
}

class ClassFactoryCreationTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    ASSERT_EQ(CComClassFactory::CreateCached(&CTallixServer::CreateInstance, &m_pFactory), S_OK);
  }
  void TearDown() override {
    m_pFactory->Release();
    PluginTest::TearDown();
  }
  IClassFactory* m_pFactory = nullptr;
};

TEST_F(ClassFactoryCreationTest, RefusesBeforeCreatingAnything) {
  UniqueHandle hShutdown(::CreateEventW(nullptr, FALSE, FALSE, TALLIX_SHUTDOWN_EVENT_NAME));
  CComPtr<IWMPPluginUI> spOuterStandIn = CreatePlugin();
  EXPECT_EQ(m_pFactory->CreateInstance(nullptr, __uuidof(IWMPPluginUI), nullptr), E_POINTER);
  void* pv = reinterpret_cast<void*>(1);
  EXPECT_EQ(m_pFactory->CreateInstance(spOuterStandIn, __uuidof(IWMPPluginUI), &pv), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(pv, nullptr);
  EXPECT_EQ(ModuleLockCount(), m_nLocksBefore + 1);
  EXPECT_EQ(::WaitForSingleObject(hShutdown.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "nothing was created";
}

TEST_F(ClassFactoryCreationTest, AMissingInterfaceDestroysTheNewObjectThroughFinalRelease) {
  UniqueHandle hShutdown(::CreateEventW(nullptr, FALSE, FALSE, TALLIX_SHUTDOWN_EVENT_NAME));
  void* pv = reinterpret_cast<void*>(1);
  EXPECT_EQ(m_pFactory->CreateInstance(nullptr, IID_IDispatch, &pv), E_NOINTERFACE);
  EXPECT_EQ(pv, nullptr);
  EXPECT_EQ(ModuleLockCount(), m_nLocksBefore);
  EXPECT_EQ(::WaitForSingleObject(hShutdown.get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
}

// A controlling object that aggregates the plug-in: it answers IUnknown
// itself and hands every other request to the inner object, and it releases
// the inner object when its own count reaches 0.
class COuterObject : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (::IsEqualIID(riid, IID_IUnknown)) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    return m_spInner->QueryInterface(riid, ppv);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRef; }
  ULONG STDMETHODCALLTYPE Release() override {
    if (--m_nRef == 0) {
      m_nRef = 1000;  // guard against the inner object's final release reaching us
      m_spInner = nullptr;
      m_bInnerReleased = true;
      return 0;
    }
    return m_nRef;
  }
  LONG m_nRef = 1;
  CComPtr<IUnknown> m_spInner;
  bool m_bInnerReleased = false;
};

TEST_F(ClassFactoryCreationTest, AnAggregatedObjectForwardsToItsOuterObject) {
  UniqueHandle hShutdown(::CreateEventW(nullptr, FALSE, FALSE, TALLIX_SHUTDOWN_EVENT_NAME));
  COuterObject outer;
  ASSERT_EQ(m_pFactory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.m_spInner)), S_OK);
  EXPECT_EQ(outer.m_nRef, 1);
  EXPECT_EQ(ModuleLockCount(), m_nLocksBefore + 1);

  CComPtr<CFakeCore> spCore = CFakeCore::Create();
  {
    CComPtr<IWMPPluginUI> spPlugin;
    ASSERT_EQ(outer.QueryInterface(__uuidof(IWMPPluginUI), reinterpret_cast<void**>(&spPlugin)), S_OK);
    EXPECT_EQ(outer.m_nRef, 2);  // counted on the outer object
    CComPtr<IUnknown> spIdentity;
    ASSERT_EQ(spPlugin->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&spIdentity)), S_OK);
    EXPECT_EQ(spIdentity.Get(), static_cast<IUnknown*>(&outer));
    spIdentity = nullptr;

    // The player's connection point takes its sink reference on the outer object.
    ASSERT_EQ(spPlugin->SetCore(spCore), S_OK);
    EXPECT_EQ(outer.m_nRef, 3);
    EXPECT_EQ(spPlugin->SetCore(nullptr), S_OK);
    EXPECT_EQ(outer.m_nRef, 2);
  }
  EXPECT_EQ(outer.m_nRef, 1);
  EXPECT_EQ(::WaitForSingleObject(hShutdown.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));

  outer.Release();
  EXPECT_TRUE(outer.m_bInnerReleased);
  EXPECT_EQ(ModuleLockCount(), m_nLocksBefore);
  EXPECT_EQ(::WaitForSingleObject(hShutdown.get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(spCore->RefCount(), 1);
  EXPECT_EQ(spCore->ConnectionPoint().RefCount(), 1);
}

TEST_F(ClassFactoryCreationTest, AnAggregateForAMissingInterfaceIsDestroyed) {
  COuterObject outer;
  void* pv = reinterpret_cast<void*>(1);
  // The inner IUnknown answers from the object's own map, so IDispatch fails.
  CComPtr<IUnknown> spInner;
  ASSERT_EQ(CTallixServer::CreateInstance(&outer, IID_IDispatch, &pv), E_NOINTERFACE);
  EXPECT_EQ(pv, nullptr);
  EXPECT_EQ(ModuleLockCount(), m_nLocksBefore);
  EXPECT_EQ(outer.m_nRef, 1);
}

}  // namespace
}  // namespace tallix::test
