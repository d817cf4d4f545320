// What every dialog procedure of the window does alike: nothing thrown
// unwinds into the dialog manager (the dialog ends as failed, never as
// canceled), and OK and Cancel end it with their ids; and how every dialog
// runs, so that one that cannot be shown is told of, not taken for a Cancel.
#pragma once

#include <windows.h>

#include <string>

#include "tools/formats/number_text.h"
#include "tools/window/window_message.h"

namespace tallix {

// What DialogBoxParamW gives for a dialog it could not create; a failure
// caught in a dialog procedure ends its dialog with the same.
constexpr INT_PTR kDialogFailed = -1;

// Runs one of the program's dialogs: its result, or kDialogFailed once the
// user has been told that it could not be shown or failed.
inline INT_PTR RunDialog(HWND hOwner, int nTemplate, DLGPROC proc, LPARAM lParam) {
  ::SetLastError(ERROR_SUCCESS);
  const INT_PTR result =
      ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(nTemplate), hOwner, proc, lParam);
  if (result != kDialogFailed) return result;
  // Read before the message box, which may set another.
  const DWORD dwError = ::GetLastError();
  const std::u16string number = DecimalText(static_cast<long long>(dwError));
  ShowMessage(hOwner,
              L"The dialog could not be shown" +
                  (dwError == ERROR_SUCCESS ? std::wstring(L" (it failed while it was open)")
                                            : L" (error " + std::wstring(number.begin(), number.end()) + L")") +
                  L". Nothing was changed.",
              MB_OK | MB_ICONERROR);
  return kDialogFailed;
}

// Runs a dialog procedure's handling of one message; its result, or FALSE
// once a failure ended the dialog.
template <typename Handle>
INT_PTR GuardDialog(HWND hDlg, Handle&& handle) noexcept {
  try {
    return handle();
  } catch (...) {
    ::EndDialog(hDlg, kDialogFailed);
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
