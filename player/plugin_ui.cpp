// The IWMPPluginUI methods besides SetCore. A background plug-in has no window
// and no properties the player could ask for.
#include "player/tallix_server.h"

namespace tallix {

HRESULT CTallixServer::Create(HWND, HWND*) noexcept { return E_NOTIMPL; }

HRESULT CTallixServer::Destroy() noexcept { return E_NOTIMPL; }

HRESULT CTallixServer::DisplayPropertyPage(HWND) noexcept {
  // Whatever the dialog's outcome, also when it cannot be shown.
  return S_OK;
}

HRESULT CTallixServer::GetProperty(const WCHAR*, VARIANT* pvarProperty) noexcept {
  return pvarProperty ? E_NOTIMPL : E_POINTER;
}

HRESULT CTallixServer::SetProperty(const WCHAR*, const VARIANT*) noexcept { return E_NOTIMPL; }

HRESULT CTallixServer::TranslateAccelerator(MSG*) noexcept { return E_NOTIMPL; }

}  // namespace tallix
