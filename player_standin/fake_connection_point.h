// CFakeConnectionPoint: the fake core's connection point for IWMPEvents. It
// keeps the sink passed to Advise (as the player does, with a reference of
// its own) until Unadvise, and records both calls.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>
#include <wmp.h>

#include "com/com_ptr.h"
#include "player_standin/fake_unknown.h"

namespace tallix {

// Calls(): "Advise", "Unadvise(<cookie>)".
class CFakeConnectionPoint : public CFakeUnknown<IConnectionPoint> {
 public:
  // pContainer is the core that owns this point; it is not counted.
  static CComPtr<CFakeConnectionPoint> Create(IConnectionPointContainer* pContainer);

  // The result Advise gives; on failure it keeps no sink and writes no cookie.
  void SetAdviseResult(HRESULT hr) { m_hrAdvise = hr; }
  // The cookie the next successful Advise writes (0 is allowed).
  void SetNextCookie(DWORD dwCookie) { m_dwNextCookie = dwCookie; }
  // false: the sink is kept without a reference, so that its owner can go
  // while still subscribed.
  void SetHoldsSink(bool bHolds) { m_bHoldsSink = bHolds; }

  // The subscribed sink, or null.
  IWMPEvents* GetSink() const { return m_pSink; }
  DWORD GetCookie() const { return m_dwCookie; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;

  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* pIID) override;
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD dwCookie) override;
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

 protected:
  explicit CFakeConnectionPoint(IConnectionPointContainer* pContainer) : m_pContainer(pContainer) {}
  ~CFakeConnectionPoint() override;

 private:
  void DropSink();

  IConnectionPointContainer* m_pContainer;
  HRESULT m_hrAdvise = S_OK;
  DWORD m_dwNextCookie = 1;
  bool m_bHoldsSink = true;
  IWMPEvents* m_pSink = nullptr;  // counted while m_bSinkCounted
  bool m_bSinkCounted = false;
  DWORD m_dwCookie = 0;
};

}  // namespace tallix
