#include "com/class_factory.h"

#include <new>

#include "com/module_lock.h"

namespace tallix {
namespace {

// The module's own reference: beyond it, the factory holds the module.
constexpr LONG kCachedReference = 1;

}  // namespace

HRESULT CComClassFactory::CreateCached(CreateInstanceFn pfnCreateInstance,
                                       IClassFactory** ppFactory) noexcept {
  if (!ppFactory) return E_POINTER;
  *ppFactory = nullptr;
  if (!pfnCreateInstance) return E_INVALIDARG;
  auto* pFactory = new (std::nothrow) CComClassFactory(pfnCreateInstance);
  if (!pFactory) return E_OUTOFMEMORY;
  pFactory->m_dwRef = kCachedReference;
  *ppFactory = pFactory;
  return S_OK;
}

HRESULT CComClassFactory::QueryInterface(REFIID riid, void** ppvObject) noexcept {
  if (!ppvObject) return E_POINTER;
  *ppvObject = nullptr;
  if (!::IsEqualIID(riid, IID_IUnknown) && !::IsEqualIID(riid, IID_IClassFactory)) {
    return E_NOINTERFACE;
  }
  *ppvObject = static_cast<IClassFactory*>(this);
  AddRef();
  return S_OK;
}

ULONG CComClassFactory::AddRef() noexcept {
  LONG nCount = ::InterlockedIncrement(&m_dwRef);
  if (nCount == kCachedReference + 1) ModuleLock();
  return nCount;
}

ULONG CComClassFactory::Release() noexcept {
  LONG nCount = ::InterlockedDecrement(&m_dwRef);
  if (nCount == kCachedReference) {
    ModuleUnlock();
  } else if (nCount == 0) {
    delete this;
  }
  return nCount;
}

HRESULT CComClassFactory::CreateInstance(IUnknown* pOuter, REFIID riid,
                                         void** ppvObject) noexcept {
  if (!ppvObject) return E_POINTER;
  *ppvObject = nullptr;
  if (pOuter && !::IsEqualIID(riid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
  return m_pfnCreateInstance(pOuter, riid, ppvObject);
}

HRESULT CComClassFactory::LockServer(BOOL fLock) noexcept {
  if (fLock) {
    ModuleLock();
  } else {
    ModuleUnlock();
  }
  return S_OK;
}

}  // namespace tallix
