// The user's locale's order of texts for the list's sort: CompareStringEx
// and LCMapStringEx's sort keys, which came with Windows Vista and are
// looked up at run time; on Windows XP, the code point order.
#pragma once

#include <windows.h>

#include "tools/window/value_sort.h"

namespace tallix {

class CLocaleCollator final : public IValueCollator {
 public:
  CLocaleCollator() noexcept;
  int Compare(std::u16string_view a, std::u16string_view b) const noexcept override;
  bool AppendSortKey(std::u16string_view text, std::string& keys) const override;

 private:
  using CompareStringExFunction = int(WINAPI*)(LPCWSTR, DWORD, LPCWCH, int, LPCWCH, int, LPNLSVERSIONINFO, LPVOID,
                                               LPARAM);
  using LCMapStringExFunction = int(WINAPI*)(LPCWSTR, DWORD, LPCWSTR, int, LPWSTR, int, LPNLSVERSIONINFO, LPVOID,
                                             LPARAM);
  CompareStringExFunction m_pCompare = nullptr;
  LCMapStringExFunction m_pMap = nullptr;
};

}  // namespace tallix
