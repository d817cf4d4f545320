// Whether a plug-in object lives, as a client of the block tells it.
#pragma once

#include <windows.h>

namespace tallix {

// How a client opens a named mutex: OpenMutexW, or a test's stand-in for a
// refusal that Wine never gives to the same user.
using MutexOpener = HANDLE(WINAPI*)(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR pszName);

// True while a plug-in object lives ("TALLIX_SERVER_MUTEX" exists, or exists
// where this user may not open it): its block is current, and it saves its
// own counts when the player closes, over whatever an import writes.
bool PluginObjectLives() noexcept;
// The same through `openMutex`.
bool PluginObjectLivesBy(MutexOpener openMutex) noexcept;

}  // namespace tallix
