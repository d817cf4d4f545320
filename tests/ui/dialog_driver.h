// Drives the modal windows of another thread of the test (the one inside
// DisplayPropertyPage) the way a user would. States are read with
// SendMessageTimeout, so that a hung dialog fails the test instead of
// blocking it. Anything that opens a message box is posted, not sent: a sent
// click would return only once the box had been answered.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace tallix::test {

inline constexpr DWORD kWindowWaitMs = 10000;

class CDialogDriver {
 public:
  explicit CDialogDriver(DWORD dwUiThreadId) noexcept : m_dwUiThreadId(dwUiThreadId) {}

  // The visible dialog window of the UI thread with this caption, or null
  // once the wait runs out.
  HWND WaitForDialog(std::wstring_view caption, DWORD dwTimeoutMs = kWindowWaitMs) const;
  // The UI thread's visible dialog windows.
  std::vector<HWND> Dialogs() const;
  // True once the window is gone.
  static bool WaitUntilGone(HWND hWnd, DWORD dwTimeoutMs = kWindowWaitMs);
  // True while the window exists and its thread answers messages.
  static bool IsResponsive(HWND hWnd);

  static std::wstring Text(HWND hWnd);
  static std::wstring ItemText(HWND hDlg, int nId) { return Text(::GetDlgItem(hDlg, nId)); }
  // BM_GETCHECK of a button; -1 when it cannot be read.
  static LRESULT CheckState(HWND hDlg, int nId);
  // Forces a state, as no click could (both or neither radio button).
  static void SetCheckState(HWND hDlg, int nId, WPARAM nState);
  // A mouse click on a check box or radio button: auto buttons change state
  // and notify the dialog. Sent, so the state has changed on return.
  static void Click(HWND hDlg, int nId);
  // A click on a push button, posted.
  static void PostClick(HWND hDlg, int nId);
  // A key press posted to the control that has the focus in the UI thread.
  void PostKey(UINT nVirtualKey) const;

  // The text of a message box and the ids of its visible buttons.
  static std::wstring MessageBoxText(HWND hBox);
  static std::vector<int> MessageBoxButtons(HWND hBox);
  // The icon a message box shows (the system's shared icons compare equal
  // to LoadIconW(nullptr, ...)), or null.
  static HICON MessageBoxIcon(HWND hBox);
  // The visible button of a dialog that Enter presses (BS_DEFPUSHBUTTON).
  static int DefaultButton(HWND hDlg);
  // Answers a message box with one of its buttons.
  static void Answer(HWND hBox, int nButtonId) { PostClick(hBox, nButtonId); }

  // After a failed step: answers every message box and cancels every dialog
  // of the UI thread until `bDone` turns true. True when there was any.
  bool CloseEverything(const volatile LONG& bDone) const;

 private:
  DWORD m_dwUiThreadId;
};

}  // namespace tallix::test
