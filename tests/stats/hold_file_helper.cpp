// Holds a file open in a process of its own, for tests of saving while
// another process has the database file open.
// Usage: hold_file_helper PATH SHARE_MODE [HOLD_MS]. Writes "open" or "fail"
// to standard output, then keeps the file open until its standard input ends,
// or for HOLD_MS milliseconds when given, as a virus scanner holds a file for
// a moment.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "win32/unique_handle.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 && argc != 4) return 2;
  const DWORD dwShare = static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 0));
  tallix::UniqueFileHandle file(
      ::CreateFileW(argv[1], GENERIC_READ, dwShare, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::fputs(file ? "open\n" : "fail\n", stdout);
  std::fflush(stdout);
  const bool bOpened = static_cast<bool>(file);
  if (argc == 4) {
    ::Sleep(static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 0)));
    file.reset();
  }
  char buffer[64];
  while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
  }
  return bOpened ? 0 : 1;
}
