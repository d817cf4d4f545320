// Keeps a module loaded, as a player does that has let its plug-in object go
// but not yet unloaded the DLL: no server mutex, yet the file is in use.
// Prints "held" once the module is loaded and lets it go when its standard
// input ends, so that the installer test decides how long it is held.
#include <windows.h>

#include <cstdio>

#include "win32/unique_handle.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hold_module MODULE\n");
    return 2;
  }
  const tallix::UniqueLibrary module(::LoadLibraryW(argv[1]));
  if (!module) {
    std::fprintf(stderr, "hold_module: could not load the module (error %lu)\n", ::GetLastError());
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  char buffer[64];
  DWORD cbRead = 0;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &cbRead, nullptr) && cbRead > 0) {
  }
  return 0;
}
