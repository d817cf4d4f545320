// CModalDialog: the modal dialog base. It runs a dialog template of the
// module's own resources with DialogBoxParamW, holds the running dialog's
// window handle and hands every message to the class's message map
// (ProcessWindowMessage). Nothing thrown in a handler leaves the dialog
// procedure: the window belongs to the host's message loop.
#pragma once

#include <windows.h>

namespace tallix {

// The instance whose resources the module uses: the DLL when this code is
// linked into it, the executable when a program links it statically.
HINSTANCE ModuleResourceInstance() noexcept;

// Where a dialog of `dialog`'s size goes when centred over `centreOver` and
// kept inside `workArea` (its left/top edge first, then its right/bottom).
POINT CentredDialogOrigin(const RECT& dialog, const RECT& centreOver, const RECT& workArea) noexcept;

// Where a dialog goes over its owner: with an owner (`pOwner`, visible and
// not minimised) centred over it inside the work area of the monitor that
// holds it, so that it opens beside the player on any monitor; without one,
// centred in the primary monitor's work area.
POINT DialogOriginOverOwner(const RECT& dialog, const RECT* pOwner, const RECT& ownerWorkArea,
                            const RECT& primaryWorkArea) noexcept;

class CModalDialog {
 public:
  CModalDialog() noexcept = default;
  CModalDialog(const CModalDialog&) = delete;
  CModalDialog& operator=(const CModalDialog&) = delete;

  // The message map. Returns TRUE when the message was handled; lResult is
  // then its result.
  virtual BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) = 0;
  virtual ~CModalDialog();
  virtual DLGPROC GetDialogProc() noexcept;
  // Runs after the window's last message.
  virtual void OnFinalMessage(HWND hWnd) noexcept;

  // Shows template `nTemplateId` modally over `hWndParent`. Gives the value
  // passed to EndDialog, or -1 when the dialog cannot be created.
  INT_PTR DoModal(HWND hWndParent, UINT nTemplateId, HINSTANCE hInstance = ModuleResourceInstance()) noexcept;
  BOOL EndDialog(INT_PTR nResult) noexcept;
  // Centres the dialog over its owner when that is visible and not
  // minimised, inside the work area of the owner's monitor; else over the
  // primary work area.
  BOOL CenterWindow() noexcept;

  HWND m_hWnd = nullptr;

 protected:
  // The work area of the monitor that holds most of `hWnd` (the nearest one
  // when none does). False when it cannot be told. Tests put a window on a
  // monitor of their own making.
  virtual bool GetWorkAreaOfWindow(HWND hWnd, RECT& rcWorkArea) noexcept;

 private:
  static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};

}  // namespace tallix
