// The window's changes of the counts by hand: rename or merge a value,
// remove values, add another file's counts, restore a backup, and undo.
// Each runs the one workflow of tallix-db's merge, rename, remove and
// restore (counts_change.h), so it writes what tallix-db writes, with the
// same refusals and a backup first.
#pragma once

#include <string>
#include <vector>

#include "tools/counts_file/content_hash.h"
#include "tools/counts_file/counts_file.h"
#include "tools/window/window_actions.h"

namespace tallix {

// A change this window made: the backup of the file as it was before, and
// the bytes the change wrote, as the writer hashed them, so that an undo
// knows whether another program wrote the file since.
struct UndoStep {
  std::u16string strBackup;
  ContentStamp written;
  std::u16string strNote;  // the change, as Undo's menu item names it: "Rename of Artist "Cy""
};

// The window's changes, oldest first; an undo takes the last.
using UndoSteps = std::vector<UndoStep>;

// What the window tells and selects once a change is written or undone.
struct ChangeFeedback {
  std::u16string strDone;    // for the status line: what was done or undone
  std::u16string strSelect;  // the value of the shown category to select; empty: none
};

struct CurationContext {
  const ActionContext& window;
  // The values of the shown category selected in the list, in its order.
  std::vector<std::u16string> selected;
  UndoSteps& undo;
  ChangeFeedback& feedback;
};

AfterAction RenameOrMergeValue(const CurationContext& context);
AfterAction RemoveValues(const CurationContext& context);
AfterAction UndoLastChange(const CurationContext& context);
AfterAction AddCountsFromFile(const CurationContext& context);
AfterAction RestoreABackup(const CurationContext& context);

}  // namespace tallix
