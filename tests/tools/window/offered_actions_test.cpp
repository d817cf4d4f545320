#include "tools/window/offered_actions.h"

#include <gtest/gtest.h>

namespace tallix {
namespace {

// The menus offer what the table of changes allows (its own test says
// what that is); the export needs only something to show.
TEST(OfferedActions, ReadTheTableOfChanges) {
  for (const CountsFileState state : {CountsFileState::kMissing, CountsFileState::kNothingCounted,
                                      CountsFileState::kComplete, CountsFileState::kDamaged,
                                      CountsFileState::kOtherVersion, CountsFileState::kUnreadable}) {
    for (const bool bPluginLives : {false, true}) {
      SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(state) << ", plug-in " << bPluginLives);
      const OfferedActions offered = OfferedActionsFor(state, bPluginLives);
      EXPECT_EQ(offered.bExport, HasContents(state));
      EXPECT_EQ(offered.startFromPlayer, RefusalFor(ChangeKind::kImportLibrary, state, bPluginLives));
      EXPECT_EQ(offered.editCounts, RefusalFor(ChangeKind::kRename, state, bPluginLives));
      EXPECT_EQ(offered.addFromFile, RefusalFor(ChangeKind::kMerge, state, bPluginLives));
      EXPECT_EQ(offered.restoreBackup, RefusalFor(ChangeKind::kRestore, state, bPluginLives));
    }
  }
  // Starting from the player's counts stays offered over counts: it asks first.
  EXPECT_EQ(OfferedActionsFor(CountsFileState::kComplete, false).startFromPlayer, ChangeRefusal::kHoldsCounts);
}

}  // namespace
}  // namespace tallix
