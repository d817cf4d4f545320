#include "tests/module/registry_dump.h"

#include <algorithm>
#include <vector>

#include "win32/unique_handle.h"

namespace tallix::test {
namespace {

std::vector<std::wstring> SubkeyNames(HKEY hKey) {
  std::vector<std::wstring> names;
  for (DWORD i = 0;; ++i) {
    wchar_t szName[256];
    DWORD cchName = 256;
    if (::RegEnumKeyExW(hKey, i, szName, &cchName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(szName, cchName);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::wstring> ValueLines(HKEY hKey) {
  std::vector<std::wstring> lines;
  for (DWORD i = 0;; ++i) {
    wchar_t szName[256];
    DWORD cchName = 256, dwType = 0;
    BYTE data[2048];
    DWORD cbData = sizeof data;
    if (::RegEnumValueW(hKey, i, szName, &cchName, nullptr, &dwType, data, &cbData) != ERROR_SUCCESS) break;
    std::wstring line = cchName == 0 ? L"@" : std::wstring(szName, cchName);
    if (dwType == REG_SZ) {
      std::wstring text(reinterpret_cast<const wchar_t*>(data), cbData / sizeof(wchar_t));
      if (!text.empty() && text.back() == L'\0') text.pop_back();
      line += L" = s '" + text + L"'";
    } else if (dwType == REG_DWORD && cbData == sizeof(DWORD)) {
      DWORD dwValue;
      memcpy(&dwValue, data, sizeof dwValue);
      line += L" = d " + std::to_wstring(dwValue);
    } else {
      line += L" = type " + std::to_wstring(dwType) + L", " + std::to_wstring(cbData) + L" bytes";
    }
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

void DumpInto(HKEY hKey, const std::wstring& relative, std::wstring& out) {
  out += L"[" + relative + L"]\n";
  for (const std::wstring& line : ValueLines(hKey)) out += line + L"\n";
  for (const std::wstring& name : SubkeyNames(hKey)) {
    UniqueRegistryKey hSub;
    if (::RegOpenKeyExW(hKey, name.c_str(), 0, KEY_READ, hSub.put()) != ERROR_SUCCESS) {
      out += L"[" + relative + L"\\" + name + L"] unreadable\n";
      continue;
    }
    DumpInto(hSub.get(), relative.empty() ? name : relative + L"\\" + name, out);
  }
}

}  // namespace

std::optional<std::wstring> DumpKey(HKEY hRoot, const std::wstring& path) {
  UniqueRegistryKey hKey;
  if (::RegOpenKeyExW(hRoot, path.c_str(), 0, KEY_READ, hKey.put()) != ERROR_SUCCESS) return std::nullopt;
  std::wstring out;
  DumpInto(hKey.get(), L"", out);
  return out;
}

bool KeyExists(HKEY hRoot, const std::wstring& path) {
  UniqueRegistryKey hKey;
  return ::RegOpenKeyExW(hRoot, path.c_str(), 0, KEY_READ, hKey.put()) == ERROR_SUCCESS;
}

}  // namespace tallix::test
