#include "com/interface_map.h"

namespace tallix {

HRESULT InternalQueryInterface(void* pThis, const InterfaceMapEntry* pEntries, REFIID riid,
                               void** ppvObject) noexcept {
  if (!ppvObject) return E_POINTER;
  *ppvObject = nullptr;
  if (!pThis || !pEntries || !pEntries->piid) return E_NOINTERFACE;

  const InterfaceMapEntry* pFound = nullptr;
  if (::IsEqualIID(riid, IID_IUnknown)) {
    pFound = pEntries;
  } else {
    for (const InterfaceMapEntry* p = pEntries; p->piid; ++p) {
      if (::IsEqualIID(riid, *p->piid)) {
        pFound = p;
        break;
      }
    }
  }
  if (!pFound) return E_NOINTERFACE;

  auto* pUnknown = reinterpret_cast<IUnknown*>(static_cast<char*>(pThis) + pFound->nOffset);
  pUnknown->AddRef();
  *ppvObject = pUnknown;
  return S_OK;
}

}  // namespace tallix
