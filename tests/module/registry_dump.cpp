#include "tests/module/registry_dump.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "win32/unique_handle.h"

namespace tallix::test {
namespace {

// The longest subkey name, value name and value data, so that nothing is cut.
struct KeySizes {
  DWORD cchSubkey = 0, cchValueName = 0, cbValue = 0;
};

KeySizes SizesOf(HKEY hKey) {
  KeySizes sizes;
  ::RegQueryInfoKeyW(hKey, nullptr, nullptr, nullptr, nullptr, &sizes.cchSubkey, nullptr, nullptr,
                     &sizes.cchValueName, &sizes.cbValue, nullptr, nullptr);
  return sizes;
}

std::vector<std::wstring> SubkeyNames(HKEY hKey) {
  std::vector<std::wstring> names;
  std::wstring name(SizesOf(hKey).cchSubkey + 1, L'\0');
  for (DWORD i = 0;; ++i) {
    DWORD cchName = static_cast<DWORD>(name.size());
    LONG lResult = ::RegEnumKeyExW(hKey, i, name.data(), &cchName, nullptr, nullptr, nullptr, nullptr);
    if (lResult == ERROR_NO_MORE_ITEMS) break;
    names.push_back(lResult == ERROR_SUCCESS ? name.substr(0, cchName) : L"<unreadable subkey>");
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::wstring DescribeData(DWORD dwType, const std::vector<BYTE>& data, DWORD cbData) {
  if (dwType == REG_SZ) {
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), cbData / sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    return L"s '" + text + L"'";
  }
  if (dwType == REG_DWORD && cbData == sizeof(DWORD)) {
    DWORD dwValue;
    memcpy(&dwValue, data.data(), sizeof dwValue);
    return L"d " + std::to_wstring(dwValue);
  }
  return L"type " + std::to_wstring(dwType) + L", " + std::to_wstring(cbData) + L" bytes";
}

std::vector<std::wstring> ValueLines(HKEY hKey) {
  std::vector<std::wstring> lines;
  const KeySizes sizes = SizesOf(hKey);
  std::wstring name(sizes.cchValueName + 1, L'\0');
  std::vector<BYTE> data(sizes.cbValue + sizeof(wchar_t));
  for (DWORD i = 0;; ++i) {
    DWORD cchName = static_cast<DWORD>(name.size()), dwType = 0, cbData = static_cast<DWORD>(data.size());
    LONG lResult = ::RegEnumValueW(hKey, i, name.data(), &cchName, nullptr, &dwType, data.data(), &cbData);
    if (lResult == ERROR_NO_MORE_ITEMS) break;
    if (lResult != ERROR_SUCCESS) {
      lines.push_back(L"<unreadable value>");
      continue;
    }
    lines.push_back((cchName == 0 ? L"@" : name.substr(0, cchName)) + L" = " + DescribeData(dwType, data, cbData));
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
