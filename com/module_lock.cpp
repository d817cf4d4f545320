#include "com/module_lock.h"

namespace tallix {
namespace {

LONG volatile g_nModuleLockCount = 0;

}  // namespace

LONG ModuleLock() noexcept { return ::InterlockedIncrement(&g_nModuleLockCount); }

LONG ModuleUnlock() noexcept { return ::InterlockedDecrement(&g_nModuleLockCount); }

LONG ModuleLockCount() noexcept {
  // An interlocked no-op gives a read with a full barrier.
  return ::InterlockedCompareExchange(&g_nModuleLockCount, 0, 0);
}

}  // namespace tallix
