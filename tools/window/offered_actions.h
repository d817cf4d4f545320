// Which of the window's actions may run now, and why not: the same answer
// for the menu, the list's context menu and the action itself, read from the
// one table of which change the file's state allows (change_rules.h) and
// whether a plug-in object lives.
#pragma once

#include <string>

#include "tools/curation/change_rules.h"
#include "tools/window/counts_model.h"

namespace tallix {

struct OfferedActions {
  // Export and the report: there are counts, or a file that says there are none.
  bool bExport = false;
  // Start from the player's counts (the import of the player's library).
  ChangeRefusal startFromPlayer = ChangeRefusal::kNone;
  // Rename or merge values, remove values.
  ChangeRefusal editCounts = ChangeRefusal::kNone;
  // Add the counts of another database file.
  ChangeRefusal addFromFile = ChangeRefusal::kNone;
  // Put a backup in the file's place; also undo the window's last change,
  // which restores the backup made before it.
  ChangeRefusal restoreBackup = ChangeRefusal::kNone;
};

OfferedActions OfferedActionsFor(CountsFileState kind, bool bPluginLives) noexcept;

}  // namespace tallix
