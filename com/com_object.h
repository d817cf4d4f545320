// CComObject<T>: a COM object created alone. It supplies IUnknown on top of T
// (whose root holds the plain count) and runs T's lifecycle: construction,
// final construction, and at the last release final release, the module
// unlock and destruction. Each living object holds one module lock.
#pragma once

#include <new>

#include "com/interface_map.h"
#include "com/module_lock.h"

namespace tallix {

template <typename T>
class CComObject final : public T {
 public:
  CComObject() { ModuleLock(); }
  virtual ~CComObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) noexcept override {
    return InternalQueryInterface(static_cast<T*>(this), T::GetInterfaceMap(), riid, ppvObject);
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return this->InternalAddRef(); }
  ULONG STDMETHODCALLTYPE Release() noexcept override {
    LONG nCount = this->InternalRelease();
    if (nCount == 0) DestroyByLastRelease();
    return nCount;
  }

  // Creates an object and asks it for riid. A request it cannot answer
  // destroys the new object at once, by the path of a last release.
  static HRESULT CreateInstance(REFIID riid, void** ppvObject) noexcept {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    CComObject* pObject = nullptr;
    try {
      pObject = new CComObject();
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (...) {
      return E_FAIL;
    }
    // The extra reference keeps references taken and dropped inside final
    // construction from destroying the object.
    pObject->InternalAddRef();
    HRESULT hr = pObject->FinalConstruct();
    pObject->InternalRelease();
    if (SUCCEEDED(hr)) hr = pObject->QueryInterface(riid, ppvObject);
    if (FAILED(hr)) pObject->DestroyByLastRelease();
    return hr;
  }

 private:
  void DestroyByLastRelease() noexcept {
    this->MarkDestroying();
    this->FinalRelease();
    ModuleUnlock();
    delete this;
  }
};

}  // namespace tallix
