// The window's changes of the counts by hand: rename or merge a value,
// remove values, add another file's counts, restore a backup, and undo.
// Each runs the one workflow of tallix-db's merge, rename, remove and
// restore (counts_change.h), so it writes what tallix-db writes, with the
// same refusals and a backup first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/counts_file/counts_file.h"
#include "tools/window/window_actions.h"

namespace tallix {

// A change this window made: the backup of the file as it was before, and
// the file as the change left it, so that an undo knows whether another
// program wrote it since.
struct UndoStep {
  std::u16string strBackup;
  uint64_t nSize = 0;
  FileTicks nLastWrite = 0;
};

// The window's changes, oldest first; an undo takes the last.
using UndoSteps = std::vector<UndoStep>;

struct CurationContext {
  const ActionContext& window;
  // The values of the shown category selected in the list, in its order.
  std::vector<std::u16string> selected;
  UndoSteps& undo;
};

AfterAction RenameOrMergeValue(const CurationContext& context);
AfterAction RemoveValues(const CurationContext& context);
AfterAction UndoLastChange(const CurationContext& context);
AfterAction AddCountsFromFile(const CurationContext& context);
AfterAction RestoreABackup(const CurationContext& context);

// Why a change of the counts cannot run now, as the window says it; empty
// for kNone.
std::u16string ChangeRefusalText(WriteRefusal refusal);

}  // namespace tallix
