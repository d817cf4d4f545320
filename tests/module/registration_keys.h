// Where the module registers itself: its class id key under HKCR and its
// entry among the player's UI plug-ins under HKLM.
#pragma once

#include <windows.h>

#include <string>

namespace tallix::test {

inline const std::wstring kClassId = L"{56D702B4-8EFD-4FA1-BFDB-22AE2C283AF3}";
inline const std::wstring kClassKey = L"CLSID\\" + kClassId;
inline const std::wstring kUIPluginsKey = L"SOFTWARE\\Microsoft\\MediaPlayer\\UIPlugins";
inline const std::wstring kPluginKey = kUIPluginsKey + L"\\" + kClassId;

// Takes both class-id keys away by hand, whatever state a test left.
inline void DeleteRegistration() {
  ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kClassKey.c_str());
  ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kPluginKey.c_str());
}

}  // namespace tallix::test
