// A window of the Tallix window's class that ignores WM_CLOSE, as a window
// would that hangs: the setup and the uninstaller must give up on it in a
// bounded time and change nothing. Prints "open" once the window exists and
// "asked to close" for each WM_CLOSE; closes when its standard input ends,
// so that the installer test decides how long it stays.
#include <windows.h>

#include <cstdio>

#include "win32/unique_handle.h"

namespace {

constexpr UINT kStandardInputEnded = WM_APP + 1;

LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_CLOSE:
      std::printf("asked to close\n");
      std::fflush(stdout);
      return 0;
    case kStandardInputEnded: ::DestroyWindow(hWnd); return 0;
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    default: return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
  }
}

DWORD WINAPI WaitForEndOfInput(void* pWindow) {
  char buffer[64];
  DWORD cbRead = 0;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &cbRead, nullptr) && cbRead > 0) {
  }
  ::PostMessageW(static_cast<HWND>(pWindow), kStandardInputEnded, 0, 0);
  return 0;
}

}  // namespace

int wmain() {
  const HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = hInstance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"TallixMainWindow";
  if (!::RegisterClassExW(&windowClass)) return 1;
  HWND hWnd = ::CreateWindowExW(0, windowClass.lpszClassName, L"Tallix (hung)", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                40, 40, 320, 200, nullptr, nullptr, hInstance, nullptr);
  if (!hWnd) return 1;
  const tallix::UniqueHandle reader(::CreateThread(nullptr, 0, WaitForEndOfInput, hWnd, 0, nullptr));
  if (!reader) return 1;
  std::printf("open\n");
  std::fflush(stdout);
  MSG msg{};
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}
