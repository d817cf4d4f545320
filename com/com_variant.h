// CComVariant: owns one VARIANT and clears it when it goes, whatever it holds.
#pragma once

#include <windows.h>
#include <ole2.h>

namespace tallix {

class CComVariant : public VARIANT {
 public:
  CComVariant() noexcept { ::VariantInit(this); }
  CComVariant(const CComVariant&) = delete;
  CComVariant& operator=(const CComVariant&) = delete;
  ~CComVariant() { Clear(); }

  HRESULT Clear() noexcept { return ::VariantClear(this); }

  // For out-parameters: clears what is held, then gives the variant.
  VARIANT* operator&() noexcept {
    Clear();
    return this;
  }
};

}  // namespace tallix
