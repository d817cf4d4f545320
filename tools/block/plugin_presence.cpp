#include "tools/block/plugin_presence.h"

#include <windows.h>

#include "snapshot/tallix_list.h"
#include "win32/unique_handle.h"

namespace tallix {

bool PluginObjectLives() noexcept {
  UniqueHandle mutex(::OpenMutexW(SYNCHRONIZE, FALSE, TALLIX_SERVER_MUTEX_NAME));
  return mutex || ::GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace tallix
