// Windows text as UTF-8, for the installer test's helper programs, whose
// name=value lines the test script reads.
#pragma once

#include <windows.h>

#include <string>

inline std::string Utf8(const wchar_t* pszText) {
  const int cb = ::WideCharToMultiByte(CP_UTF8, 0, pszText, -1, nullptr, 0, nullptr, nullptr);
  if (cb <= 1) return {};
  std::string text(size_t(cb), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, pszText, -1, text.data(), cb, nullptr, nullptr);
  text.resize(size_t(cb - 1));
  return text;
}
