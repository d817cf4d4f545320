// The class factory of a COM class. The module caches one reference to it;
// while anyone else holds a reference, the module lock count is one higher.
// Its own count is atomic: DllGetClassObject may run on any thread.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace tallix {

using CreateInstanceFn = HRESULT(STDMETHODCALLTYPE*)(IUnknown* pOuter, REFIID riid,
                                                     void** ppvObject);

class CComClassFactory final : public IClassFactory {
 public:
  // A new factory holding one reference: the module's cached one.
  static HRESULT CreateCached(CreateInstanceFn pfnCreateInstance,
                              IClassFactory** ppFactory) noexcept;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override;
  ULONG STDMETHODCALLTYPE Release() noexcept override;

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pOuter, REFIID riid,
                                           void** ppvObject) noexcept override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) noexcept override;

 private:
  explicit CComClassFactory(CreateInstanceFn pfnCreateInstance) noexcept
      : m_pfnCreateInstance(pfnCreateInstance) {}
  virtual ~CComClassFactory() = default;

  LONG volatile m_dwRef = 0;
  CreateInstanceFn m_pfnCreateInstance;
};

}  // namespace tallix
