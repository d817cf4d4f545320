// A listening session as the player reports it to its plug-ins: the playlist
// opens, then each item is changed to, opened, played and ends, with the
// player's events in the player's order.
#pragma once

#include <wmp.h>

#include "player_standin/fake_player.h"

namespace tallix {

class PlayerSession {
 public:
  explicit PlayerSession(CFakeCore& core) : m_core(core) {}

  void OpenPlaylist();
  // pMedia becomes the core's current item for the whole of its play; it
  // stays current after it has ended, as in the player.
  void PlayItem(IWMPMedia* pMedia);
  void Stop();

 private:
  // The subscribed plug-in's sink, or null when none is subscribed.
  IWMPEvents* Sink() const { return m_core.ConnectionPoint().GetSink(); }
  void OpenState(WMPOpenState state);
  void PlayState(WMPPlayState state);

  CFakeCore& m_core;
  bool m_bPlayedOne = false;
};

}  // namespace tallix
