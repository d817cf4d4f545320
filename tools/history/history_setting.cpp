#include "tools/history/history_setting.h"

#include <windows.h>

#include <optional>

#include "win32/unique_handle.h"

namespace tallix {

namespace {

constexpr wchar_t kEnabled[] = L"Enabled";

// The value Enabled of `key`; nothing when there is none, or it is no DWORD.
std::optional<bool> EnabledValue(HKEY hRoot, const std::wstring& key, REGSAM view) {
  UniqueRegistryKey hKey;
  if (::RegOpenKeyExW(hRoot, key.c_str(), 0, KEY_QUERY_VALUE | view, hKey.put()) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD value = 1;
  DWORD type = 0;
  DWORD size = sizeof value;
  if (::RegQueryValueExW(hKey.get(), kEnabled, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value) {
    return std::nullopt;
  }
  return value != 0;
}

}  // namespace

bool HistoryEnabled(const std::wstring& key) {
  if (const std::optional<bool> user = EnabledValue(HKEY_CURRENT_USER, key, 0)) return *user;
  // 32-bit Windows ignores the view's flag.
  if (const std::optional<bool> machine = EnabledValue(HKEY_LOCAL_MACHINE, key, KEY_WOW64_32KEY)) return *machine;
  return true;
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
