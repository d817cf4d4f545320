#include "tools/window/offered_actions.h"

#include <gtest/gtest.h>

namespace tallix {
namespace {

using R = WriteRefusal;

struct OfferCase {
  CountsFileState kind;
  bool bPluginLives;
  bool bExport;
  R startFromPlayer, editCounts, addFromFile, restoreBackup;
};

TEST(OfferedActions, FollowTheFileAndThePlayer) {
  const OfferCase cases[] = {
      {CountsFileState::kMissing, false, false, R::kNone, R::kNoCounts, R::kNone, R::kNone},
      {CountsFileState::kNothingCounted, false, true, R::kNone, R::kNoCounts, R::kNone, R::kNone},
      {CountsFileState::kComplete, false, true, R::kHoldsCounts, R::kNone, R::kNone, R::kNone},
      {CountsFileState::kDamaged, false, true, R::kFileDamaged, R::kFileDamaged, R::kFileDamaged, R::kNone},
      {CountsFileState::kOtherVersion, false, false, R::kFileDamaged, R::kFileDamaged, R::kFileDamaged, R::kNone},
      {CountsFileState::kUnreadable, false, false, R::kFileDamaged, R::kFileDamaged, R::kFileDamaged, R::kNone},
      // A living plug-in object refuses every write, whatever the file; the
      // counts as saved can still be exported.
      {CountsFileState::kMissing, true, false, R::kPluginRunning, R::kPluginRunning, R::kPluginRunning, R::kPluginRunning},
      {CountsFileState::kNothingCounted, true, true, R::kPluginRunning, R::kPluginRunning, R::kPluginRunning,
       R::kPluginRunning},
      {CountsFileState::kComplete, true, true, R::kPluginRunning, R::kPluginRunning, R::kPluginRunning, R::kPluginRunning},
      {CountsFileState::kDamaged, true, true, R::kPluginRunning, R::kPluginRunning, R::kPluginRunning, R::kPluginRunning},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << ", plug-in " << c.bPluginLives);
    const OfferedActions offered = OfferedActionsFor(c.kind, c.bPluginLives);
    EXPECT_EQ(offered.bExport, c.bExport);
    EXPECT_EQ(offered.startFromPlayer, c.startFromPlayer);
    EXPECT_EQ(offered.editCounts, c.editCounts);
    EXPECT_EQ(offered.addFromFile, c.addFromFile);
    EXPECT_EQ(offered.restoreBackup, c.restoreBackup);
  }
}

}  // namespace
}  // namespace tallix
