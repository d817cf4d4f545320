// The IWMPPluginUI methods besides SetCore. A background plug-in has no window
// and no properties the player could ask for.
#include "player/tallix_server.h"

#include "com/contain_failures.h"
#include "ui/property_dialog.h"

namespace tallix {

HRESULT CTallixServer::Create(HWND, HWND*) noexcept { return E_NOTIMPL; }

HRESULT CTallixServer::Destroy() noexcept { return E_NOTIMPL; }

HRESULT CTallixServer::DisplayPropertyPage(HWND hwndParent) noexcept {
  // The player may let the object go from inside the dialog's message loop:
  // the dialog keeps it alive until it has closed, and the last release then
  // runs here, through the normal path.
  CComPtr<IWMPPluginUI> spKeepAlive(this);
  // Modal over the player's window. S_OK whatever the dialog's outcome, also
  // when it cannot be shown.
  ContainEventFailures([&] {
    CPropertyDialog dialog(&m_settings, this);
    dialog.DoModal(hwndParent);
  });
  return S_OK;
}

void CTallixServer::ClearAllCounts() noexcept {
  if (!m_pDatabase) return;
  m_pDatabase->ClearAll();
  PublishSnapshot();
  // Clients read the emptied snapshot again.
  if (m_hRefreshEvent) ::SetEvent(m_hRefreshEvent.get());
}

HRESULT CTallixServer::GetProperty(const WCHAR*, VARIANT* pvarProperty) noexcept {
  return pvarProperty ? E_NOTIMPL : E_POINTER;
}

HRESULT CTallixServer::SetProperty(const WCHAR*, const VARIANT*) noexcept { return E_NOTIMPL; }

HRESULT CTallixServer::TranslateAccelerator(MSG*) noexcept { return E_NOTIMPL; }

}  // namespace tallix
