// The player's list of UI plug-ins, read the way the player reads it: one key
// per class id under HKLM\SOFTWARE\Microsoft\MediaPlayer\UIPlugins, with the
// plug-in's name, description and capability flags.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tallix {

inline constexpr wchar_t kUiPluginsKey[] = L"SOFTWARE\\Microsoft\\MediaPlayer\\UIPlugins";

struct UiPluginEntry {
  std::wstring strKeyName;  // the class id as written in the registry
  CLSID clsid{};
  bool bValidClsid = false;
  std::wstring strFriendlyName;  // resolved from res://module/RT_STRING/#id when it can be
  std::wstring strDescription;
  DWORD dwCapabilities = 0;
};

// Every entry, in registry order; empty when the key does not exist.
std::vector<UiPluginEntry> ReadUiPlugins();

// A "res://module/RT_STRING/#id" text resolved to the module's string; any
// other text comes back as it is. The module is looked for where the class's
// InprocServer32 entry says it is.
std::wstring ResolveResourceText(const std::wstring& text, const CLSID& clsid);

}  // namespace tallix
