// A demo track as a media item of the fake player, with the attributes the
// player gives such an item.
#pragma once

#include "player_standin/fake_player.h"
#include "tools/playsim/demo_playlist.h"

namespace tallix {

CComPtr<CFakeMedia> MakeDemoMedia(const DemoTrack& track);

}  // namespace tallix
