// CRegistrar: processes a registry script in registration or removal mode.
//
// Registration opens or creates every key, parents before children; a
// ForceRemove key is first deleted with everything below it. When a write
// inside a root block fails, that block is at once processed in removal mode
// and no later block is processed.
//
// Removal visits every key of the script that exists, children first: it
// deletes the named values of keys not marked NoRemove, then the key itself
// unless it is marked NoRemove or still has subkeys. It carries on past a
// refused deletion and reports the first one, so that it takes away all it
// can, also when it undoes a failed registration.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallix {

class CRegistrar {
 public:
  // `%name%` in a script stands for `value`; names match without regard to
  // case. The value goes into the script text as it is.
  void AddReplacement(std::wstring strName, std::wstring strValue);

  // S_OK, the refused write or deletion as an HRESULT, DISP_E_EXCEPTION for
  // a malformed script, E_OUTOFMEMORY.
  HRESULT ProcessScript(std::wstring_view script, bool bRegister) const noexcept;

  // Every `%name%` of the table replaced; other text is left as it is.
  std::wstring ReplaceNames(std::wstring_view script) const;

 private:
  std::vector<std::pair<std::wstring, std::wstring>> m_replacements;
};

// The text with every single quote written twice, as a quoted script text
// needs it.
std::wstring DoubleSingleQuotes(std::wstring_view text);

}  // namespace tallix
