#include "tests/tools/library_import/fake_library_registration.h"

#include <windows.h>

#include "win32/unique_handle.h"

namespace tallix::test {
namespace {

constexpr wchar_t kServerKey[] = L"Software\\Classes\\CLSID\\{6BF52A52-394A-11D3-B153-00C04F79FAA6}\\InprocServer32";

bool SetServer(const std::wstring& path) {
  UniqueRegistryKey key;
  if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kServerKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const std::wstring model = L"Apartment";
  return ::RegSetValueExW(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                          static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS &&
         ::RegSetValueExW(key.get(), L"ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(model.c_str()),
                          static_cast<DWORD>((model.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

std::wstring WinePlayerObject() {
  wchar_t szSystem[MAX_PATH] = {};
  const UINT n = ::GetSystemDirectoryW(szSystem, MAX_PATH);
  return std::wstring(szSystem, n < MAX_PATH ? n : 0) + L"\\wmp.dll";
}

bool IsFakeServer(const std::wstring& path) { return path.find(L"fake_library_server") != std::wstring::npos; }

}  // namespace

std::wstring RegisteredPlayerServer() {
  wchar_t szValue[1024] = {};
  DWORD dwSize = sizeof szValue - sizeof(wchar_t);
  if (::RegGetValueW(HKEY_LOCAL_MACHINE, kServerKey, nullptr, RRF_RT_REG_SZ, nullptr, szValue, &dwSize) !=
      ERROR_SUCCESS) {
    return {};
  }
  return szValue;
}

void RegisterWinePlayerObject() {
  if (IsFakeServer(RegisteredPlayerServer())) SetServer(WinePlayerObject());
}

FakeLibraryRegistration::FakeLibraryRegistration(const std::wstring& dllPath) {
  m_previous = RegisteredPlayerServer();
  if (m_previous.empty() || IsFakeServer(m_previous)) m_previous = WinePlayerObject();
  m_bRegistered = SetServer(dllPath);
}

FakeLibraryRegistration::~FakeLibraryRegistration() { SetServer(m_previous); }

}  // namespace tallix::test
