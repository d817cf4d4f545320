// The player's plug-in interface, IWMPPluginUI, and the capability flags of a
// UI plug-in's registration. The platform headers declare the player's event
// and object interfaces (wmp.h) but not these.
#pragma once

#include <windows.h>
#include <unknwn.h>

struct IWMPCore;

// Slots after IUnknown's three, in the player's order.
struct IWMPPluginUI : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetCore(IWMPCore* pCore) = 0;
  virtual HRESULT STDMETHODCALLTYPE Create(HWND hwndParent, HWND* phwndWindow) = 0;
  virtual HRESULT STDMETHODCALLTYPE Destroy() = 0;
  virtual HRESULT STDMETHODCALLTYPE DisplayPropertyPage(HWND hwndParent) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetProperty(const WCHAR* pwszName, VARIANT* pvarProperty) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetProperty(const WCHAR* pwszName, const VARIANT* pvarProperty) = 0;
  virtual HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* pMsg) = 0;
};
__CRT_UUID_DECL(IWMPPluginUI, 0x4c5e8f9f, 0xad3e, 0x4bf9, 0x97, 0x53, 0xfc, 0xd3, 0x0d, 0x6d, 0x38, 0xdd)

namespace tallix {

// The values the player's "Capabilities" registry value combines.
inline constexpr DWORD PLUGIN_TYPE_BACKGROUND = 0x00000001;
inline constexpr DWORD PLUGIN_FLAGS_HASPROPERTYPAGE = 0x80000000;
inline constexpr DWORD PLUGIN_FLAGS_INSTALLAUTORUN = 0x40000000;
inline constexpr DWORD PLUGIN_FLAGS_LAUNCHPROPERTYPAGE = 0x20000000;

// What Tallix registers in "Capabilities": all four combined.
inline constexpr DWORD kTallixCapabilities = PLUGIN_TYPE_BACKGROUND | PLUGIN_FLAGS_HASPROPERTYPAGE |
                                             PLUGIN_FLAGS_INSTALLAUTORUN |
                                             PLUGIN_FLAGS_LAUNCHPROPERTYPAGE;
static_assert(kTallixCapabilities == 0xE0000001);

}  // namespace tallix
