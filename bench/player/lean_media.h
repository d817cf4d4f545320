// The player stand-in's media item without its call log, for benchmarks: it
// answers one text per attribute from a table it is pointed at, as cheaply
// as an item can, so that what the code under measure does stands out.
#pragma once

#include <windows.h>

#include <cwchar>
#include <string>

#include "com/com_ptr.h"
#include "player_standin/fake_media.h"

namespace tallix::bench {

class CLeanMedia : public CFakeMedia {
 public:
  // `ppszNames`: the attributes it answers, `nNames` of them; not copied.
  static CComPtr<CLeanMedia> Create(const wchar_t* const* ppszNames, int nNames) {
    return CComPtr<CLeanMedia>(new CLeanMedia(ppszNames, nNames));
  }
  // One text per name, in the names' order; not copied. Null: no values.
  void SetTexts(const std::wstring* pTexts) { m_pTexts = pTexts; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!::IsEqualIID(riid, IID_IUnknown) && !::IsEqualIID(riid, IID_IDispatch) &&
        !::IsEqualIID(riid, __uuidof(IWMPMedia)) && !::IsEqualIID(riid, __uuidof(IWMPMedia2)) &&
        !::IsEqualIID(riid, __uuidof(IWMPMedia3))) {
      return E_NOINTERFACE;
    }
    *ppv = static_cast<IWMPMedia3*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE getItemInfo(BSTR bstrItemName, BSTR* pbstrVal) override {
    if (!pbstrVal) return E_POINTER;
    const std::wstring* pText = ValueOf(bstrItemName);
    *pbstrVal = pText ? ::SysAllocStringLen(pText->data(), static_cast<UINT>(pText->size())) : ::SysAllocString(L"");
    return *pbstrVal ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE getAttributeCountByType(BSTR type, BSTR, LONG* out) override {
    if (!out) return E_POINTER;
    *out = ValueOf(type) ? 1 : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE getItemInfoByType(BSTR type, BSTR, LONG index, VARIANT* out) override {
    if (!out) return E_POINTER;
    ::VariantInit(out);
    const std::wstring* pText = ValueOf(type);
    if (!pText || index != 0) return E_INVALIDARG;
    out->vt = VT_BSTR;
    out->bstrVal = ::SysAllocStringLen(pText->data(), static_cast<UINT>(pText->size()));
    return out->bstrVal ? S_OK : E_OUTOFMEMORY;
  }

 protected:
  CLeanMedia(const wchar_t* const* ppszNames, int nNames) : m_ppszNames(ppszNames), m_nNames(nNames) {}
  ~CLeanMedia() override = default;

 private:
  const std::wstring* ValueOf(BSTR name) const {
    if (!name || !m_pTexts) return nullptr;
    for (int k = 0; k < m_nNames; ++k) {
      if (std::wcscmp(name, m_ppszNames[k]) == 0) return &m_pTexts[k];
    }
    return nullptr;
  }

  const wchar_t* const* m_ppszNames;
  int m_nNames;
  const std::wstring* m_pTexts = nullptr;
};

}  // namespace tallix::bench
