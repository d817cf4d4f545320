// Aggregation: CComAggObject<T> is the inner IUnknown of an aggregate, with a
// count of its own; it holds T as a CComContainedObject<T>, whose IUnknown
// methods, reached through any of T's interfaces, forward to the outer object.
#pragma once

#include <new>

#include "com/interface_map.h"
#include "com/module_lock.h"
#include "com/object_root.h"

namespace tallix {

template <typename T>
class CComContainedObject final : public T {
 public:
  explicit CComContainedObject(IUnknown* pOuter) { this->SetOuterUnknown(pOuter); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) noexcept override {
    return this->OuterQueryInterface(riid, ppvObject);
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return this->OuterAddRef(); }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return this->OuterRelease(); }

  // What the inner IUnknown answers for every interface but IUnknown.
  HRESULT ContainedQueryInterface(REFIID riid, void** ppvObject) noexcept {
    return InternalQueryInterface(static_cast<T*>(this), T::GetInterfaceMap(), riid, ppvObject);
  }
};

template <typename T>
class CComAggObject final : public IUnknown {
 public:
  explicit CComAggObject(IUnknown* pOuter) : m_contained(pOuter) { ModuleLock(); }
  virtual ~CComAggObject() = default;
  CComAggObject(const CComAggObject&) = delete;
  CComAggObject& operator=(const CComAggObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) noexcept override {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    if (::IsEqualIID(riid, IID_IUnknown)) {
      *ppvObject = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    return m_contained.ContainedQueryInterface(riid, ppvObject);
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ThreadModel::Increment(&m_dwRef); }
  ULONG STDMETHODCALLTYPE Release() noexcept override {
    LONG nCount = ThreadModel::Decrement(&m_dwRef);
    if (nCount == 0) DestroyByLastRelease();
    return nCount;
  }

  // Creates an aggregate controlled by pOuter and asks its inner IUnknown
  // for riid; on failure the aggregate is destroyed at once.
  static HRESULT CreateInstance(IUnknown* pOuter, REFIID riid, void** ppvObject) noexcept {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    CComAggObject* pObject = nullptr;
    try {
      pObject = new CComAggObject(pOuter);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (...) {
      return E_FAIL;
    }
    ThreadModel::Increment(&pObject->m_dwRef);
    HRESULT hr = pObject->m_contained.FinalConstruct();
    ThreadModel::Decrement(&pObject->m_dwRef);
    if (SUCCEEDED(hr)) hr = pObject->QueryInterface(riid, ppvObject);
    if (FAILED(hr)) pObject->DestroyByLastRelease();
    return hr;
  }

 private:
  using ThreadModel = typename T::ThreadModel;

  void DestroyByLastRelease() noexcept {
    m_dwRef = kDestroyingRefCount;
    m_contained.FinalRelease();
    ModuleUnlock();
    delete this;
  }

  LONG m_dwRef = 0;
  CComContainedObject<T> m_contained;
};

}  // namespace tallix
