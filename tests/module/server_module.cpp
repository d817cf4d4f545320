#include "tests/module/server_module.h"

namespace tallix::test {

std::wstring WindowsPathOf(const char* pszUnixPath) {
  std::wstring path = L"Z:";
  for (const char* p = pszUnixPath; *p; ++p) path += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
  return path;
}

std::wstring ServerDllPath() { return WindowsPathOf(TALLIX_SERVER_DLL); }

template <typename Fn>
static Fn Export(HMODULE hModule, const char* pszName) {
  return hModule ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(hModule, pszName))) : nullptr;
}

CLoadedServer::CLoadedServer(const std::wstring& path) : m_hModule(::LoadLibraryW(path.c_str())) {
  pfnCanUnloadNow = Export<CanUnloadNowFn>(m_hModule.get(), "DllCanUnloadNow");
  pfnGetClassObject = Export<GetClassObjectFn>(m_hModule.get(), "DllGetClassObject");
  pfnRegisterServer = Export<RegisterFn>(m_hModule.get(), "DllRegisterServer");
  pfnUnregisterServer = Export<RegisterFn>(m_hModule.get(), "DllUnregisterServer");
}

}  // namespace tallix::test
