#include "player_standin/fake_connection_point.h"

#include "com/contain_failures.h"
#include "player_standin/fake_call_scope.h"

namespace tallix {

CComPtr<CFakeConnectionPoint> CFakeConnectionPoint::Create(IConnectionPointContainer* pContainer) {
  return CComPtr<CFakeConnectionPoint>(new CFakeConnectionPoint(pContainer));
}

CFakeConnectionPoint::~CFakeConnectionPoint() { DropSink(); }

HRESULT CFakeConnectionPoint::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!::IsEqualIID(riid, IID_IUnknown) && !::IsEqualIID(riid, IID_IConnectionPoint)) return E_NOINTERFACE;
  *ppv = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

HRESULT CFakeConnectionPoint::GetConnectionInterface(IID* pIID) {
  if (!pIID) return E_POINTER;
  *pIID = __uuidof(IWMPEvents);
  return S_OK;
}

HRESULT CFakeConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** ppCPC) {
  if (!ppCPC) return E_POINTER;
  *ppCPC = m_pContainer;
  m_pContainer->AddRef();
  return S_OK;
}

HRESULT CFakeConnectionPoint::Advise(IUnknown* pUnkSink, DWORD* pdwCookie) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    RecordCall(L"Advise");
    if (!pUnkSink || !pdwCookie) return E_POINTER;
    if (FAILED(m_hrAdvise)) return m_hrAdvise;
    if (m_pSink) return CONNECT_E_ADVISELIMIT;  // one sink is all the plug-in needs
    IWMPEvents* pSink = nullptr;
    HRESULT hr = pUnkSink->QueryInterface(__uuidof(IWMPEvents), reinterpret_cast<void**>(&pSink));
    if (FAILED(hr)) return CONNECT_E_CANNOTCONNECT;
    m_pSink = pSink;
    m_bSinkCounted = m_bHoldsSink;
    if (!m_bSinkCounted) pSink->Release();
    m_dwCookie = m_dwNextCookie;
    *pdwCookie = m_dwCookie;
    return m_hrAdvise;
  });
}

HRESULT CFakeConnectionPoint::Unadvise(DWORD dwCookie) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    RecordCall(L"Unadvise(" + std::to_wstring(dwCookie) + L")");
    if (!m_pSink || dwCookie != m_dwCookie) return CONNECT_E_NOCONNECTION;
    DropSink();
    return S_OK;
  });
}

void CFakeConnectionPoint::DropSink() {
  IWMPEvents* pSink = m_pSink;
  const bool bCounted = m_bSinkCounted;
  m_pSink = nullptr;
  m_bSinkCounted = false;
  m_dwCookie = 0;
  if (pSink && bCounted) pSink->Release();
}

}  // namespace tallix
