// Text to standard output or standard error. A console gets UTF-16 through
// WriteConsoleW; a pipe or a file gets UTF-8, so that output read by a script
// or a Linux terminal (under Wine) shows every character.
#pragma once

#include <windows.h>

#include <string_view>

namespace tallix {

class ConsoleOutput {
 public:
  explicit ConsoleOutput(DWORD dwStdHandle);

  void Write(std::u16string_view text) const;
  // Text that already is UTF-8 (JSON).
  void WriteUtf8(std::string_view text) const;
  bool IsConsole() const { return m_bConsole; }
  // Clears the console window before a redraw; does nothing on a pipe.
  void ClearScreen() const;

 private:
  HANDLE m_hOutput;  // a standard handle: the process owns it, not this object
  bool m_bConsole = false;
};

}  // namespace tallix
