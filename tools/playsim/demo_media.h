// A demo track as a media item of the fake player, with the attributes the
// player gives such an item.
#pragma once

#include "tests/fakes/fake_player.h"
#include "tools/demo_playlist.h"

namespace tallix {

CComPtr<CFakeMedia> MakeDemoMedia(const DemoTrack& track);

}  // namespace tallix
