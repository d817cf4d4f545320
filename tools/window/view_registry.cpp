#include "tools/window/view_registry.h"

#include "win32/unique_handle.h"

namespace tallix {

namespace {

constexpr wchar_t kPlacement[] = L"Placement";
constexpr wchar_t kCategory[] = L"Category";
constexpr wchar_t kSortColumn[] = L"SortColumn";
constexpr wchar_t kSortReversed[] = L"SortReversed";
constexpr wchar_t kRememberedWidths[] = L"RememberedWidths";

// A value of exactly this type and size, or nothing.
template <typename T>
std::optional<T> ReadValue(HKEY hKey, const wchar_t* pszName, DWORD dwType) {
  T value{};
  DWORD type = 0;
  DWORD size = sizeof value;
  if (::RegQueryValueExW(hKey, pszName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != dwType || size != sizeof value) {
    return std::nullopt;
  }
  return value;
}

template <typename T>
bool WriteValue(HKEY hKey, const wchar_t* pszName, DWORD dwType, const T& value) {
  return ::RegSetValueExW(hKey, pszName, 0, dwType, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
         ERROR_SUCCESS;
}

}  // namespace

RegistryView ReadRegistryView(const std::wstring& key) {
  RegistryView view;
  UniqueRegistryKey hKey;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, hKey.put()) != ERROR_SUCCESS) return view;
  view.placement = ReadValue<WINDOWPLACEMENT>(hKey.get(), kPlacement, REG_BINARY);
  if (view.placement && view.placement->length != sizeof(WINDOWPLACEMENT)) view.placement.reset();
  view.stored.category = ReadValue<DWORD>(hKey.get(), kCategory, REG_DWORD);
  view.stored.sortColumn = ReadValue<DWORD>(hKey.get(), kSortColumn, REG_DWORD);
  view.stored.sortReversed = ReadValue<DWORD>(hKey.get(), kSortReversed, REG_DWORD);
  view.stored.columnWidths = ReadValue<RememberedWidths>(hKey.get(), kRememberedWidths, REG_BINARY);
  return view;
}

bool WriteRegistryView(const std::wstring& key, const WINDOWPLACEMENT& placement, int category, SortOrder sort,
                       const std::optional<RememberedWidths>& columnWidths) {
  UniqueRegistryKey hKey;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, hKey.put(),
                        nullptr) != ERROR_SUCCESS) {
    return false;
  }
  bool bWritten = WriteValue(hKey.get(), kPlacement, REG_BINARY, placement);
  bWritten = WriteValue(hKey.get(), kCategory, REG_DWORD, static_cast<DWORD>(category)) && bWritten;
  bWritten = WriteValue(hKey.get(), kSortColumn, REG_DWORD, static_cast<DWORD>(sort.column)) && bWritten;
  bWritten = WriteValue(hKey.get(), kSortReversed, REG_DWORD, static_cast<DWORD>(sort.bReversed)) && bWritten;
  if (columnWidths) {
    bWritten = WriteValue(hKey.get(), kRememberedWidths, REG_BINARY, *columnWidths) && bWritten;
  } else {
    ::RegDeleteValueW(hKey.get(), kRememberedWidths);
  }
  return bWritten;
}

}  // namespace tallix
