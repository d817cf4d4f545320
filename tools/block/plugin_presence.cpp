// A plug-in object holds "TALLIX_SERVER_MUTEX" for its whole life.
#include "tools/block/plugin_presence.h"

#include "snapshot/tallix_list.h"
#include "win32/unique_handle.h"

namespace tallix {

bool PluginObjectLives() noexcept { return PluginObjectLivesBy(::OpenMutexW); }

bool PluginObjectLivesBy(MutexOpener openMutex) noexcept {
  UniqueHandle mutex(openMutex(SYNCHRONIZE, FALSE, TALLIX_SERVER_MUTEX_NAME));
  // A mutex this user may not open is still a player that will save.
  return mutex || ::GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace tallix
