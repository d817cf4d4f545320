#include "tests/ui/dialog_driver.h"

#include <algorithm>

namespace tallix::test {

namespace {

constexpr UINT kSendTimeoutMs = 5000;
constexpr DWORD kPollMs = 20;
// The message text and icon controls of the system's message box template.
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kMessageBoxIconId = 0x0440;

bool IsDialogClass(HWND hWnd) {
  wchar_t szClass[16] = {};
  ::GetClassNameW(hWnd, szClass, 16);
  return std::wstring_view(szClass) == L"#32770";
}

BOOL CALLBACK CollectDialog(HWND hWnd, LPARAM lParam) {
  if (::IsWindowVisible(hWnd) && IsDialogClass(hWnd)) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
  }
  return TRUE;
}

LRESULT SendWithTimeout(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT lFailed) {
  DWORD_PTR dwResult = 0;
  if (!::SendMessageTimeoutW(hWnd, uMsg, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs, &dwResult)) {
    return lFailed;
  }
  return static_cast<LRESULT>(dwResult);
}

}  // namespace

std::vector<HWND> CDialogDriver::Dialogs() const {
  std::vector<HWND> dialogs;
  ::EnumThreadWindows(m_dwUiThreadId, CollectDialog, reinterpret_cast<LPARAM>(&dialogs));
  return dialogs;
}

HWND CDialogDriver::WaitForDialog(std::wstring_view caption, DWORD dwTimeoutMs) const {
  const ULONGLONG nDeadline = ::GetTickCount64() + dwTimeoutMs;
  do {
    for (HWND hWnd : Dialogs()) {
      if (Text(hWnd) == caption) return hWnd;
    }
    ::Sleep(kPollMs);
  } while (::GetTickCount64() < nDeadline);
  return nullptr;
}

bool CDialogDriver::WaitUntilGone(HWND hWnd, DWORD dwTimeoutMs) {
  const ULONGLONG nDeadline = ::GetTickCount64() + dwTimeoutMs;
  while (::IsWindow(hWnd)) {
    if (::GetTickCount64() >= nDeadline) return false;
    ::Sleep(kPollMs);
  }
  return true;
}

bool CDialogDriver::IsResponsive(HWND hWnd) {
  DWORD_PTR dwResult = 0;
  return ::IsWindow(hWnd) &&
         ::SendMessageTimeoutW(hWnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &dwResult) != 0;
}

std::wstring CDialogDriver::Text(HWND hWnd) {
  if (!hWnd) return {};
  const LRESULT nLength = SendWithTimeout(hWnd, WM_GETTEXTLENGTH, 0, 0, 0);
  if (nLength <= 0) return {};
  std::wstring text(static_cast<size_t>(nLength) + 1, L'\0');
  const LRESULT nCopied =
      SendWithTimeout(hWnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), 0);
  text.resize(static_cast<size_t>(std::max<LRESULT>(nCopied, 0)));
  return text;
}

LRESULT CDialogDriver::CheckState(HWND hDlg, int nId) {
  HWND hButton = ::GetDlgItem(hDlg, nId);
  return hButton ? SendWithTimeout(hButton, BM_GETCHECK, 0, 0, -1) : -1;
}

void CDialogDriver::SetCheckState(HWND hDlg, int nId, WPARAM nState) {
  SendWithTimeout(::GetDlgItem(hDlg, nId), BM_SETCHECK, nState, 0, 0);
}

void CDialogDriver::Click(HWND hDlg, int nId) { SendWithTimeout(::GetDlgItem(hDlg, nId), BM_CLICK, 0, 0, 0); }

void CDialogDriver::PostClick(HWND hDlg, int nId) {
  // What a button sends its dialog when it is clicked.
  ::PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nId)));
}

void CDialogDriver::PostKey(UINT nVirtualKey) const {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!::GetGUIThreadInfo(m_dwUiThreadId, &info)) return;
  HWND hTarget = info.hwndFocus ? info.hwndFocus : info.hwndActive;
  const UINT nScanCode = ::MapVirtualKeyW(nVirtualKey, MAPVK_VK_TO_VSC);
  ::PostMessageW(hTarget, WM_KEYDOWN, nVirtualKey, 1 | (static_cast<LPARAM>(nScanCode) << 16));
  ::PostMessageW(hTarget, WM_KEYUP, nVirtualKey, 1 | (static_cast<LPARAM>(nScanCode) << 16) | 0xC0000000);
}

std::wstring CDialogDriver::MessageBoxText(HWND hBox) { return ItemText(hBox, kMessageBoxTextId); }

HICON CDialogDriver::MessageBoxIcon(HWND hBox) {
  HWND hIcon = ::GetDlgItem(hBox, kMessageBoxIconId);
  return hIcon ? reinterpret_cast<HICON>(SendWithTimeout(hIcon, STM_GETICON, 0, 0, 0)) : nullptr;
}

std::vector<int> CDialogDriver::MessageBoxButtons(HWND hBox) {
  std::vector<int> buttons;
  for (int nId : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
    HWND hButton = ::GetDlgItem(hBox, nId);
    if (hButton && ::IsWindowVisible(hButton)) buttons.push_back(nId);
  }
  return buttons;
}

int CDialogDriver::DefaultButton(HWND hDlg) {
  for (int nId : MessageBoxButtons(hDlg)) {
    const LONG_PTR nStyle = ::GetWindowLongPtrW(::GetDlgItem(hDlg, nId), GWL_STYLE);
    if ((nStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return nId;
  }
  return 0;
}

bool CDialogDriver::CloseEverything(const volatile LONG& bDone) const {
  bool bClosedAny = false;
  const ULONGLONG nDeadline = ::GetTickCount64() + 2 * kWindowWaitMs;
  while (!bDone && ::GetTickCount64() < nDeadline) {
    for (HWND hWnd : Dialogs()) {
      bClosedAny = true;
      const std::vector<int> buttons = MessageBoxButtons(hWnd);
      const auto has = [&buttons](int nId) { return std::find(buttons.begin(), buttons.end(), nId) != buttons.end(); };
      // Never Yes; a dialog with Cancel is cancelled, which stores nothing.
      PostClick(hWnd, has(IDNO) ? IDNO : has(IDCANCEL) ? IDCANCEL : IDOK);
    }
    ::Sleep(100);
  }
  return bClosedAny;
}

}  // namespace tallix::test
