// Holds something of an installation for the installer test, until its
// standard input ends, so that the test decides how long it is held. Prints
// "held" once it holds it.
//   hold_module MODULE          keeps the module loaded, as a player does that
//                               has let its plug-in object go but not yet
//                               unloaded the DLL: no server mutex, yet the
//                               file is in use
//   hold_module --file FILE     keeps the file open without sharing deletion,
//                               as a program that reads it does: it can be
//                               neither deleted nor replaced meanwhile
//   hold_module --mutex NAME    holds a mutex of that name, as a live plug-in
//                               object holds "TALLIX_SERVER_MUTEX"
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "win32/unique_handle.h"

namespace {

void WaitForTheEndOfInput() {
  char buffer[64];
  DWORD cbRead = 0;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &cbRead, nullptr) && cbRead > 0) {
  }
}

int Held(bool bHeld, const char* pszWhat) {
  if (!bHeld) {
    std::fprintf(stderr, "hold_module: could not hold the %s (error %lu)\n", pszWhat, ::GetLastError());
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  WaitForTheEndOfInput();
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 2) {
    const tallix::UniqueLibrary module(::LoadLibraryW(argv[1]));
    return Held(static_cast<bool>(module), "module");
  }
  if (argc == 3 && std::wcscmp(argv[1], L"--file") == 0) {
    const tallix::UniqueFileHandle file(
        ::CreateFileW(argv[2], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    return Held(static_cast<bool>(file), "file");
  }
  if (argc == 3 && std::wcscmp(argv[1], L"--mutex") == 0) {
    const tallix::UniqueHandle mutex(::CreateMutexW(nullptr, TRUE, argv[2]));
    return Held(static_cast<bool>(mutex), "mutex");
  }
  std::fprintf(stderr, "usage: hold_module MODULE | --file FILE | --mutex NAME\n");
  return 2;
}
