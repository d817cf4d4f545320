// Reads an extended dialog template (DIALOGEX) as the resource compiler laid
// it out, so that tests can hold the compiled template against what the
// dialog must look like. Ordinals read as "#n"; the predefined control
// classes read as their names ("Button", "Static", ...).
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tallix::test {

struct DialogItemTemplate {
  DWORD dwHelpId = 0;
  DWORD dwExStyle = 0;
  DWORD dwStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  LONG nId = 0;
  std::wstring strClass;
  std::wstring strText;
  WORD wExtraBytes = 0;
};

struct DialogTemplate {
  WORD wVersion = 0;
  WORD wSignature = 0;
  DWORD dwHelpId = 0;
  DWORD dwExStyle = 0;
  DWORD dwStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::wstring strMenu;
  std::wstring strClass;
  std::wstring strCaption;
  WORD wPointSize = 0;
  WORD wWeight = 0;
  BYTE bItalic = 0;
  BYTE bCharSet = 0;
  std::wstring strFont;
  std::vector<DialogItemTemplate> items;
};

// False when the bytes are not a whole extended template.
bool ReadDialogTemplateEx(const void* pData, size_t nSize, DialogTemplate& dialog);

}  // namespace tallix::test
