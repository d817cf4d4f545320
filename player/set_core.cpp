// SetCore: takes the player's core and subscribes to its events through the
// core's connection point for IWMPEvents.
#include "player/tallix_server.h"

#include "com/contain_failures.h"

namespace tallix {

void CTallixServer::DropSubscription() noexcept {
  if (!m_spConnectionPoint) return;
  if (m_dwAdviseCookie != 0) {
    m_spConnectionPoint->Unadvise(m_dwAdviseCookie);
    m_dwAdviseCookie = 0;
  }
  m_spConnectionPoint.Release();
}

HRESULT CTallixServer::SetCore(IWMPCore* pCore) noexcept {
  return ContainFailures([&]() -> HRESULT {
    DropSubscription();
    m_spCore.Release();
    if (!pCore) return S_OK;

    // The core stays held even when the subscription fails.
    m_spCore = pCore;
    CComPtr<IConnectionPointContainer> spContainer;
    HRESULT hr = m_spCore.QueryInterface(&spContainer);
    if (SUCCEEDED(hr) && !spContainer) hr = E_NOINTERFACE;
    if (SUCCEEDED(hr)) {
      hr = spContainer->FindConnectionPoint(__uuidof(IWMPEvents), &m_spConnectionPoint);
      if (SUCCEEDED(hr) && !m_spConnectionPoint) hr = E_NOINTERFACE;
      if (FAILED(hr)) m_spConnectionPoint.Release();
    }
    if (SUCCEEDED(hr)) {
      hr = m_spConnectionPoint->Advise(GetUnknown(), &m_dwAdviseCookie);
      // Without a cookie there is nothing to end later: keep no connection
      // point, so that no Unadvise is ever made. The result stays Advise's.
      if (FAILED(hr)) m_dwAdviseCookie = 0;
      if (FAILED(hr) || m_dwAdviseCookie == 0) m_spConnectionPoint.Release();
    }
    return hr;
  });
}

}  // namespace tallix
