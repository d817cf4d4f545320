// Prints what a shell shortcut (.lnk) starts, as the shell reads it: its
// target, arguments, working folder and icon as name=value lines, so that the
// installer test checks the Start-menu entry the setup made.
// Usage: shortcut_target FILE.lnk; exit 1 when the shortcut cannot be read.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "com/com_ptr.h"
#include "tests/installer/utf8_text.h"

namespace {

bool PrintShortcut(const wchar_t* pszPath) {
  tallix::CComPtr<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
    return false;
  tallix::CComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) ||
      FAILED(file->Load(pszPath, STGM_READ)))
    return false;

  wchar_t szText[MAX_PATH * 2] = {};  // the shell's own limits for these fields
  if (FAILED(link->GetPath(szText, MAX_PATH * 2, nullptr, SLGP_RAWPATH))) return false;
  std::printf("target=%s\n", Utf8(szText).c_str());
  szText[0] = 0;
  link->GetArguments(szText, MAX_PATH * 2);
  std::printf("arguments=%s\n", Utf8(szText).c_str());
  szText[0] = 0;
  link->GetWorkingDirectory(szText, MAX_PATH * 2);
  std::printf("folder=%s\n", Utf8(szText).c_str());
  int nIcon = 0;
  szText[0] = 0;
  link->GetIconLocation(szText, MAX_PATH * 2, &nIcon);
  std::printf("icon=%s,%d\n", Utf8(szText).c_str(), nIcon);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: shortcut_target FILE.lnk\n");
    return 2;
  }
  if (FAILED(::CoInitialize(nullptr))) return 1;
  const bool bRead = PrintShortcut(argv[1]);
  ::CoUninitialize();
  return bRead ? 0 : 1;
}
