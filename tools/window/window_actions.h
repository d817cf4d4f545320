// The window's actions, each a function of what the window shows now: the
// export, the report, the database's folder, the web site, and the
// actions that write the database file (starting from the player's counts,
// and the changes a user makes to the counts). The window only decides when
// they run: from its menu, its keys or the list's context menu.
#pragma once

#include <windows.h>

#include "text/shared_string.h"
#include "tools/window/counts_model.h"
#include "tools/window/offered_actions.h"

namespace tallix {

// What an action is given of the window.
struct ActionContext {
  HWND hOwner = nullptr;  // owns the dialogs and messages
  UINT nDpi = 96;
  const CCountsModel& counts;
  const CSharedString& strPath;  // the database file
  OfferedActions offered;
};

// What the window does once an action is done.
enum class AfterAction {
  kNothing,
  kReadFileAgain,  // the action wrote the file, or found it other than shown
};

AfterAction ExportCountsToFile(const ActionContext& context);
AfterAction OpenListeningReport(const ActionContext& context);
AfterAction StartFromPlayerCounts(const ActionContext& context);
AfterAction OpenDatabaseFolder(const ActionContext& context);
AfterAction OpenWebSite(const ActionContext& context);

// "Tallix 1.0.1.0": the About box's first line.
std::wstring AboutTitle();

}  // namespace tallix
