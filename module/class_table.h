// The module's class table: one entry per COM class the module serves, with
// the class factory each entry caches on the first request for it.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <atomic>
#include <cstddef>
#include <span>

#include "com/class_factory.h"

namespace tallix {

// The module's reference to a class factory, set once and released when the
// module goes. Atomic: DllGetClassObject may run on any thread, and only the
// first creation takes the class-table lock.
class CachedClassFactory {
 public:
  CachedClassFactory() noexcept = default;
  CachedClassFactory(const CachedClassFactory&) = delete;
  CachedClassFactory& operator=(const CachedClassFactory&) = delete;
  ~CachedClassFactory() { Release(); }

  IClassFactory* Get() const noexcept { return m_pFactory.load(std::memory_order_acquire); }
  // Takes over the caller's reference.
  void Set(IClassFactory* pFactory) noexcept { m_pFactory.store(pFactory, std::memory_order_release); }
  void Release() noexcept {
    if (IClassFactory* pFactory = m_pFactory.exchange(nullptr)) pFactory->Release();
  }

 private:
  std::atomic<IClassFactory*> m_pFactory{nullptr};
};

struct ClassTableEntry {
  const CLSID* pclsid;
  // Processes the class's registry script in registration or removal mode.
  HRESULT (*pfnUpdateRegistry)(bool bRegister) noexcept;
  // Makes the class factory, holding the module's one reference to it.
  HRESULT (*pfnCreateClassFactory)(CreateInstanceFn pfnCreateInstance, IClassFactory** ppFactory) noexcept;
  // Creates an object, alone or inside an outer object.
  CreateInstanceFn pfnCreateInstance;
  CachedClassFactory cachedFactory;
  // Neither is used by the module's class.
  const wchar_t* (*pfnGetObjectDescription)() noexcept;
  const void* (*pfnGetCategoryMap)() noexcept;
  // Called with true when the module starts and with false when it ends.
  void (*pfnObjectMain)(bool bStarting) noexcept;
};

// At process attach and detach; DllMain takes no lock of its own.
void InitClassTable(std::span<ClassTableEntry> entries) noexcept;
void TermClassTable() noexcept;

// E_POINTER for a null out pointer; CLASS_E_CLASSNOTAVAILABLE, with the out
// pointer set to null, for a class the table lacks.
HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) noexcept;

// Every class in turn; stops at the first failure.
HRESULT UpdateRegistryOfClasses(bool bRegister) noexcept;

}  // namespace tallix
