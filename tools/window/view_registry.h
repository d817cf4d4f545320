// The Tallix window's remembered view in the registry, per user: a key of
// its own under HKEY_CURRENT_USER (Software\Tallix\Window), which only the
// window reads and writes. remembered_view.h says what of it is put back.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "tools/window/remembered_view.h"

namespace tallix {

inline constexpr wchar_t kWindowViewKey[] = L"Software\\Tallix\\Window";

struct RegistryView {
  std::optional<WINDOWPLACEMENT> placement;
  StoredView stored;
};

// What the key holds; all empty when there is no key.
RegistryView ReadRegistryView(const std::wstring& key);

// Writes every value; false when the key cannot be made or written.
bool WriteRegistryView(const std::wstring& key, const WINDOWPLACEMENT& placement, int category, SortOrder sort,
                       const std::optional<RememberedWidths>& columnWidths);

}  // namespace tallix
