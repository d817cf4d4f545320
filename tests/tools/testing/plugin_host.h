// A plug-in object of the real server code, created as the module creates it,
// driven by the fake player. Each host starts from an empty database file and
// removes the file again when it goes.
#pragma once

#include <windows.h>

#include "com/com_ptr.h"
#include "player/wmp_plugin_ui.h"
#include "player_standin/fake_player.h"

namespace tallix::test {

class PluginHost {
 public:
  PluginHost();
  ~PluginHost();
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  bool IsRunning() const { return static_cast<bool>(m_spPlugin); }
  CFakeCore& Core() { return *m_spCore; }
  // One whole play of the item, with the player's events.
  void Play(IWMPMedia* pMedia) { m_spCore->PlayItem(pMedia); }
  // The player lets the plug-in go: it saves, then signals shutdown.
  void Release();

 private:
  HRESULT m_hrCom;
  CComPtr<CFakeCore> m_spCore;
  CComPtr<IWMPPluginUI> m_spPlugin;
};

void DeleteDatabaseFile();

}  // namespace tallix::test
