// CComCoClass<T, pclsid>: binds a class to its class id and supplies the
// creation function its class factory uses, alone or aggregated.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "com/agg_object.h"
#include "com/com_object.h"

namespace tallix {

template <typename T, const CLSID* pclsid>
class CComCoClass {
 public:
  static const CLSID& GetObjectCLSID() noexcept { return *pclsid; }

  // The factory has already checked the out pointer and that an aggregate
  // asks for IUnknown.
  static HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pOuter, REFIID riid,
                                                  void** ppvObject) noexcept {
    if (pOuter) return CComAggObject<T>::CreateInstance(pOuter, riid, ppvObject);
    return CComObject<T>::CreateInstance(riid, ppvObject);
  }
};

}  // namespace tallix
