// What every dialog procedure of the window does alike: nothing thrown
// unwinds into the dialog manager (the dialog ends as canceled), and OK and
// Cancel end it with their ids.
#pragma once

#include <windows.h>

namespace tallix {

// Runs a dialog procedure's handling of one message; its result, or FALSE
// once a failure ended the dialog.
template <typename Handle>
INT_PTR GuardDialog(HWND hDlg, Handle&& handle) noexcept {
  try {
    return handle();
  } catch (...) {
    ::EndDialog(hDlg, IDCANCEL);
  }
  return FALSE;
}

// Ends the dialog for a WM_COMMAND of OK or Cancel; true when it did.
inline bool EndOnOkOrCancel(HWND hDlg, WPARAM wParam) noexcept {
  if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return false;
  ::EndDialog(hDlg, LOWORD(wParam));
  return true;
}

}  // namespace tallix
