// The interface map of a COM class: a table of interface ids and the offsets
// of the matching bases within the object, ended by an entry with no id.
// QueryInterface walks the table; the first entry is the object's identity
// and also answers IUnknown.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <cstddef>

namespace tallix {

struct InterfaceMapEntry {
  const IID* piid;
  std::ptrdiff_t nOffset;
};

// The offset of base Base within Derived, measured on a fake address (a null
// pointer would convert to null and hide the offset).
template <typename Base, typename Derived>
std::ptrdiff_t OffsetOfClass() noexcept {
  constexpr std::ptrdiff_t kProbe = 0x1000;
  Derived* pDerived = reinterpret_cast<Derived*>(kProbe);
  return reinterpret_cast<char*>(static_cast<Base*>(pDerived)) - reinterpret_cast<char*>(kProbe);
}

// Looks riid up in the table and hands out the interface with one reference
// added through it, so that an aggregated object adds it to its outer object.
HRESULT InternalQueryInterface(void* pThis, const InterfaceMapEntry* pEntries, REFIID riid,
                               void** ppvObject) noexcept;

}  // namespace tallix
