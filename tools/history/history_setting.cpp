#include "tools/history/history_setting.h"

#include <windows.h>

#include "win32/unique_handle.h"

namespace tallix {

namespace {

constexpr wchar_t kEnabled[] = L"Enabled";

}  // namespace

bool HistoryEnabled(const std::wstring& key) {
  UniqueRegistryKey hKey;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, hKey.put()) != ERROR_SUCCESS) return true;
  DWORD value = 1;
  DWORD type = 0;
  DWORD size = sizeof value;
  if (::RegQueryValueExW(hKey.get(), kEnabled, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value) {
    return true;
  }
  return value != 0;
}

bool SetHistoryEnabled(const std::wstring& key, bool bEnabled) {
  UniqueRegistryKey hKey;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, hKey.put(), nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const DWORD value = bEnabled ? 1 : 0;
  return ::RegSetValueExW(hKey.get(), kEnabled, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
         ERROR_SUCCESS;
}

}  // namespace tallix
