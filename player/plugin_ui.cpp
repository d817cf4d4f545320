// The IWMPPluginUI methods besides SetCore. A background plug-in has no window
// and no properties the player could ask for.
#include "player/tallix_server.h"

#include "com/contain_failures.h"
#include "ui/property_dialog.h"

namespace tallix {

HRESULT CTallixServer::Create(HWND, HWND*) noexcept { return E_NOTIMPL; }

HRESULT CTallixServer::Destroy() noexcept { return E_NOTIMPL; }

HRESULT CTallixServer::DisplayPropertyPage(HWND hwndParent) noexcept {
  // Modal over the player's window. S_OK whatever the dialog's outcome, also
  // when it cannot be shown.
  ContainEventFailures([&] {
    CPropertyDialog dialog(&m_settings, this);
    dialog.DoModal(hwndParent);
  });
  return S_OK;
}

HRESULT CTallixServer::GetProperty(const WCHAR*, VARIANT* pvarProperty) noexcept {
  return pvarProperty ? E_NOTIMPL : E_POINTER;
}

HRESULT CTallixServer::SetProperty(const WCHAR*, const VARIANT*) noexcept { return E_NOTIMPL; }

HRESULT CTallixServer::TranslateAccelerator(MSG*) noexcept { return E_NOTIMPL; }

}  // namespace tallix
