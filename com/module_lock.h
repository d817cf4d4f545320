// The module's lock count: live plug-in objects, outside references to the
// class factory and LockServer locks. The module may be unloaded only at 0.
// Entry points can run on any thread, so the count changes only by
// interlocked operations.
#pragma once

#include <windows.h>

namespace tallix {

LONG ModuleLock() noexcept;
LONG ModuleUnlock() noexcept;
LONG ModuleLockCount() noexcept;

}  // namespace tallix
