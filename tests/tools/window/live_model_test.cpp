#include "tools/window/live_model.h"

#include <gtest/gtest.h>

namespace tallix {
namespace {

BlockSnapshot Snapshot(int32_t topCount) {
  BlockSnapshot snapshot;
  snapshot.bHeaderExpected = true;
  for (int i = 0; i < 7; ++i) {
    SnapshotList list;
    list.strTitle = u"List";
    if (i == 0) list.entries.push_back({1, u"Paper Lanterns", topCount, false});
    snapshot.lists.push_back(list);
  }
  return snapshot;
}

TEST(LiveModel, SaysWhenThereIsSomethingNewToShow) {
  CLiveModel live;
  EXPECT_FALSE(live.PluginLives());
  EXPECT_EQ(live.Heading(0), u"The player is not running.");
  EXPECT_EQ(live.List(0), nullptr);
  EXPECT_FALSE(live.Update(false, std::nullopt));

  EXPECT_TRUE(live.Update(true, Snapshot(4)));
  ASSERT_NE(live.List(0), nullptr);
  EXPECT_EQ(live.List(0)->entries.at(0).nCount, 4);
  EXPECT_EQ(live.Heading(0), u"Live top ten of the player: Title");
  EXPECT_EQ(live.Heading(5), u"Live top ten of the player: Genre");
  EXPECT_EQ(live.List(7), nullptr);

  EXPECT_FALSE(live.Update(true, Snapshot(4)));  // the same lists
  EXPECT_FALSE(live.Update(true, std::nullopt));  // still changing: what was shown stays
  EXPECT_EQ(live.List(0)->entries.at(0).nCount, 4);
  EXPECT_TRUE(live.Update(true, Snapshot(5)));
  EXPECT_EQ(live.List(0)->entries.at(0).nCount, 5);

  // Gone: the block keeps its last snapshot, but the view no longer shows it.
  EXPECT_TRUE(live.Update(false, Snapshot(5)));
  EXPECT_EQ(live.List(0), nullptr);
  EXPECT_EQ(live.Heading(0), u"The player is not running.");
}

TEST(LiveModel, ABlockThatCannotBeReadWhileThePlayerRunsIsSaid) {
  CLiveModel live;
  EXPECT_TRUE(live.Update(true, std::nullopt));
  EXPECT_TRUE(live.PluginLives());
  EXPECT_EQ(live.Heading(0), u"The player is running; its top ten cannot be read.");
}

}  // namespace
}  // namespace tallix
