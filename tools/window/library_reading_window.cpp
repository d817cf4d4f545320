#include "tools/window/library_reading_window.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <new>
#include <string>

#include "tools/formats/number_text.h"
#include "tools/window/window_layout.h"
#include "win32/unique_handle.h"

namespace tallix {

namespace {

constexpr wchar_t kClassName[] = L"TallixLibraryReading";
constexpr UINT kProgressMessage = WM_APP + 1;
constexpr UINT kDoneMessage = WM_APP + 2;
constexpr int kTextId = 100;
constexpr int kBarId = 101;
constexpr int kBarRange = 1000;

// What the reading thread and the window share.
struct Reading {
  HWND hWnd = nullptr;
  std::unique_ptr<LibraryReading> result = std::make_unique<LibraryReading>();
  volatile LONG nDone = 0;
  volatile LONG nTotal = 0;
  volatile LONG bCancel = FALSE;
  volatile LONG bProgressPosted = FALSE;  // one progress message in the queue at a time
};

LONG Clamped(int64_t n) { return static_cast<LONG>(std::clamp<int64_t>(n, 0, 0x7FFFFFFF)); }

DWORD WINAPI ReadingThread(void* pContext) {
  auto* pReading = static_cast<Reading*>(pContext);
  const HRESULT hrCom = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  try {
    ReadPlayerLibrary(*pReading->result, [pReading](int64_t nDone, int64_t nTotal) {
      ::InterlockedExchange(&pReading->nDone, Clamped(nDone));
      ::InterlockedExchange(&pReading->nTotal, Clamped(nTotal));
      if (!::InterlockedExchange(&pReading->bProgressPosted, TRUE)) {
        ::PostMessageW(pReading->hWnd, kProgressMessage, 0, 0);
      }
      return !pReading->bCancel;
    });
  } catch (const std::bad_alloc&) {
    // Out of memory: as a reading cut short, nothing is written.
    pReading->result->outcome = ReadOutcome::kFailed;
    pReading->result->failure = {LibraryStep::kItemList, E_OUTOFMEMORY};
  } catch (...) {
    pReading->result->outcome = ReadOutcome::kFailed;
    pReading->result->failure = {LibraryStep::kItemList, E_UNEXPECTED};
  }
  if (SUCCEEDED(hrCom)) ::CoUninitialize();
  ::PostMessageW(pReading->hWnd, kDoneMessage, 0, 0);
  return 0;
}

class CReadingWindow {
 public:
  CReadingWindow(Reading& reading, UINT dpi, HFONT hFont) : m_reading(reading), m_nDpi(dpi), m_hFont(hFont) {}

  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    if (nMessage == WM_NCCREATE) {
      ::SetWindowLongPtrW(hWnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* pSelf = reinterpret_cast<CReadingWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (!pSelf) return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
    switch (nMessage) {
      case WM_CREATE: pSelf->OnCreate(hWnd); return 0;
      case kProgressMessage: pSelf->OnProgress(); return 0;
      case kDoneMessage: pSelf->m_bDone = true; return 0;
      case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) pSelf->OnCancel();
        return 0;
      case WM_CLOSE: pSelf->OnCancel(); return 0;
      case WM_NCDESTROY: ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0); break;
      default: break;
    }
    return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
  }

  bool Done() const { return m_bDone; }

 private:
  int Scale(int value) const { return ScaleForDpi(value, static_cast<int>(m_nDpi)); }

  void OnCreate(HWND hWnd) {
    m_hWnd = hWnd;
    RECT client{};
    ::GetClientRect(hWnd, &client);
    const int margin = Scale(11);
    const int width = client.right - 2 * margin;
    auto child = [&](const wchar_t* pszClass, const wchar_t* pszText, DWORD style, int nId, int x, int y, int cx,
                     int cy) {
      HWND hChild = ::CreateWindowExW(0, pszClass, pszText, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, hWnd,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), nullptr, nullptr);
      ::SendMessageW(hChild, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
      return hChild;
    };
    child(WC_STATICW, L"Reading the player's library...", SS_LEFT | SS_NOPREFIX, kTextId, margin, margin, width,
          Scale(16));
    HWND hBar = child(PROGRESS_CLASSW, L"", PBS_SMOOTH, kBarId, margin, margin + Scale(24), width, Scale(16));
    ::SendMessageW(hBar, PBM_SETRANGE32, 0, kBarRange);
    HWND hCancel = child(WC_BUTTONW, L"Cancel", WS_TABSTOP | BS_DEFPUSHBUTTON, IDCANCEL,
                         client.right - margin - Scale(75), margin + Scale(52), Scale(75), Scale(23));
    ::SetFocus(hCancel);
  }

  void OnProgress() {
    ::InterlockedExchange(&m_reading.bProgressPosted, FALSE);
    if (m_reading.bCancel) return;
    const LONG nDone = m_reading.nDone;
    const LONG nTotal = m_reading.nTotal;
    const int position = nTotal > 0 ? static_cast<int>(static_cast<int64_t>(nDone) * kBarRange / nTotal) : 0;
    ::SendDlgItemMessageW(m_hWnd, kBarId, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    const std::u16string text = u"Reading the player's library: " + DecimalText(nDone) + u" of " +
                                DecimalText(nTotal) + u" items";
    ::SetDlgItemTextW(m_hWnd, kTextId, std::wstring(text.begin(), text.end()).c_str());
  }

  void OnCancel() {
    ::InterlockedExchange(&m_reading.bCancel, TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
    ::SetDlgItemTextW(m_hWnd, kTextId, L"Cancelling...");
  }

  Reading& m_reading;
  UINT m_nDpi;
  HFONT m_hFont;
  HWND m_hWnd = nullptr;
  bool m_bDone = false;
};

bool RegisterReadingClass(HINSTANCE hInstance) {
  WNDCLASSEXW windowClass{};
  if (::GetClassInfoExW(hInstance, kClassName, &windowClass)) return true;
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = CReadingWindow::WindowProc;
  windowClass.hInstance = hInstance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  return ::RegisterClassExW(&windowClass) != 0;
}

}  // namespace

std::unique_ptr<LibraryReading> ReadLibraryWithProgress(HWND hOwner, UINT dpi, HFONT hFont) {
  const HINSTANCE hInstance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(hOwner, GWLP_HINSTANCE));
  if (!RegisterReadingClass(hInstance)) return nullptr;
  Reading reading;
  CReadingWindow window(reading, dpi, hFont);

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  RECT frame{0, 0, ScaleForDpi(360, static_cast<int>(dpi)), ScaleForDpi(97, static_cast<int>(dpi))};
  ::AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
  RECT owner{};
  ::GetWindowRect(hOwner, &owner);
  const int cx = frame.right - frame.left;
  const int cy = frame.bottom - frame.top;
  const int x = owner.left + ((owner.right - owner.left) - cx) / 2;
  const int y = owner.top + ((owner.bottom - owner.top) - cy) / 2;
  UniqueWindow hWnd(::CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kClassName, kLibraryReadingTitle,
                                      style, x, y, cx, cy, hOwner, nullptr, hInstance, &window));
  if (!hWnd) return nullptr;
  reading.hWnd = hWnd.get();
  UniqueHandle thread(::CreateThread(nullptr, 0, ReadingThread, &reading, 0, nullptr));
  if (!thread) return nullptr;

  ::EnableWindow(hOwner, FALSE);
  ::ShowWindow(hWnd.get(), SW_SHOWNORMAL);
  bool bQuit = false;
  MSG msg{};
  while (!window.Done()) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // The program is asked to end: stop the reading, then pass the request on.
      bQuit = got == 0;
      ::InterlockedExchange(&reading.bCancel, TRUE);
      break;
    }
    if (::IsDialogMessageW(hWnd.get(), &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  // The thread posts its last message as its last act.
  ::WaitForSingleObject(thread.get(), INFINITE);
  ::EnableWindow(hOwner, TRUE);
  ::SetActiveWindow(hOwner);
  hWnd.reset();
  if (bQuit) ::PostQuitMessage(static_cast<int>(msg.wParam));
  return std::move(reading.result);
}

}  // namespace tallix
