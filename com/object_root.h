// CComObjectRootEx: the root of every COM class of the module. It holds the
// reference count (and, for an aggregated object, the outer IUnknown) and the
// hooks that run after construction and before destruction. The wrappers in
// com_object.h and agg_object.h supply IUnknown on top of it.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <climits>

#include "com/interface_map.h"

namespace tallix {

// The objects of an apartment-threaded class are reached from one thread
// only: a plain count is enough.
struct CComSingleThreadModel {
  static LONG Increment(LONG* p) noexcept { return ++*p; }
  static LONG Decrement(LONG* p) noexcept { return --*p; }
};

// Set on the count while the object is destroyed, so that references taken
// and dropped during final release cannot start a second destruction.
inline constexpr LONG kDestroyingRefCount = -(LONG_MAX / 2);

template <typename TThreadModel>
class CComObjectRootEx {
 public:
  using ThreadModel = TThreadModel;

  CComObjectRootEx() noexcept = default;
  CComObjectRootEx(const CComObjectRootEx&) = delete;
  CComObjectRootEx& operator=(const CComObjectRootEx&) = delete;

  // A class overrides these by hiding them; the wrappers call the most
  // derived ones.
  HRESULT FinalConstruct() noexcept { return S_OK; }
  void FinalRelease() noexcept {}

  LONG InternalAddRef() noexcept { return ThreadModel::Increment(&m_dwRef); }
  LONG InternalRelease() noexcept { return ThreadModel::Decrement(&m_dwRef); }
  void MarkDestroying() noexcept { m_dwRef = kDestroyingRefCount; }

  // Aggregated objects forward IUnknown to the controlling object.
  void SetOuterUnknown(IUnknown* pOuter) noexcept { m_pOuterUnknown = pOuter; }
  ULONG OuterAddRef() noexcept { return m_pOuterUnknown->AddRef(); }
  ULONG OuterRelease() noexcept { return m_pOuterUnknown->Release(); }
  HRESULT OuterQueryInterface(REFIID riid, void** ppvObject) noexcept {
    return m_pOuterUnknown->QueryInterface(riid, ppvObject);
  }

 protected:
  LONG m_dwRef = 0;
  IUnknown* m_pOuterUnknown = nullptr;  // not counted: the outer object owns us
};

}  // namespace tallix
