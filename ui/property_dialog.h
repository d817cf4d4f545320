// CPropertyDialog: the plug-in's properties dialog. It edits the plug-in
// object's two settings (stored on OK only), clears all play counts at once
// when the user confirms, and opens the maker's web address.
#pragma once

#include <windows.h>

#include "com/modal_dialog.h"
#include "settings/plugin_settings.h"
#include "ui/property_dialog_host.h"

namespace tallix {

class CPropertyDialog : public CModalDialog {
 public:
  // Neither pointer is owned: the dialog lives inside one DisplayPropertyPage
  // call of the plug-in object that holds both. Without a host, Clear does
  // nothing.
  CPropertyDialog(PluginSettings* pSettings, IPropertyDialogHost* pServer) noexcept
      : m_pSettings(pSettings), m_pServer(pServer) {}

  // Modal over `hWndParent`: IDOK, IDCANCEL, or -1 when the dialog cannot be
  // created.
  INT_PTR DoModal(HWND hWndParent) noexcept;

  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                            LRESULT& lResult) override;

 private:
  LRESULT OnInitDialog() noexcept;
  void OnOK() noexcept;
  void OnCancel() noexcept;
  void OnClearAll();
  void OnWebLink();

  PluginSettings* m_pSettings;
  IPropertyDialogHost* m_pServer;
};

}  // namespace tallix
