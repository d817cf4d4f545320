#include "tools/window/offered_actions.h"

namespace tallix {

OfferedActions OfferedActionsFor(CountsFileState kind, bool bPluginLives) noexcept {
  OfferedActions offered;
  offered.bExport = HasContents(kind);
  offered.startFromPlayer = RefusalFor(ChangeKind::kImportLibrary, kind, bPluginLives);
  offered.editCounts = RefusalFor(ChangeKind::kRename, kind, bPluginLives);
  offered.addFromFile = RefusalFor(ChangeKind::kMerge, kind, bPluginLives);
  offered.restoreBackup = RefusalFor(ChangeKind::kRestore, kind, bPluginLives);
  return offered;
}

}  // namespace tallix
