#include "tools/window/library_reading_window.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <new>
#include <string>

#include "tools/formats/number_text.h"
#include "tools/window/window_ids.h"
#include "tools/window/window_message.h"
#include "win32/unique_handle.h"

namespace tallix {

namespace {

constexpr UINT kProgressMessage = WM_APP + 1;
constexpr int kBarRange = 1000;

// What the reading thread and the dialog share.
struct Reading {
  HWND hDialog = nullptr;
  std::unique_ptr<LibraryReading> result = std::make_unique<LibraryReading>();
  volatile LONG nDone = 0;
  volatile LONG nTotal = 0;
  volatile LONG bCancel = FALSE;
  volatile LONG bProgressPosted = FALSE;  // one progress message in the queue at a time
};

LONG Clamped(int64_t n) { return static_cast<LONG>(std::clamp<int64_t>(n, 0, 0x7FFFFFFF)); }

// The dialog learns that the reading ended from the thread's handle, not
// from a message: a progress message that cannot be posted only leaves the
// bar behind.
DWORD WINAPI ReadingThread(void* pContext) {
  auto* pReading = static_cast<Reading*>(pContext);
  const HRESULT hrCom = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  try {
    ReadPlayerLibrary(*pReading->result, [pReading](int64_t nDone, int64_t nTotal) {
      ::InterlockedExchange(&pReading->nDone, Clamped(nDone));
      ::InterlockedExchange(&pReading->nTotal, Clamped(nTotal));
      if (!::InterlockedExchange(&pReading->bProgressPosted, TRUE) &&
          !::PostMessageW(pReading->hDialog, kProgressMessage, 0, 0)) {
        ::InterlockedExchange(&pReading->bProgressPosted, FALSE);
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
  return 0;
}

void Cancel(HWND hDialog, Reading& reading) {
  ::InterlockedExchange(&reading.bCancel, TRUE);
  ::EnableWindow(::GetDlgItem(hDialog, IDCANCEL), FALSE);
  ::SetDlgItemTextW(hDialog, IDC_READING_TEXT, L"Canceling...");
}

void ShowProgress(HWND hDialog, Reading& reading) {
  ::InterlockedExchange(&reading.bProgressPosted, FALSE);
  if (reading.bCancel) return;
  const LONG nDone = reading.nDone;
  const LONG nTotal = reading.nTotal;
  const int position = nTotal > 0 ? static_cast<int>(static_cast<int64_t>(nDone) * kBarRange / nTotal) : 0;
  ::SendDlgItemMessageW(hDialog, IDC_READING_BAR, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  const std::u16string text =
      u"Reading the player's library: " + DecimalText(nDone) + u" of " + DecimalText(nTotal) + u" items";
  ::SetDlgItemTextW(hDialog, IDC_READING_TEXT, std::wstring(text.begin(), text.end()).c_str());
}

// The dialog's font is the dialog manager's (DS_SHELLFONT), made for the
// dialog and deleted with it: nothing of the main window is borrowed.
INT_PTR CALLBACK ReadingDialogProc(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_INITDIALOG) ::SetWindowLongPtrW(hDialog, DWLP_USER, lParam);
  auto* pReading = reinterpret_cast<Reading*>(::GetWindowLongPtrW(hDialog, DWLP_USER));
  if (!pReading) return FALSE;
  return GuardMessage(hDialog, FALSE, [&]() -> LRESULT {
    switch (nMessage) {
      case WM_INITDIALOG:
        ::SendDlgItemMessageW(hDialog, IDC_READING_BAR, PBM_SETRANGE32, 0, kBarRange);
        return TRUE;  // the focus goes to Cancel, the first control that takes it
      case kProgressMessage: ShowProgress(hDialog, *pReading); return TRUE;
      case WM_COMMAND:
        // Cancel, Escape and the close box all come as IDCANCEL.
        if (LOWORD(wParam) == IDCANCEL) Cancel(hDialog, *pReading);
        return TRUE;
      default: return FALSE;
    }
  });
}

}  // namespace

std::unique_ptr<LibraryReading> ReadLibraryWithProgress(HWND hOwner) {
  const HINSTANCE hInstance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(hOwner, GWLP_HINSTANCE));
  Reading reading;
  UniqueWindow dialog(::CreateDialogParamW(hInstance, MAKEINTRESOURCEW(IDD_LIBRARY_READING), hOwner,
                                           ReadingDialogProc, reinterpret_cast<LPARAM>(&reading)));
  if (!dialog) return nullptr;
  reading.hDialog = dialog.get();
  UniqueHandle thread(::CreateThread(nullptr, 0, ReadingThread, &reading, 0, nullptr));
  if (!thread) return nullptr;

  // Modal to the main window, as a dialog box is.
  ::EnableWindow(hOwner, FALSE);
  ::ShowWindow(dialog.get(), SW_SHOWNORMAL);
  bool bQuit = false;
  int nQuitCode = 0;
  const HANDLE hThread = thread.get();
  for (;;) {
    const DWORD woken = ::MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) break;
    if (woken != WAIT_OBJECT_0 + 1) {
      // The wait itself failed: stop the reading and wait for its end alone.
      ::InterlockedExchange(&reading.bCancel, TRUE);
      ::WaitForSingleObject(hThread, INFINITE);
      break;
    }
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The program is asked to end: stop the reading, pass the request on.
        bQuit = true;
        nQuitCode = static_cast<int>(msg.wParam);
        Cancel(dialog.get(), reading);
        continue;
      }
      if (::IsDialogMessageW(dialog.get(), &msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  // Enabled again before the dialog goes, so that the activation returns to it.
  ::EnableWindow(hOwner, TRUE);
  dialog.reset();
  if (bQuit) ::PostQuitMessage(nQuitCode);
  // The reading looks at Cancel every so many items: a Cancel after its last
  // look still cancels, as the user asked for nothing to be written.
  if (reading.bCancel && reading.result->outcome == ReadOutcome::kRead) {
    reading.result->outcome = ReadOutcome::kCancelled;
  }
  return std::move(reading.result);
}

}  // namespace tallix
