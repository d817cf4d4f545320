#include "com/registrar_writer.h"

#include <limits>
#include <string>

#include "win32/unique_handle.h"

namespace tallix {
namespace {

HKEY RootKey(RegistryRoot root) noexcept {
  return root == RegistryRoot::kLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CLASSES_ROOT;
}

HRESULT ResultOf(LONG lResult) noexcept {
  return lResult == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(static_cast<DWORD>(lResult));
}

// The default value has no name: the registry takes a null one for it.
HRESULT SetValue(HKEY hKey, const wchar_t* pszName, const RegistryScriptValue& value) noexcept {
  if (value.type == RegistryScriptValue::Type::kDword) {
    DWORD dwNumber = value.dwNumber;
    return ResultOf(::RegSetValueExW(hKey, pszName, 0, REG_DWORD,
                                     reinterpret_cast<const BYTE*>(&dwNumber), sizeof dwNumber));
  }
  size_t cbText = (value.strText.size() + 1) * sizeof(wchar_t);
  if (cbText > std::numeric_limits<DWORD>::max()) return E_INVALIDARG;
  return ResultOf(::RegSetValueExW(hKey, pszName, 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(value.strText.c_str()),
                                   static_cast<DWORD>(cbText)));
}

// The key `pszName` below hParent with everything under it. Windows XP has no
// call for a whole tree, so the subkeys go first, one by one, deepest first.
LONG DeleteKeyTree(HKEY hParent, const wchar_t* pszName) noexcept {
  UniqueRegistryKey hKey;
  LONG lResult = ::RegOpenKeyExW(hParent, pszName, 0, KEY_READ | KEY_WRITE, hKey.put());
  if (lResult != ERROR_SUCCESS) return lResult;
  for (;;) {
    DWORD cchMaxSubKey = 0;
    DWORD cSubKeys = 0;
    lResult = ::RegQueryInfoKeyW(hKey.get(), nullptr, nullptr, nullptr, &cSubKeys, &cchMaxSubKey,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (lResult != ERROR_SUCCESS || cSubKeys == 0) break;
    std::wstring strSubKey;
    try {
      strSubKey.resize(static_cast<size_t>(cchMaxSubKey) + 1);
    } catch (...) {
      return ERROR_OUTOFMEMORY;
    }
    DWORD cchSubKey = static_cast<DWORD>(strSubKey.size());
    // Each pass removes the first subkey, so index 0 is always the next one.
    lResult = ::RegEnumKeyExW(hKey.get(), 0, strSubKey.data(), &cchSubKey, nullptr, nullptr,
                              nullptr, nullptr);
    if (lResult == ERROR_SUCCESS) lResult = DeleteKeyTree(hKey.get(), strSubKey.c_str());
    if (lResult != ERROR_SUCCESS) return lResult;
  }
  if (lResult != ERROR_SUCCESS) return lResult;
  hKey.reset();
  return ::RegDeleteKeyW(hParent, pszName);
}

HRESULT RegisterKey(HKEY hParent, const RegistryScriptKey& key) noexcept {
  if (key.marker == RegistryKeyMarker::kForceRemove) {
    LONG lResult = DeleteKeyTree(hParent, key.strName.c_str());
    if (lResult != ERROR_SUCCESS && lResult != ERROR_FILE_NOT_FOUND) return ResultOf(lResult);
  }
  UniqueRegistryKey hKey;
  HRESULT hr = ResultOf(::RegCreateKeyExW(hParent, key.strName.c_str(), 0, nullptr,
                                          REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                                          hKey.put(), nullptr));
  if (SUCCEEDED(hr) && key.defaultValue) hr = SetValue(hKey.get(), nullptr, *key.defaultValue);
  for (size_t i = 0; SUCCEEDED(hr) && i < key.namedValues.size(); ++i) {
    hr = SetValue(hKey.get(), key.namedValues[i].strName.c_str(), key.namedValues[i].value);
  }
  for (size_t i = 0; SUCCEEDED(hr) && i < key.subkeys.size(); ++i) {
    hr = RegisterKey(hKey.get(), key.subkeys[i]);
  }
  return hr;
}

bool HasSubkeys(HKEY hKey) noexcept {
  DWORD cSubKeys = 0;
  LONG lResult = ::RegQueryInfoKeyW(hKey, nullptr, nullptr, nullptr, &cSubKeys, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr);
  // A key that cannot be asked is kept, like one with subkeys.
  return lResult != ERROR_SUCCESS || cSubKeys > 0;
}

void KeepFirstFailure(HRESULT& hrFirst, HRESULT hr) noexcept {
  if (SUCCEEDED(hrFirst) && FAILED(hr)) hrFirst = hr;
}

HRESULT UnregisterKey(HKEY hParent, const RegistryScriptKey& key) noexcept {
  const bool bRemovable = key.marker != RegistryKeyMarker::kNoRemove;
  UniqueRegistryKey hKey;
  LONG lResult = ::RegOpenKeyExW(hParent, key.strName.c_str(), 0,
                                 bRemovable ? KEY_READ | KEY_WRITE : KEY_READ, hKey.put());
  if (lResult == ERROR_FILE_NOT_FOUND) return S_OK;
  if (lResult != ERROR_SUCCESS) return ResultOf(lResult);

  HRESULT hr = S_OK;
  if (bRemovable) {
    for (const RegistryScriptNamedValue& named : key.namedValues) {
      lResult = ::RegDeleteValueW(hKey.get(), named.strName.c_str());
      if (lResult != ERROR_FILE_NOT_FOUND) KeepFirstFailure(hr, ResultOf(lResult));
    }
  }
  for (const RegistryScriptKey& subkey : key.subkeys) {
    KeepFirstFailure(hr, UnregisterKey(hKey.get(), subkey));
  }
  if (!bRemovable || HasSubkeys(hKey.get())) return hr;
  hKey.reset();
  lResult = ::RegDeleteKeyW(hParent, key.strName.c_str());
  if (lResult != ERROR_FILE_NOT_FOUND) KeepFirstFailure(hr, ResultOf(lResult));
  return hr;
}

}  // namespace

HRESULT RegisterBlock(const RegistryScriptBlock& block) noexcept {
  HRESULT hr = S_OK;
  for (size_t i = 0; SUCCEEDED(hr) && i < block.keys.size(); ++i) {
    hr = RegisterKey(RootKey(block.root), block.keys[i]);
  }
  return hr;
}

HRESULT UnregisterBlock(const RegistryScriptBlock& block) noexcept {
  HRESULT hr = S_OK;
  for (const RegistryScriptKey& key : block.keys) {
    KeepFirstFailure(hr, UnregisterKey(RootKey(block.root), key));
  }
  return hr;
}

}  // namespace tallix
