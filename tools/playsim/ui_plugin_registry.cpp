#include "tools/playsim/ui_plugin_registry.h"

#include <objbase.h>

#include "win32/unique_handle.h"

namespace tallix {

namespace {

// A REG_SZ value, sized by asking first; empty when missing.
std::wstring ReadString(HKEY hKey, const wchar_t* pszSubKey, const wchar_t* pszValue) {
  DWORD cbData = 0;
  if (::RegGetValueW(hKey, pszSubKey, pszValue, RRF_RT_REG_SZ, nullptr, nullptr, &cbData) != ERROR_SUCCESS ||
      cbData < sizeof(wchar_t))
    return {};
  std::wstring text(cbData / sizeof(wchar_t), L'\0');
  if (::RegGetValueW(hKey, pszSubKey, pszValue, RRF_RT_REG_SZ, nullptr, text.data(), &cbData) != ERROR_SUCCESS)
    return {};
  text.resize(::wcsnlen(text.c_str(), text.size()));
  return text;
}

std::wstring FileNameOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring ClassIdText(const CLSID& clsid) {
  wchar_t text[40];  // a class id in braces is 38 characters
  return ::StringFromGUID2(clsid, text, 40) ? text : L"";
}

}  // namespace

std::wstring ResolveResourceText(const std::wstring& text, const CLSID& clsid) {
  constexpr std::wstring_view kPrefix = L"res://";
  constexpr std::wstring_view kStrings = L"/RT_STRING/#";
  if (text.compare(0, kPrefix.size(), kPrefix) != 0) return text;
  const size_t strings = text.find(kStrings, kPrefix.size());
  if (strings == std::wstring::npos) return text;
  const std::wstring module = text.substr(kPrefix.size(), strings - kPrefix.size());
  const std::wstring number = text.substr(strings + kStrings.size());
  if (number.empty() || number.size() > 5 || number.find_first_not_of(L"0123456789") != std::wstring::npos) return text;
  const UINT id = UINT(std::stoul(number));

  std::wstring path = module;
  const std::wstring server =
      ReadString(HKEY_CLASSES_ROOT, (L"CLSID\\" + ClassIdText(clsid) + L"\\InprocServer32").c_str(), nullptr);
  if (!server.empty() && ::lstrcmpiW(FileNameOf(server).c_str(), module.c_str()) == 0) path = server;

  UniqueLibrary library(::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!library) return text;
  const wchar_t* pszString = nullptr;
  const int nLength = ::LoadStringW(library.get(), id, reinterpret_cast<LPWSTR>(&pszString), 0);
  return nLength > 0 && pszString ? std::wstring(pszString, size_t(nLength)) : text;
}

std::vector<UiPluginEntry> ReadUiPlugins() {
  std::vector<UiPluginEntry> entries;
  UniqueRegistryKey plugins;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUiPluginsKey, 0, KEY_READ, plugins.put()) != ERROR_SUCCESS) return entries;
  for (DWORD index = 0;; ++index) {
    std::wstring name(256, L'\0');  // the registry's limit for a key name
    DWORD cchName = DWORD(name.size());
    const LONG result =
        ::RegEnumKeyExW(plugins.get(), index, name.data(), &cchName, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS) continue;
    name.resize(cchName);

    UiPluginEntry entry;
    entry.strKeyName = name;
    entry.bValidClsid = SUCCEEDED(::CLSIDFromString(name.c_str(), &entry.clsid));
    entry.strFriendlyName = ResolveResourceText(ReadString(plugins.get(), name.c_str(), L"FriendlyName"), entry.clsid);
    entry.strDescription = ResolveResourceText(ReadString(plugins.get(), name.c_str(), L"Description"), entry.clsid);
    DWORD cbData = sizeof entry.dwCapabilities;
    if (::RegGetValueW(plugins.get(), name.c_str(), L"Capabilities", RRF_RT_REG_DWORD, nullptr, &entry.dwCapabilities,
                       &cbData) != ERROR_SUCCESS)
      entry.dwCapabilities = 0;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace tallix
