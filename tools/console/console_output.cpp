#include "tools/console/console_output.h"

#include <algorithm>

#include "tools/formats/utf8.h"

namespace tallix {

ConsoleOutput::ConsoleOutput(DWORD dwStdHandle) : m_hOutput(::GetStdHandle(dwStdHandle)) {
  DWORD dwMode = 0;
  m_bConsole = m_hOutput && m_hOutput != INVALID_HANDLE_VALUE && ::GetConsoleMode(m_hOutput, &dwMode);
}

void ConsoleOutput::Write(std::u16string_view text) const {
  if (!m_bConsole) {
    WriteUtf8(ToUtf8(text));
    return;
  }
  // Written in pieces: a console write of a large buffer can fail.
  constexpr size_t kPiece = 4096;
  for (size_t offset = 0; offset < text.size(); offset += kPiece) {
    const size_t n = std::min(kPiece, text.size() - offset);
    DWORD dwWritten = 0;
    ::WriteConsoleW(m_hOutput, reinterpret_cast<const wchar_t*>(text.data() + offset), DWORD(n), &dwWritten, nullptr);
  }
}

void ConsoleOutput::WriteUtf8(std::string_view text) const {
  if (m_bConsole) {
    // The console takes UTF-16; go back through the one conversion.
    int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::u16string wide(size_t(n), u'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), reinterpret_cast<wchar_t*>(wide.data()), n);
    Write(wide);
    return;
  }
  while (!text.empty()) {
    DWORD dwWritten = 0;
    if (!::WriteFile(m_hOutput, text.data(), DWORD(text.size()), &dwWritten, nullptr) || dwWritten == 0) return;
    text.remove_prefix(dwWritten);
  }
}

void ConsoleOutput::ClearScreen() const {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!m_bConsole || !::GetConsoleScreenBufferInfo(m_hOutput, &info)) return;
  const DWORD dwCells = DWORD(info.dwSize.X) * DWORD(info.dwSize.Y);
  DWORD dwDone = 0;
  ::FillConsoleOutputCharacterW(m_hOutput, L' ', dwCells, {0, 0}, &dwDone);
  ::FillConsoleOutputAttribute(m_hOutput, info.wAttributes, dwCells, {0, 0}, &dwDone);
  ::SetConsoleCursorPosition(m_hOutput, {0, 0});
}

}  // namespace tallix
