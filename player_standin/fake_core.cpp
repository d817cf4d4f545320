#include "player_standin/fake_core.h"

#include "com/contain_failures.h"
#include "player_standin/fake_call_scope.h"

namespace tallix {

CComPtr<CFakeCore> CFakeCore::Create() { return CComPtr<CFakeCore>(new CFakeCore()); }

CFakeCore::CFakeCore()
    : m_spConnectionPoint(CFakeConnectionPoint::Create(static_cast<IConnectionPointContainer*>(this))) {}

HRESULT CFakeCore::QueryInterface(REFIID riid, void** ppv) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (::IsEqualIID(riid, IID_IConnectionPointContainer)) {
      RecordCall(L"QueryInterface(IConnectionPointContainer)");
      if (!m_bContainerAvailable) return E_NOINTERFACE;
      *ppv = static_cast<IConnectionPointContainer*>(this);
    } else if (::IsEqualIID(riid, IID_IUnknown) || ::IsEqualIID(riid, IID_IDispatch) ||
               ::IsEqualIID(riid, __uuidof(IWMPCore))) {
      *ppv = static_cast<IWMPCore*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  });
}

HRESULT CFakeCore::get_currentMedia(IWMPMedia** ppMedia) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    RecordCall(L"get_currentMedia");
    if (!ppMedia) return E_POINTER;
    *ppMedia = nullptr;
    if (FAILED(m_hrCurrentMedia)) return m_hrCurrentMedia;
    *ppMedia = m_spCurrentMedia.Get();
    if (*ppMedia) (*ppMedia)->AddRef();
    return m_hrCurrentMedia;
  });
}

HRESULT CFakeCore::get_mediaCollection(IWMPMediaCollection** ppMediaCollection) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    RecordCall(L"get_mediaCollection");
    if (!ppMediaCollection) return E_POINTER;
    *ppMediaCollection = m_spMediaCollection.Get();
    if (!*ppMediaCollection) return E_NOTIMPL;
    (*ppMediaCollection)->AddRef();
    return S_OK;
  });
}

HRESULT CFakeCore::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    RecordCall(L"FindConnectionPoint");
    if (!ppCP) return E_POINTER;
    *ppCP = nullptr;
    if (FAILED(m_hrFindConnectionPoint)) return m_hrFindConnectionPoint;
    if (!::IsEqualIID(riid, __uuidof(IWMPEvents))) return CONNECT_E_NOCONNECTION;
    *ppCP = m_spConnectionPoint.Get();
    (*ppCP)->AddRef();
    return S_OK;
  });
}

void CFakeCore::FireOpenStateChange(LONG nNewState) {
  // The sink may unsubscribe while it handles the event.
  CComPtr<IWMPEvents> spSink(m_spConnectionPoint->GetSink());
  if (spSink) spSink->OpenStateChange(nNewState);
}

void CFakeCore::FirePlayStateChange(LONG nNewState) {
  CComPtr<IWMPEvents> spSink(m_spConnectionPoint->GetSink());
  if (spSink) spSink->PlayStateChange(nNewState);
}

void CFakeCore::PlayItem(IWMPMedia* pMedia) {
  SetCurrentMedia(pMedia);
  FireOpenStateChange(wmposMediaOpening);
  FireOpenStateChange(wmposMediaOpen);
  FirePlayStateChange(wmppsTransitioning);
  FirePlayStateChange(wmppsPlaying);
  FirePlayStateChange(wmppsMediaEnded);
  FirePlayStateChange(wmppsTransitioning);
  FirePlayStateChange(wmppsStopped);
}

}  // namespace tallix
