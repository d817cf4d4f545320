#include "tools/playsim/player_session.h"

namespace tallix {

void PlayerSession::OpenState(WMPOpenState state) {
  if (IWMPEvents* pSink = Sink()) pSink->OpenStateChange(state);
}

void PlayerSession::PlayState(WMPPlayState state) {
  if (IWMPEvents* pSink = Sink()) pSink->PlayStateChange(state);
}

void PlayerSession::OpenPlaylist() {
  OpenState(wmposPlaylistChanging);
  OpenState(wmposPlaylistLocating);
  OpenState(wmposPlaylistConnecting);
  OpenState(wmposPlaylistLoading);
  OpenState(wmposPlaylistOpening);
  if (IWMPEvents* pSink = Sink()) pSink->CurrentPlaylistChange(wmplcAppend);
  OpenState(wmposPlaylistChanged);
}

void PlayerSession::PlayItem(IWMPMedia* pMedia) {
  // Between two items the player passes through "transitioning".
  if (m_bPlayedOne) PlayState(wmppsTransitioning);
  OpenState(wmposMediaChanging);
  m_core.SetCurrentMedia(pMedia);
  if (IWMPEvents* pSink = Sink()) {
    pSink->CurrentItemChange(pMedia);
    pSink->MediaChange(pMedia);
  }
  OpenState(wmposMediaLocating);
  OpenState(wmposMediaConnecting);
  OpenState(wmposMediaLoading);
  OpenState(wmposMediaOpening);
  if (!m_bPlayedOne) PlayState(wmppsTransitioning);
  OpenState(wmposMediaOpen);
  if (IWMPEvents* pSink = Sink()) pSink->StatusChange();
  PlayState(wmppsPlaying);
  if (IWMPEvents* pSink = Sink()) {
    pSink->StatusChange();
    pSink->EndOfStream(0);
  }
  PlayState(wmppsMediaEnded);
  m_bPlayedOne = true;
}

void PlayerSession::Stop() {
  PlayState(wmppsTransitioning);
  PlayState(wmppsStopped);
  if (IWMPEvents* pSink = Sink()) pSink->StatusChange();
}

}  // namespace tallix
