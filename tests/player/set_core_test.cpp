// SetCore: holding the core and the event subscription, and every reference
// on the fake player given back.
#include <string>
#include <vector>

#include "tests/player/plugin_fixture.h"

namespace tallix::test {
namespace {

using Calls = std::vector<std::wstring>;
const Calls kSubscribeCalls = {L"QueryInterface(IConnectionPointContainer)", L"FindConnectionPoint"};

class SetCoreTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    m_spPlugin = CreatePlugin();
    ASSERT_TRUE(m_spPlugin);
    m_spCore = CFakeCore::Create();
  }
  void TearDown() override {
    m_spPlugin = nullptr;
    ExpectAllGivenBack(*m_spCore);
    PluginTest::TearDown();
  }
  static void ExpectAllGivenBack(CFakeCore& core) {
    EXPECT_EQ(core.RefCount(), 1);
    EXPECT_EQ(core.ConnectionPoint().RefCount(), 1);
  }
  CTallixServer& Server() { return *ServerOf(m_spPlugin); }
  IUnknown* Identity() {
    CComPtr<IUnknown> spUnknown;
    EXPECT_EQ(m_spPlugin->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&spUnknown)), S_OK);
    return spUnknown.Get();
  }

  CComPtr<IWMPPluginUI> m_spPlugin;
  CComPtr<CFakeCore> m_spCore;
};

TEST_F(SetCoreTest, NullOnANewObjectSucceedsAndChangesNothing) {
  EXPECT_EQ(m_spPlugin->SetCore(nullptr), S_OK);
  EXPECT_EQ(Server().m_spCore.Get(), nullptr);
  EXPECT_EQ(Server().m_spConnectionPoint.Get(), nullptr);
  EXPECT_EQ(Server().m_dwAdviseCookie, 0u);
}

TEST_F(SetCoreTest, SubscribesTheObjectsIdentityAndDeliversEvents) {
  EXPECT_EQ(m_spPlugin->SetCore(m_spCore), S_OK);
  EXPECT_EQ(m_spCore->Calls(), kSubscribeCalls);
  EXPECT_EQ(m_spCore->ConnectionPoint().Calls(), Calls{L"Advise"});
  EXPECT_EQ(Server().m_dwAdviseCookie, 1u);
  ASSERT_NE(m_spCore->ConnectionPoint().GetSink(), nullptr);
  EXPECT_EQ(static_cast<IUnknown*>(m_spCore->ConnectionPoint().GetSink()), Identity());
  EXPECT_EQ(m_spCore->RefCount(), 2);  // the container was released after use

  m_spCore->SetCurrentMedia(nullptr);
  m_spCore->FirePlayStateChange(wmppsMediaEnded);
  EXPECT_EQ(m_spCore->Calls().back(), L"get_currentMedia");

  // Null gives the core back and ends the subscription with its cookie.
  EXPECT_EQ(m_spPlugin->SetCore(nullptr), S_OK);
  EXPECT_EQ(m_spCore->ConnectionPoint().Calls(), (Calls{L"Advise", L"Unadvise(1)"}));
  EXPECT_EQ(Server().m_dwAdviseCookie, 0u);
  EXPECT_EQ(m_spCore->ConnectionPoint().GetSink(), nullptr);
  ExpectAllGivenBack(*m_spCore);
}

TEST_F(SetCoreTest, ASecondCoreEndsTheFirstSubscriptionWithItsOldCookie) {
  m_spCore->ConnectionPoint().SetNextCookie(7);
  ASSERT_EQ(m_spPlugin->SetCore(m_spCore), S_OK);
  CComPtr<CFakeCore> spSecond = CFakeCore::Create();
  spSecond->ConnectionPoint().SetNextCookie(9);
  spSecond->ConnectionPoint().SetHoldsSink(false);  // so that the object can go while subscribed

  EXPECT_EQ(m_spPlugin->SetCore(spSecond), S_OK);
  EXPECT_EQ(m_spCore->ConnectionPoint().Calls(), (Calls{L"Advise", L"Unadvise(7)"}));
  EXPECT_EQ(m_spCore->ConnectionPoint().GetSink(), nullptr);
  ExpectAllGivenBack(*m_spCore);
  EXPECT_EQ(spSecond->Calls(), kSubscribeCalls);
  EXPECT_EQ(Server().m_dwAdviseCookie, 9u);
  EXPECT_EQ(Server().m_spCore.Get(), static_cast<IWMPCore*>(spSecond.Get()));

  m_spPlugin = nullptr;  // the last release ends the second subscription
  EXPECT_EQ(spSecond->ConnectionPoint().Calls(), (Calls{L"Advise", L"Unadvise(9)"}));
  ExpectAllGivenBack(*spSecond);
}

TEST_F(SetCoreTest, ACoreWithoutAContainerIsHeldWithoutSubscription) {
  m_spCore->SetConnectionPointContainerAvailable(false);
  EXPECT_EQ(m_spPlugin->SetCore(m_spCore), E_NOINTERFACE);
  EXPECT_EQ(Server().m_spCore.Get(), static_cast<IWMPCore*>(m_spCore.Get()));
  EXPECT_EQ(m_spCore->RefCount(), 2);
  EXPECT_EQ(Server().m_spConnectionPoint.Get(), nullptr);
  EXPECT_EQ(m_spCore->Calls(), Calls{L"QueryInterface(IConnectionPointContainer)"});
  EXPECT_TRUE(m_spCore->ConnectionPoint().Calls().empty());
}

TEST_F(SetCoreTest, FailingSubscriptionStepsReturnTheirResultAndKeepOnlyTheCore) {
  struct Case {
    HRESULT hrFind;
    HRESULT hrAdvise;
    Calls connectionPointCalls;
  } const cases[] = {
      {CONNECT_E_NOCONNECTION, S_OK, {}},
      {S_OK, E_FAIL, {L"Advise"}},
      {S_OK, CONNECT_E_ADVISELIMIT, {L"Advise"}},
  };
  for (const Case& c : cases) {
    CComPtr<CFakeCore> spCore = CFakeCore::Create();
    spCore->SetFindConnectionPointResult(c.hrFind);
    spCore->ConnectionPoint().SetAdviseResult(c.hrAdvise);
    EXPECT_EQ(m_spPlugin->SetCore(spCore), FAILED(c.hrFind) ? c.hrFind : c.hrAdvise);
    EXPECT_EQ(spCore->Calls(), kSubscribeCalls);
    EXPECT_EQ(spCore->ConnectionPoint().Calls(), c.connectionPointCalls);
    EXPECT_EQ(Server().m_spConnectionPoint.Get(), nullptr);
    EXPECT_EQ(Server().m_dwAdviseCookie, 0u);
    EXPECT_EQ(spCore->RefCount(), 2);  // held by the test and the plug-in
    EXPECT_EQ(spCore->ConnectionPoint().RefCount(), 1);
    EXPECT_EQ(m_spPlugin->SetCore(nullptr), S_OK);
    EXPECT_EQ(spCore->ConnectionPoint().Calls(), c.connectionPointCalls) << "nothing to unadvise";
    ExpectAllGivenBack(*spCore);
  }
}

TEST_F(SetCoreTest, AZeroCookieSucceedsDropsTheConnectionPointAndIsNeverUnadvised) {
  m_spCore->ConnectionPoint().SetNextCookie(0);
  m_spCore->ConnectionPoint().SetHoldsSink(false);  // else the sink would keep the object alive
  EXPECT_EQ(m_spPlugin->SetCore(m_spCore), S_OK);
  EXPECT_EQ(Server().m_spConnectionPoint.Get(), nullptr);
  EXPECT_EQ(m_spCore->ConnectionPoint().RefCount(), 1);
  m_spPlugin = nullptr;
  EXPECT_EQ(m_spCore->ConnectionPoint().Calls(), Calls{L"Advise"});
  EXPECT_EQ(m_spCore->RefCount(), 1);
}

TEST_F(SetCoreTest, TheLastReleaseEndsASubscriptionStillInPlace) {
  m_spCore->ConnectionPoint().SetHoldsSink(false);
  ASSERT_EQ(m_spPlugin->SetCore(m_spCore), S_OK);
  m_spPlugin = nullptr;
  EXPECT_EQ(m_spCore->ConnectionPoint().Calls(), (Calls{L"Advise", L"Unadvise(1)"}));
}

}  // namespace
}  // namespace tallix::test
