// CTallixServer: the plug-in object the player creates. It owns the play
// statistics store, the shared snapshot and its three named signals, and the
// two settings; it follows the player's events through the core's connection
// point and turns two of them into recorded plays.
//
// Everything runs on the player's thread: the count is plain and nothing is
// locked. The properties dialog edits the settings and clears the counts
// through IPropertyDialogHost; it sees no other member.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <wmp.h>

#include <array>
#include <memory>
#include <vector>

#include "com/co_class.h"
#include "com/com_ptr.h"
#include "com/object_root.h"
#include "player/media_values.h"
#include "player/tallix_server_clsid.h"
#include "player/wmp_plugin_ui.h"
#include "settings/plugin_settings.h"
#include "snapshot/shared_list.h"
#include "stats/categories.h"
#include "stats/play_database.h"
#include "text/shared_string.h"
#include "ui/property_dialog_host.h"
#include "win32/unique_handle.h"

namespace tallix {

class CTallixServer : public CComObjectRootEx<CComSingleThreadModel>,
                      public CComCoClass<CTallixServer, &CLSID_TallixServer>,
                      public IWMPEvents,
                      public IWMPPluginUI,
                      public IPropertyDialogHost {
 public:
  // Sets the defaults, creates the empty store and opens the shared block.
  // Throws std::bad_alloc when the store or the block's owner cannot be
  // allocated; creation then fails with E_OUTOFMEMORY.
  CTallixServer();
  virtual ~CTallixServer();

  static const InterfaceMapEntry* GetInterfaceMap() noexcept;

  // Loads the counts, publishes the first snapshot and creates the named
  // signals. Always succeeds: a piece that fails stays empty.
  HRESULT FinalConstruct() noexcept;
  // Saves the counts if they changed, signals shutdown, closes the signals
  // and lets the player go.
  void FinalRelease() noexcept;

  // Rewrites the shared snapshot from the store; signals nothing.
  void PublishSnapshot() noexcept;

  // IPropertyDialogHost: the dialog's Clear (plugin_ui.cpp).
  void ClearAllCounts() noexcept override;

  // IWMPPluginUI
  HRESULT STDMETHODCALLTYPE SetCore(IWMPCore* pCore) noexcept override;
  HRESULT STDMETHODCALLTYPE Create(HWND hwndParent, HWND* phwndWindow) noexcept override;
  HRESULT STDMETHODCALLTYPE Destroy() noexcept override;
  HRESULT STDMETHODCALLTYPE DisplayPropertyPage(HWND hwndParent) noexcept override;
  HRESULT STDMETHODCALLTYPE GetProperty(const WCHAR* pwszName, VARIANT* pvarProperty) noexcept override;
  HRESULT STDMETHODCALLTYPE SetProperty(const WCHAR* pwszName, const VARIANT* pvarProperty) noexcept override;
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* pMsg) noexcept override;

  // IWMPEvents: OpenStateChange and PlayStateChange record plays
  // (event_handlers.cpp); the others do nothing.
  void STDMETHODCALLTYPE OpenStateChange(LONG NewState) noexcept override;
  void STDMETHODCALLTYPE PlayStateChange(LONG NewState) noexcept override;
  void STDMETHODCALLTYPE AudioLanguageChange(LONG LangID) noexcept override;
  void STDMETHODCALLTYPE StatusChange() noexcept override;
  void STDMETHODCALLTYPE ScriptCommand(BSTR scType, BSTR Param) noexcept override;
  void STDMETHODCALLTYPE NewStream() noexcept override;
  void STDMETHODCALLTYPE Disconnect(LONG Result) noexcept override;
  void STDMETHODCALLTYPE Buffering(VARIANT_BOOL Start) noexcept override;
  void STDMETHODCALLTYPE Error() noexcept override;
  void STDMETHODCALLTYPE Warning(LONG WarningType, LONG Param, BSTR Description) noexcept override;
  void STDMETHODCALLTYPE EndOfStream(LONG Result) noexcept override;
  void STDMETHODCALLTYPE PositionChange(double oldPosition, double newPosition) noexcept override;
  void STDMETHODCALLTYPE MarkerHit(LONG MarkerNum) noexcept override;
  void STDMETHODCALLTYPE DurationUnitChange(LONG NewDurationUnit) noexcept override;
  void STDMETHODCALLTYPE CdromMediaChange(LONG CdromNum) noexcept override;
  void STDMETHODCALLTYPE PlaylistChange(IDispatch* Playlist, WMPPlaylistChangeEventType change) noexcept override;
  void STDMETHODCALLTYPE CurrentPlaylistChange(WMPPlaylistChangeEventType change) noexcept override;
  void STDMETHODCALLTYPE CurrentPlaylistItemAvailable(BSTR bstrItemName) noexcept override;
  void STDMETHODCALLTYPE MediaChange(IDispatch* Item) noexcept override;
  void STDMETHODCALLTYPE CurrentMediaItemAvailable(BSTR bstrItemName) noexcept override;
  void STDMETHODCALLTYPE CurrentItemChange(IDispatch* pdispMedia) noexcept override;
  void STDMETHODCALLTYPE MediaCollectionChange() noexcept override;
  void STDMETHODCALLTYPE MediaCollectionAttributeStringAdded(BSTR bstrAttribName, BSTR bstrAttribVal) noexcept override;
  void STDMETHODCALLTYPE MediaCollectionAttributeStringRemoved(BSTR bstrAttribName, BSTR bstrAttribVal) noexcept override;
  void STDMETHODCALLTYPE MediaCollectionAttributeStringChanged(BSTR bstrAttribName, BSTR bstrOldAttribVal,
                                                               BSTR bstrNewAttribVal) noexcept override;
  void STDMETHODCALLTYPE PlaylistCollectionChange() noexcept override;
  void STDMETHODCALLTYPE PlaylistCollectionPlaylistAdded(BSTR bstrPlaylistName) noexcept override;
  void STDMETHODCALLTYPE PlaylistCollectionPlaylistRemoved(BSTR bstrPlaylistName) noexcept override;
  void STDMETHODCALLTYPE PlaylistCollectionPlaylistSetAsDeleted(BSTR bstrPlaylistName, VARIANT_BOOL varfIsDeleted) noexcept override;
  void STDMETHODCALLTYPE ModeChange(BSTR ModeName, VARIANT_BOOL NewValue) noexcept override;
  void STDMETHODCALLTYPE MediaError(IDispatch* pMediaObject) noexcept override;
  void STDMETHODCALLTYPE OpenPlaylistSwitch(IDispatch* pItem) noexcept override;
  void STDMETHODCALLTYPE DomainChange(BSTR strDomain) noexcept override;
  void STDMETHODCALLTYPE SwitchedToPlayerApplication() noexcept override;
  void STDMETHODCALLTYPE SwitchedToControl() noexcept override;
  void STDMETHODCALLTYPE PlayerDockedStateChange() noexcept override;
  void STDMETHODCALLTYPE PlayerReconnect() noexcept override;
  void STDMETHODCALLTYPE Click(short nButton, short nShiftState, LONG fX, LONG fY) noexcept override;
  void STDMETHODCALLTYPE DoubleClick(short nButton, short nShiftState, LONG fX, LONG fY) noexcept override;
  void STDMETHODCALLTYPE KeyDown(short nKeyCode, short nShiftState) noexcept override;
  void STDMETHODCALLTYPE KeyPress(short nKeyAscii) noexcept override;
  void STDMETHODCALLTYPE KeyUp(short nKeyCode, short nShiftState) noexcept override;
  void STDMETHODCALLTYPE MouseDown(short nButton, short nShiftState, LONG fX, LONG fY) noexcept override;
  void STDMETHODCALLTYPE MouseMove(short nButton, short nShiftState, LONG fX, LONG fY) noexcept override;
  void STDMETHODCALLTYPE MouseUp(short nButton, short nShiftState, LONG fX, LONG fY) noexcept override;

  // Play recording (play_recording.cpp), which reads the item with
  // player/media_values.h. It throws std::bad_alloc when memory runs out;
  // the event handlers contain it.
  void RecordPlay();
  void InitAttributeNames();

  CComPtr<IWMPCore> m_spCore;
  CComPtr<IConnectionPoint> m_spConnectionPoint;  // set only while subscribed
  DWORD m_dwAdviseCookie = 0;                     // 0: no subscription
  std::unique_ptr<CPlayDatabase> m_pDatabase;
  std::unique_ptr<CSharedList> m_pSharedList;
  AttributeNames m_strAttributeNames;
  PluginSettings m_settings;
  UniqueHandle m_hRefreshEvent;
  UniqueHandle m_hShutdownEvent;
  UniqueHandle m_hServerMutex;

 private:
  // The identity the player subscribes: the IWMPEvents side.
  IUnknown* GetUnknown() noexcept { return static_cast<IWMPEvents*>(this); }
  // Ends the event subscription, if any, and lets the connection point go.
  void DropSubscription() noexcept;
};

}  // namespace tallix
