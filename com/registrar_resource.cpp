#include "com/registrar_resource.h"

#include <limits>
#include <new>
#include <string>

#include "com/registrar.h"

namespace tallix {
namespace {

HRESULT LastErrorResult() noexcept {
  DWORD dwError = ::GetLastError();
  return dwError == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(dwError);
}

// A path that fills the whole buffer may have been cut short, so it is refused.
HRESULT GetModulePath(HINSTANCE hInstance, std::wstring& strPath) {
  strPath.assign(MAX_PATH, L'\0');
  DWORD cchPath = ::GetModuleFileNameW(hInstance, strPath.data(), MAX_PATH);
  if (cchPath == 0) return LastErrorResult();
  if (cchPath >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
  strPath.resize(cchPath);
  return S_OK;
}

// The script is 8-bit text in the thread's ANSI code page; it ends at the
// resource's end or at a NUL, whichever comes first.
HRESULT LoadScript(HINSTANCE hInstance, UINT nResourceId, std::wstring& strScript) {
  HRSRC hInfo = ::FindResourceW(hInstance, MAKEINTRESOURCEW(nResourceId), L"REGISTRY");
  if (!hInfo) return LastErrorResult();
  DWORD cbScript = ::SizeofResource(hInstance, hInfo);
  HGLOBAL hData = ::LoadResource(hInstance, hInfo);
  const char* pScript = hData ? static_cast<const char*>(::LockResource(hData)) : nullptr;
  if (!pScript) return LastErrorResult();

  std::string_view script(pScript, cbScript);
  script = script.substr(0, script.find('\0'));
  strScript.clear();
  if (script.empty()) return S_OK;
  if (script.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return E_INVALIDARG;
  int cchScript = ::MultiByteToWideChar(CP_THREAD_ACP, 0, script.data(),
                                        static_cast<int>(script.size()), nullptr, 0);
  if (cchScript <= 0) return LastErrorResult();
  strScript.resize(static_cast<size_t>(cchScript));
  cchScript = ::MultiByteToWideChar(CP_THREAD_ACP, 0, script.data(), static_cast<int>(script.size()),
                                    strScript.data(), cchScript);
  if (cchScript <= 0) return LastErrorResult();
  strScript.resize(static_cast<size_t>(cchScript));
  return S_OK;
}

}  // namespace

HRESULT UpdateRegistryFromResource(HINSTANCE hInstance, UINT nResourceId, bool bRegister) noexcept {
  try {
    std::wstring strPath;
    HRESULT hr = GetModulePath(hInstance, strPath);
    CRegistrar registrar;
    std::wstring strScript;
    if (SUCCEEDED(hr)) {
      registrar.AddReplacement(L"MODULE", DoubleSingleQuotes(strPath));
      hr = LoadScript(hInstance, nResourceId, strScript);
    }
    if (SUCCEEDED(hr)) hr = registrar.ProcessScript(strScript, bRegister);
    return hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace tallix
