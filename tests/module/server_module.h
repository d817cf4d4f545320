// The built TallixServer.dll as the module tests see it: its path in Wine's
// terms, and a loaded copy whose exports the test calls directly.
#pragma once

#include <windows.h>

#include <string>

#include "win32/unique_handle.h"

namespace tallix::test {

// The DLL of this build, e.g. Z:\work\main\build\...\TallixServer.dll.
std::wstring ServerDllPath();

// A file of the build tree (given as a Unix path) under Wine's Z: drive.
std::wstring WindowsPathOf(const char* pszUnixPath);

// The four exports of one loaded module.
class CLoadedServer {
 public:
  using CanUnloadNowFn = HRESULT(STDAPICALLTYPE*)();
  using GetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
  using RegisterFn = HRESULT(STDAPICALLTYPE*)();

  explicit CLoadedServer(const std::wstring& path);

  bool IsLoaded() const { return m_hModule && pfnCanUnloadNow && pfnGetClassObject && pfnRegisterServer && pfnUnregisterServer; }
  HMODULE Handle() const { return m_hModule.get(); }
  void Unload() { m_hModule.reset(); }

  CanUnloadNowFn pfnCanUnloadNow = nullptr;
  GetClassObjectFn pfnGetClassObject = nullptr;
  RegisterFn pfnRegisterServer = nullptr;
  RegisterFn pfnUnregisterServer = nullptr;

 private:
  UniqueLibrary m_hModule;
};

}  // namespace tallix::test
