// The simulator's listening session, played to a real plug-in object: the
// player's order of events makes it count each track once, and the demo's
// checks hold for the block it then publishes.
#include "tools/playsim/player_session.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/testing/plugin_host.h"
#include "tools/block/block_reader.h"
#include "tools/block/published_block.h"
#include "tools/playsim/demo_checks.h"
#include "tools/playsim/demo_media.h"
#include "tools/playsim/demo_playlist.h"

namespace tallix {
namespace {

BlockSnapshot ReadLiveBlock() {
  PublishedBlock block;
  EXPECT_EQ(block.Open(), PublishedBlock::OpenResult::kOpened);
  return block.IsOpen() ? ReadBlock(block.Copy()) : BlockSnapshot{};
}

int32_t CountOf(const BlockSnapshot& snapshot, int list, const std::u16string& text) {
  for (const SnapshotEntry& entry : snapshot.lists.at(list).entries)
    if (entry.strText == text) return entry.nCount;
  return 0;
}

class DemoSession : public testing::Test {
 protected:
  void PlayDemoPlaylist() {
    PlayerSession session(m_host.Core());
    session.OpenPlaylist();
    for (const DemoTrack& track : DemoPlaylist()) session.PlayItem(MakeDemoMedia(track));
    session.Stop();
  }
  test::PluginHost m_host;
};

TEST_F(DemoSession, CountsEveryAudioTrackOncePerPlay) {
  ASSERT_TRUE(m_host.IsRunning());
  PlayDemoPlaylist();
  const BlockSnapshot snapshot = ReadLiveBlock();

  const std::vector<DemoTrack>& playlist = DemoPlaylist();
  for (const DemoTrack& track : playlist) {
    if (track.mediaClass == DemoMediaClass::kVideo) continue;
    const std::u16string title = PublishedTitle(track);
    const auto nPlays = std::count_if(playlist.begin(), playlist.end(),
                                      [&](const DemoTrack& other) { return PublishedTitle(other) == title; });
    const int32_t nCount = CountOf(snapshot, 0, title);
    // Titles below the top ten are not in the block.
    if (nCount) {
      EXPECT_EQ(nCount, nPlays) << std::string(title.begin(), title.end());
    }
  }
  EXPECT_EQ(CountOf(snapshot, 5, u"Music Video"), 0);
}

TEST_F(DemoSession, PublishesWhatTheDemoPromises) {
  ASSERT_TRUE(m_host.IsRunning());
  const BlockSnapshot before = ReadLiveBlock();
  PlayDemoPlaylist();
  const BlockSnapshot after = ReadLiveBlock();

  const std::vector<DemoCheck> checks = CheckDemoBlock(DemoPlaylist(), before, after);
  ASSERT_GE(checks.size(), 3u);
  for (const DemoCheck& check : checks) {
    EXPECT_TRUE(check.bPassed) << std::string(check.strWhat.begin(), check.strWhat.end());
  }
}

TEST(DemoChecks, FailWhenTheVideoWasCountedOrTheCountsDidNotGrow) {
  DemoTrack video{DemoMediaClass::kVideo, L"Clip", L"", {L"Band"}, {}, {L"Band"}, {}, {}};
  BlockSnapshot block;
  block.lists.push_back({u"Title", false, {{1, u"Clip (Band)", 2, false}}});

  const std::vector<DemoCheck> checks = CheckDemoBlock({video}, block, block);

  ASSERT_EQ(checks.size(), 2u);
  EXPECT_FALSE(checks[0].bPassed);  // the video's title is in the block
  EXPECT_FALSE(checks[1].bPassed);  // 2 plays before and after
}

TEST(DemoChecks, FailWhenAValueOnlyTheVideoHasWasCounted) {
  DemoTrack video{DemoMediaClass::kVideo, L"Clip", L"", {L"Band"}, {}, {L"Band"}, {L"Music Video"}, {}};
  DemoTrack song{DemoMediaClass::kMusic, L"Song", L"", {L"Band"}, {}, {L"Band"}, {L"Rock"}, {}};
  BlockSnapshot block;
  for (const char16_t* title : {u"Title", u"Album Title", u"Album Artist", u"Composer", u"Artist", u"Genre"})
    block.lists.push_back({title, false, {}});
  block.lists[0].entries = {{1, u"Song (Band)", 1, false}};
  block.lists[4].entries = {{1, u"Band", 2, false}};  // shared with the song: no sign of the video
  EXPECT_TRUE(CheckDemoBlock({song, video}, {}, block)[0].bPassed);

  block.lists[5].entries = {{1, u"Rock", 1, false}, {2, u"Music Video", 1, false}};
  EXPECT_FALSE(CheckDemoBlock({song, video}, {}, block)[0].bPassed);
}

}  // namespace
}  // namespace tallix
