#include "ui/property_dialog.h"

#include <shellapi.h>

#include <string>

#include "ui/property_dialog_ids.h"

namespace tallix {

namespace {

bool IsChecked(HWND hDlg, int nId) noexcept { return ::IsDlgButtonChecked(hDlg, nId) == BST_CHECKED; }

// A string of the module's string table, empty when it is missing.
std::wstring LoadModuleString(UINT nId) {
  // With a buffer size of 0, LoadStringW hands out the resource's own text,
  // which is not NUL-terminated, and its length.
  const wchar_t* pText = nullptr;
  int nLength = ::LoadStringW(ModuleResourceInstance(), nId, reinterpret_cast<LPWSTR>(&pText), 0);
  if (nLength <= 0 || !pText) return {};
  return std::wstring(pText, static_cast<size_t>(nLength));
}

}  // namespace

INT_PTR CPropertyDialog::DoModal(HWND hWndParent) noexcept {
  return CModalDialog::DoModal(hWndParent, IDD_PROPERTYDIALOG);
}

BOOL CPropertyDialog::ProcessWindowMessage(HWND, UINT uMsg, WPARAM wParam, LPARAM, LRESULT& lResult) {
  if (uMsg == WM_INITDIALOG) {
    lResult = OnInitDialog();
    return TRUE;
  }
  if (uMsg != WM_COMMAND) return FALSE;

  // Only the control id counts, not the notification code.
  switch (LOWORD(wParam)) {
    case IDOK:
      OnOK();
      break;
    case IDCANCEL:
      OnCancel();
      break;
    case IDC_CLEARALL:
      OnClearAll();
      break;
    case IDC_WEBLINK:
      OnWebLink();
      break;
    default:
      return FALSE;
  }
  lResult = 0;
  return TRUE;
}

LRESULT CPropertyDialog::OnInitDialog() noexcept {
  CenterWindow();
  if (m_pSettings) {
    ::CheckDlgButton(m_hWnd, IDC_MARKBLANK, m_pSettings->m_bMarkBlank ? BST_CHECKED : BST_UNCHECKED);
    // Any other value shows neither choice, and OK then asks for one.
    if (m_pSettings->m_nTrackWhen == 0) {
      ::CheckRadioButton(m_hWnd, IDC_SONGSTARTS, IDC_SONGENDS, IDC_SONGSTARTS);
    } else if (m_pSettings->m_nTrackWhen == 1) {
      ::CheckRadioButton(m_hWnd, IDC_SONGSTARTS, IDC_SONGENDS, IDC_SONGENDS);
    }
  }
  // The dialog manager puts the focus on the first tab stop.
  return TRUE;
}

void CPropertyDialog::OnOK() noexcept {
  const bool bMarkBlank = IsChecked(m_hWnd, IDC_MARKBLANK);
  const bool bSongStarts = IsChecked(m_hWnd, IDC_SONGSTARTS);
  const bool bSongEnds = IsChecked(m_hWnd, IDC_SONGENDS);
  if (bSongStarts == bSongEnds) {
    ::MessageBoxW(m_hWnd, L"Either \"Song Starts\" or \"Song Ends\" must be checked, but not both", L"Error",
                  MB_OK | MB_ICONERROR);
    return;
  }
  if (m_pSettings) {
    m_pSettings->m_bMarkBlank = bMarkBlank;
    m_pSettings->m_nTrackWhen = bSongStarts ? 0 : 1;
  }
  EndDialog(IDOK);
}

void CPropertyDialog::OnCancel() noexcept { EndDialog(IDCANCEL); }

void CPropertyDialog::OnClearAll() {
  if (::MessageBoxW(m_hWnd, L"Are you sure you want to clear all your playback information?", L"Please Confirm",
                    MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  if (m_pServer) m_pServer->ClearAllCounts();
}

void CPropertyDialog::OnWebLink() {
  // The string is opened, not the caption.
  std::wstring strAddress = LoadModuleString(IDS_WEBADDRESS);
  // Without the string there is nothing to open: an empty name would make the
  // shell show a folder instead.
  if (strAddress.empty()) return;
  ::ShellExecuteW(nullptr, L"open", strAddress.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace tallix
