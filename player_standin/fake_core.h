// CFakeCore: the fake player's core object. It answers IWMPCore (only
// get_currentMedia does anything) and IConnectionPointContainer, whose one
// connection point keeps the plug-in's event sink. Events are delivered to
// that sink as the player would deliver them.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <wmp.h>

#include "com/com_ptr.h"
#include "player_standin/fake_connection_point.h"
#include "player_standin/fake_dispatch.h"
#include "player_standin/fake_unknown.h"

namespace tallix {

// Calls(): "QueryInterface(IConnectionPointContainer)", "FindConnectionPoint",
// "get_currentMedia", "get_mediaCollection".
class CFakeCore : public CFakeUnknown<CFakeDispatch<IWMPCore>, IConnectionPointContainer> {
 public:
  // A new core with one reference, held by the result.
  static CComPtr<CFakeCore> Create();

  // The item get_currentMedia gives (null: no item) and the call's result.
  void SetCurrentMedia(IWMPMedia* pMedia) { m_spCurrentMedia = pMedia; }
  void SetCurrentMediaResult(HRESULT hr) { m_hrCurrentMedia = hr; }
  // The library get_mediaCollection gives; without one the call is not
  // implemented, as with a player object that has no library.
  void SetMediaCollection(IWMPMediaCollection* pCollection) { m_spMediaCollection = pCollection; }
  // Without it, QueryInterface for IConnectionPointContainer fails.
  void SetConnectionPointContainerAvailable(bool bAvailable) { m_bContainerAvailable = bAvailable; }
  void SetFindConnectionPointResult(HRESULT hr) { m_hrFindConnectionPoint = hr; }

  CFakeConnectionPoint& ConnectionPoint() { return *m_spConnectionPoint; }

  // Player events, delivered to the subscribed sink if there is one.
  void FireOpenStateChange(LONG nNewState);
  void FirePlayStateChange(LONG nNewState);
  // One whole play of pMedia: it becomes the current item, is opened,
  // plays and ends, with the events the player sends for that.
  void PlayItem(IWMPMedia* pMedia);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;

  // IWMPCore
  HRESULT STDMETHODCALLTYPE close() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_URL(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_URL(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_openState(WMPOpenState*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_playState(WMPPlayState*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_controls(IWMPControls**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_settings(IWMPSettings**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_currentMedia(IWMPMedia** ppMedia) override;
  HRESULT STDMETHODCALLTYPE put_currentMedia(IWMPMedia*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_mediaCollection(IWMPMediaCollection** ppMediaCollection) override;
  HRESULT STDMETHODCALLTYPE get_playlistCollection(IWMPPlaylistCollection**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_versionInfo(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE launchURL(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_network(IWMPNetwork**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_currentPlaylist(IWMPPlaylist**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_currentPlaylist(IWMPPlaylist*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_cdromCollection(IWMPCdromCollection**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_closedCaption(IWMPClosedCaption**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_isOnline(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Error(IWMPError**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_status(BSTR*) override { return E_NOTIMPL; }

  // IConnectionPointContainer
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

 protected:
  CFakeCore();
  ~CFakeCore() override = default;

 private:
  CComPtr<CFakeConnectionPoint> m_spConnectionPoint;
  CComPtr<IWMPMedia> m_spCurrentMedia;
  CComPtr<IWMPMediaCollection> m_spMediaCollection;
  HRESULT m_hrCurrentMedia = S_OK;
  bool m_bContainerAvailable = true;
  HRESULT m_hrFindConnectionPoint = S_OK;
};

}  // namespace tallix
