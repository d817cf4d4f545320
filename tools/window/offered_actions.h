// Which of the window's actions may run now, and why not: the same answer
// for the menu, the list's context menu and the action itself, from the
// file's state and whether a plug-in object lives. A plug-in object saves
// its own counts over the file when it goes, so nothing that writes the file
// runs while one lives.
#pragma once

#include <string>

#include "tools/window/counts_model.h"

namespace tallix {

// Why an action that writes the database file cannot run; kNone when it can.
enum class WriteRefusal {
  kNone,
  kPluginRunning,  // a plug-in object lives and would overwrite the file
  kHoldsCounts,    // starting from the player's counts needs a file without counts
  kNoCounts,       // nothing to change
  kFileDamaged,    // damaged, of another version or unreadable: only a backup puts it right
};

struct OfferedActions {
  // Export and the report: there are counts, or a file that says there are none.
  bool bExport = false;
  // Start from the player's counts (the import of the player's library).
  WriteRefusal startFromPlayer = WriteRefusal::kNone;
  // Rename or merge values, remove values.
  WriteRefusal editCounts = WriteRefusal::kNone;
  // Add the counts of another database file.
  WriteRefusal addFromFile = WriteRefusal::kNone;
  // Put a backup in the file's place; also undo the window's last change,
  // which restores the backup made before it.
  WriteRefusal restoreBackup = WriteRefusal::kNone;
};

OfferedActions OfferedActionsFor(CountsFileState kind, bool bPluginLives) noexcept;

// Why starting from the player's counts cannot run now, as the window says
// it; empty for kNone.
std::u16string StartFromPlayerRefusalText(WriteRefusal refusal);

}  // namespace tallix
