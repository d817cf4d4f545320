// Whether a plug-in object lives: it holds "TALLIX_SERVER_MUTEX" for its
// whole life and saves its counts over the file when the player closes.
#include <windows.h>

#include "snapshot/tallix_list.h"
#include "tools/library_import/library_import.h"
#include "win32/unique_handle.h"

namespace tallix {

bool PluginObjectLives() noexcept {
  UniqueHandle mutex(::OpenMutexW(SYNCHRONIZE, FALSE, TALLIX_SERVER_MUTEX_NAME));
  // A mutex this user may not open is still a player that will save.
  return mutex || ::GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace tallix
