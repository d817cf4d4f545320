// Drives the setup's and the uninstaller's pages from outside, as a user
// would, for the installer test's screenshots:
//   wizard_driver texts         the texts of every visible window of a Tallix
//                               wizard or message box, one a line
//   wizard_driver click TEXT    clicks the visible, enabled button TEXT there
//                               (its & left out); exit code 1 if there is none
//   wizard_driver has-window    exit code 0 while a Tallix window is open
//   wizard_driver has-dialog CAPTION
//                               exit code 0 while a dialog with this caption
//                               is shown
//   wizard_driver command ID    posts the menu command ID to the Tallix
//                               window, as its menu would; exit code 1 if
//                               there is no window
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/installer/utf8_text.h"

namespace {

std::wstring Text(HWND hWnd) {
  wchar_t szText[512] = {};
  ::GetWindowTextW(hWnd, szText, 512);
  return szText;
}

std::wstring WithoutAmpersands(std::wstring text) {
  std::wstring plain;
  for (wchar_t c : text) {
    if (c != L'&') plain += c;
  }
  return plain;
}

// The setup's and the uninstaller's windows: dialogs whose caption names Tallix.
BOOL CALLBACK CollectWizard(HWND hWnd, LPARAM lParam) {
  wchar_t szClass[64] = {};
  ::GetClassNameW(hWnd, szClass, 64);
  if (::IsWindowVisible(hWnd) && std::wcscmp(szClass, L"#32770") == 0 && Text(hWnd).rfind(L"Tallix", 0) == 0) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
  }
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND hWnd, LPARAM lParam) {
  if (::IsWindowVisible(hWnd)) reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
  return TRUE;
}

std::vector<HWND> WizardWindows() {
  std::vector<HWND> tops;
  ::EnumWindows(CollectWizard, reinterpret_cast<LPARAM>(&tops));
  std::vector<HWND> all;
  for (HWND hTop : tops) {
    all.push_back(hTop);
    ::EnumChildWindows(hTop, CollectChild, reinterpret_cast<LPARAM>(&all));
  }
  return all;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc >= 2 ? argv[1] : L"";
  if (command == L"texts" && argc == 2) {
    for (HWND hWnd : WizardWindows()) {
      const std::string text = Utf8(Text(hWnd).c_str());
      if (!text.empty()) std::printf("%s\n", text.c_str());
    }
    return 0;
  }
  if (command == L"click" && argc == 3) {
    for (HWND hWnd : WizardWindows()) {
      wchar_t szClass[64] = {};
      ::GetClassNameW(hWnd, szClass, 64);
      if (_wcsicmp(szClass, L"Button") == 0 && ::IsWindowEnabled(hWnd) && WithoutAmpersands(Text(hWnd)) == argv[2]) {
        ::PostMessageW(hWnd, BM_CLICK, 0, 0);
        return 0;
      }
    }
    return 1;
  }
  if (command == L"has-window" && argc == 2) return ::FindWindowW(L"TallixMainWindow", nullptr) ? 0 : 1;
  if (command == L"has-dialog" && argc == 3) {
    HWND hDialog = ::FindWindowW(L"#32770", argv[2]);
    return hDialog && ::IsWindowVisible(hDialog) ? 0 : 1;
  }
  if (command == L"command" && argc == 3) {
    HWND hWindow = ::FindWindowW(L"TallixMainWindow", nullptr);
    if (!hWindow) return 1;
    ::PostMessageW(hWindow, WM_COMMAND, MAKEWPARAM(std::wcstoul(argv[2], nullptr, 10), 0), 0);
    return 0;
  }
  std::fprintf(stderr, "usage: wizard_driver texts | click TEXT | has-window | has-dialog CAPTION | command ID\n");
  return 2;
}
