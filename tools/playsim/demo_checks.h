// What the demo shows about the published block, checked rather than left to
// the reader's eye: the video was not counted, the long title is cut the way
// the block cuts texts, and the counts grew during the run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/formats/block_snapshot.h"
#include "tools/playsim/demo_playlist.h"

namespace tallix {

struct DemoCheck {
  bool bPassed;
  std::u16string strWhat;
};

// A tag as the plug-in counts it: without the white space at its ends.
std::u16string TrimmedTag(const std::wstring& text);

// The title the plug-in counts for a track: trimmed, with the first album
// artist in parentheses, as the block publishes it (at most 39 units).
std::u16string PublishedTitle(const DemoTrack& track);

// `before` is the block as the plug-in published it when it started.
std::vector<DemoCheck> CheckDemoBlock(const std::vector<DemoTrack>& playlist, const BlockSnapshot& before,
                                      const BlockSnapshot& after);

}  // namespace tallix
