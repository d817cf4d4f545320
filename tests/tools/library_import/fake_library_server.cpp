// The player's automation object as the tests register it: an in-process
// server under CLSID_WindowsMediaPlayer whose core answers
// get_mediaCollection with the fixture library (library_fixture.h), in the
// mode that TALLIX_FAKE_LIBRARY names. Programs that read the player's
// library (tallix-db import-library) create it as they would create the
// player's own.
#include <windows.h>
#include <objbase.h>

#include "com/contain_failures.h"
#include "tests/tools/library_import/library_fixture.h"

namespace {

// {6BF52A52-394A-11D3-B153-00C04F79FAA6}
constexpr CLSID kClsidWindowsMediaPlayer = {0x6bf52a52, 0x394a, 0x11d3, {0xb1, 0x53, 0x00, 0xc0, 0x4f, 0x79, 0xfa, 0xa6}};

// Where the last core made was let go: -1 while it lives, 1 on a thread in
// a COM apartment, 0 on one without.
LONG g_nCoreReleasedInApartment = -1;

bool ThreadIsInApartment() {
  // S_FALSE: already in a single-threaded apartment; RPC_E_CHANGED_MODE: in
  // the multithreaded one. S_OK entered one, which is left again.
  const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (SUCCEEDED(hr)) ::CoUninitialize();
  return hr == S_FALSE || hr == RPC_E_CHANGED_MODE;
}

// The one class object; it lives as long as the module, which never unloads.
class CFakeLibraryFactory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!::IsEqualIID(riid, IID_IUnknown) && !::IsEqualIID(riid, IID_IClassFactory)) return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override {
    return tallix::ContainFailures([&]() -> HRESULT {
      if (!ppv) return E_POINTER;
      *ppv = nullptr;
      if (pOuter) return CLASS_E_NOAGGREGATION;
      const tallix::CComPtr<tallix::CFakeCore> spCore =
          tallix::test::MakeFixtureCore(tallix::test::FakeLibraryModeFromEnvironment());
      g_nCoreReleasedInApartment = -1;
      spCore->SetFinalReleaseHook([] { g_nCoreReleasedInApartment = ThreadIsInApartment() ? 1 : 0; });
      return spCore->QueryInterface(riid, ppv);
    });
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

CFakeLibraryFactory g_factory;

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!::IsEqualCLSID(rclsid, kClsidWindowsMediaPlayer)) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(riid, ppv);
}

// The fakes' objects are not counted against the module: it stays.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return S_FALSE; }

// For the tests in process: where the last core made was let go (above).
extern "C" LONG STDAPICALLTYPE FakeLibraryCoreReleasedInApartment() { return g_nCoreReleasedInApartment; }
