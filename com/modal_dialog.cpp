#include "com/modal_dialog.h"

// The linker places this at the start of every image it makes: its address
// is the instance handle of the image that holds this code.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace tallix {

HINSTANCE ModuleResourceInstance() noexcept { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

namespace {

// One axis of the centring: the start edge of an extent of `size` centred on
// [centreStart, centreEnd), kept inside [areaStart, areaEnd).
LONG CentredStart(LONG size, LONG centreStart, LONG centreEnd, LONG areaStart, LONG areaEnd) noexcept {
  LONG start = (centreStart + centreEnd) / 2 - size / 2;
  if (start < areaStart) {
    start = areaStart;
  } else if (start + size > areaEnd) {
    start = areaEnd - size;
  }
  return start;
}

// These messages give their result as the dialog procedure's return value;
// every other one through DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT uMsg) noexcept {
  switch (uMsg) {
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return true;
    default:
      return false;
  }
}

}  // namespace

POINT CentredDialogOrigin(const RECT& dialog, const RECT& centreOver, const RECT& workArea) noexcept {
  return {CentredStart(dialog.right - dialog.left, centreOver.left, centreOver.right, workArea.left, workArea.right),
          CentredStart(dialog.bottom - dialog.top, centreOver.top, centreOver.bottom, workArea.top, workArea.bottom)};
}

POINT DialogOriginOverOwner(const RECT& dialog, const RECT* pOwner, const RECT& ownerWorkArea,
                            const RECT& primaryWorkArea) noexcept {
  if (!pOwner) return CentredDialogOrigin(dialog, primaryWorkArea, primaryWorkArea);
  return CentredDialogOrigin(dialog, *pOwner, ownerWorkArea);
}

CModalDialog::~CModalDialog() = default;

DLGPROC CModalDialog::GetDialogProc() noexcept { return &CModalDialog::DialogProc; }

void CModalDialog::OnFinalMessage(HWND) noexcept {}

INT_PTR CModalDialog::DoModal(HWND hWndParent, UINT nTemplateId, HINSTANCE hInstance) noexcept {
  return ::DialogBoxParamW(hInstance, MAKEINTRESOURCEW(nTemplateId), hWndParent, GetDialogProc(),
                           reinterpret_cast<LPARAM>(this));
}

BOOL CModalDialog::EndDialog(INT_PTR nResult) noexcept { return ::EndDialog(m_hWnd, nResult); }

BOOL CModalDialog::CenterWindow() noexcept {
  RECT rcPrimaryWorkArea{};
  if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcPrimaryWorkArea, 0)) return FALSE;
  RECT rcDialog{};
  if (!::GetWindowRect(m_hWnd, &rcDialog)) return FALSE;

  RECT rcOwner{};
  const RECT* pOwner = nullptr;
  RECT rcOwnerWorkArea = rcPrimaryWorkArea;
  HWND hWndOwner = ::GetWindow(m_hWnd, GW_OWNER);
  if (hWndOwner && ::IsWindowVisible(hWndOwner) && !::IsIconic(hWndOwner) && ::GetWindowRect(hWndOwner, &rcOwner)) {
    pOwner = &rcOwner;
    RECT rcWorkArea{};
    if (GetWorkAreaOfWindow(hWndOwner, rcWorkArea)) rcOwnerWorkArea = rcWorkArea;
  }

  POINT ptOrigin = DialogOriginOverOwner(rcDialog, pOwner, rcOwnerWorkArea, rcPrimaryWorkArea);
  return ::SetWindowPos(m_hWnd, nullptr, ptOrigin.x, ptOrigin.y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CModalDialog::GetWorkAreaOfWindow(HWND hWnd, RECT& rcWorkArea) noexcept {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!::GetMonitorInfoW(::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &monitor)) return false;
  rcWorkArea = monitor.rcWork;
  return true;
}

INT_PTR CALLBACK CModalDialog::DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  CModalDialog* pThis = nullptr;
  if (uMsg == WM_INITDIALOG) {
    // DoModal passes the object as the creation parameter; from here on the
    // window's user slot leads to it.
    pThis = reinterpret_cast<CModalDialog*>(lParam);
    if (!pThis) return FALSE;
    pThis->m_hWnd = hWnd;
    ::SetWindowLongPtrW(hWnd, DWLP_USER, reinterpret_cast<LONG_PTR>(pThis));
  } else {
    pThis = reinterpret_cast<CModalDialog*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
  }
  // Messages before WM_INITDIALOG get the default handling.
  if (!pThis) return FALSE;

  LRESULT lResult = 0;
  BOOL bHandled = FALSE;
  try {
    bHandled = pThis->ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult);
  } catch (...) {
    // A failed handler leaves the message to the default handling.
    bHandled = FALSE;
  }

  if (uMsg == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hWnd, DWLP_USER, 0);
    pThis->m_hWnd = nullptr;
    pThis->OnFinalMessage(hWnd);
  }

  if (!bHandled) return FALSE;
  if (ReturnsResultDirectly(uMsg)) return static_cast<INT_PTR>(lResult);
  ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, lResult);
  return TRUE;
}

}  // namespace tallix
