#include "tools/window/offered_actions.h"

namespace tallix {

OfferedActions OfferedActionsFor(CountsFileState kind, bool bPluginLives) noexcept {
  const bool bNoCounts = kind == CountsFileState::kMissing || kind == CountsFileState::kNothingCounted;
  const bool bBroken =
      kind == CountsFileState::kDamaged || kind == CountsFileState::kOtherVersion || kind == CountsFileState::kUnreadable;
  OfferedActions offered;
  offered.bExport = HasContents(kind);
  if (bPluginLives) {
    offered.startFromPlayer = offered.editCounts = offered.addFromFile = offered.restoreBackup =
        WriteRefusal::kPluginRunning;
    return offered;
  }
  offered.startFromPlayer = bBroken ? WriteRefusal::kFileDamaged
                            : bNoCounts ? WriteRefusal::kNone
                                        : WriteRefusal::kHoldsCounts;
  offered.editCounts = bBroken ? WriteRefusal::kFileDamaged : bNoCounts ? WriteRefusal::kNoCounts : WriteRefusal::kNone;
  offered.addFromFile = bBroken ? WriteRefusal::kFileDamaged : WriteRefusal::kNone;
  return offered;
}

std::u16string StartFromPlayerRefusalText(WriteRefusal refusal) {
  switch (refusal) {
    case WriteRefusal::kNone: break;
    case WriteRefusal::kPluginRunning:
      return u"The player is running with the Tallix plug-in, which saves its own counts when the player closes "
             u"and would overwrite the imported ones. Close the player, then try again. Nothing was written.";
    case WriteRefusal::kHoldsCounts:
    case WriteRefusal::kNoCounts:
      return u"The database file already holds counts, and Tallix starts from the player's counts only before it "
             u"has counted anything, so that no play is counted twice. Nothing was written.\n\n"
             u"To add the player's counts to these anyway, close the player and run:\n"
             u"    tallix-db import-library --merge";
    case WriteRefusal::kFileDamaged:
      return u"The database file is damaged or cannot be read, so nothing is imported into it. Nothing was "
             u"written.";
  }
  return {};
}

}  // namespace tallix
