// Every string the plug-in allocates for the player, and every string and
// variant the player hands back, is freed by the plug-in. A malloc spy sees
// each COM string allocation and free; the string cache of OLE Automation
// would hide them, so this test runs with it off (OANOCACHE).
#include <set>

#include "tests/player/plugin_fixture.h"

namespace tallix::test {
namespace {

class CLiveAllocationSpy : public IMallocSpy {
 public:
  size_t LiveCount() const { return m_live.size(); }
  size_t AllocationCount() const { return m_nAllocations; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (::IsEqualIID(riid, IID_IUnknown) || ::IsEqualIID(riid, IID_IMallocSpy)) {
      *ppv = static_cast<IMallocSpy*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // Counted for real: a revoke refused while blocks it saw are still
  // allocated leaves the spy installed until they are freed, and COM
  // releases it only then, long after the test that made it has failed.
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_nRef)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG nCount = ::InterlockedDecrement(&m_nRef);
    if (nCount == 0) delete this;
    return static_cast<ULONG>(nCount);
  }

  SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T cbRequest) override { return cbRequest; }
  void* STDMETHODCALLTYPE PostAlloc(void* pActual) override {
    if (pActual) {
      m_live.insert(pActual);
      ++m_nAllocations;
    }
    return pActual;
  }
  void* STDMETHODCALLTYPE PreFree(void* pRequest, BOOL) override {
    m_live.erase(pRequest);
    return pRequest;
  }
  void STDMETHODCALLTYPE PostFree(BOOL) override {}
  SIZE_T STDMETHODCALLTYPE PreRealloc(void* pRequest, SIZE_T cbRequest, void** ppNewRequest, BOOL) override {
    m_live.erase(pRequest);
    *ppNewRequest = pRequest;
    return cbRequest;
  }
  void* STDMETHODCALLTYPE PostRealloc(void* pActual, BOOL) override {
    if (pActual) m_live.insert(pActual);
    return pActual;
  }
  void* STDMETHODCALLTYPE PreGetSize(void* pRequest, BOOL) override { return pRequest; }
  SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T cbActual, BOOL) override { return cbActual; }
  void* STDMETHODCALLTYPE PreDidAlloc(void* pRequest, BOOL) override { return pRequest; }
  int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int fActual) override { return fActual; }
  void STDMETHODCALLTYPE PreHeapMinimize() override {}
  void STDMETHODCALLTYPE PostHeapMinimize() override {}

 protected:
  virtual ~CLiveAllocationSpy() = default;

 private:
  LONG m_nRef = 0;
  std::set<void*> m_live;
  size_t m_nAllocations = 0;
};

using StringOwnershipTest = PluginTest;

TEST_F(StringOwnershipTest, ARecordingFreesEveryStringAndVariant) {
  if (::GetEnvironmentVariableW(L"OANOCACHE", nullptr, 0) == 0) GTEST_SKIP() << "needs OANOCACHE=1";
  ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
  {
    CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
    CComPtr<CFakeCore> spCore = CFakeCore::Create();
    CComPtr<CFakeMedia> spMedia = CFakeMedia::CreateMusic();
    spMedia->Set(L"Title", L"  Song ").Set(L"WM/AlbumTitle", L"Album").SetValues(L"WM/AlbumArtist", {L"Band", L" "});
    spMedia->Attribute(L"WM/Genre").values = {FakeValue::Text(L"Rock"), FakeValue::Number(), FakeValue::Object(),
                                              FakeValue::NullText(), FakeValue::Failure(E_FAIL)};
    ASSERT_EQ(spPlugin->SetCore(spCore), S_OK);
    spCore->SetCurrentMedia(spMedia);

    for (bool bMarkBlank : {false, true}) {
      ServerOf(spPlugin)->m_settings.m_bMarkBlank = bMarkBlank;
      CComPtr<CLiveAllocationSpy> spSpy(new CLiveAllocationSpy);
      const HRESULT hrRegister = ::CoRegisterMallocSpy(spSpy);
      EXPECT_EQ(hrRegister, S_OK);
      if (FAILED(hrRegister)) break;
      spCore->FirePlayStateChange(wmppsMediaEnded);
      EXPECT_GT(spSpy->AllocationCount(), 10u) << "the spy saw the recording's strings";
      EXPECT_EQ(spSpy->LiveCount(), 0u) << "strings left unfreed";
      // Refused while a block the spy saw is still allocated; the spy then
      // stays installed, kept alive by COM, until that block is freed.
      const HRESULT hrRevoke = ::CoRevokeMallocSpy();
      EXPECT_EQ(hrRevoke, S_OK);
      if (FAILED(hrRevoke)) break;
    }
    EXPECT_EQ(spPlugin->SetCore(nullptr), S_OK);
  }
  ::CoUninitialize();
}

}  // namespace
}  // namespace tallix::test
