#include "player_standin/fake_media.h"

#include "com/contain_failures.h"
#include "player_standin/fake_call_scope.h"

namespace tallix {
namespace {

std::wstring NameOf(BSTR name) { return name ? std::wstring(name, ::SysStringLen(name)) : L"(null)"; }

// A string for the caller to free; text may hold NULs.
BSTR AllocText(const std::wstring& text) {
  return ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

}  // namespace

CComPtr<CFakeMedia> CFakeMedia::Create() { return CComPtr<CFakeMedia>(new CFakeMedia()); }

CComPtr<CFakeMedia> CFakeMedia::CreateMusic() {
  CComPtr<CFakeMedia> spMedia = Create();
  spMedia->Set(kMediaClassAttribute, kMediaClassMusic);
  return spMedia;
}

CFakeMedia& CFakeMedia::Set(std::wstring_view name, std::wstring_view text) {
  FakeAttribute& attribute = Attribute(name);
  attribute = FakeAttribute{};
  attribute.single = FakeValue::Text(text);
  attribute.values = {FakeValue::Text(text)};
  return *this;
}

CFakeMedia& CFakeMedia::SetValues(std::wstring_view name, const std::vector<std::wstring>& texts) {
  FakeAttribute& attribute = Attribute(name);
  attribute = FakeAttribute{};
  for (const std::wstring& text : texts) attribute.values.push_back(FakeValue::Text(text));
  if (!texts.empty()) attribute.single = FakeValue::Text(texts.front());
  return *this;
}

FakeAttribute& CFakeMedia::Attribute(std::wstring_view name) {
  auto it = m_attributes.find(name);
  if (it == m_attributes.end()) it = m_attributes.emplace(std::wstring(name), FakeAttribute{}).first;
  return it->second;
}

const FakeAttribute* CFakeMedia::Find(BSTR name) const {
  if (!name) return nullptr;
  auto it = m_attributes.find(std::wstring_view(name, ::SysStringLen(name)));
  return it == m_attributes.end() ? nullptr : &it->second;
}

HRESULT CFakeMedia::QueryInterface(REFIID riid, void** ppv) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (::IsEqualIID(riid, __uuidof(IWMPMedia3))) {
      RecordCall(L"QueryInterface(IWMPMedia3)");
      if (!m_bMedia3Available) return E_NOINTERFACE;
    } else if (::IsEqualIID(riid, __uuidof(IWMPMedia2))) {
      if (!m_bMedia3Available) return E_NOINTERFACE;
    } else if (!::IsEqualIID(riid, IID_IUnknown) && !::IsEqualIID(riid, IID_IDispatch) &&
               !::IsEqualIID(riid, __uuidof(IWMPMedia))) {
      return E_NOINTERFACE;
    }
    *ppv = static_cast<IWMPMedia3*>(this);
    AddRef();
    return S_OK;
  });
}

HRESULT CFakeMedia::getItemInfo(BSTR bstrItemName, BSTR* pbstrVal) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    RecordCall(L"getItemInfo(" + NameOf(bstrItemName) + L")");
    if (!pbstrVal) return E_POINTER;
    *pbstrVal = nullptr;
    const FakeAttribute* pAttribute = Find(bstrItemName);
    const FakeValue value = pAttribute ? pAttribute->single : FakeValue::Text(L"");
    switch (value.kind) {
      case FakeValue::Kind::Text:
        *pbstrVal = AllocText(value.text);
        return *pbstrVal ? S_OK : E_OUTOFMEMORY;
      case FakeValue::Kind::Failure:
        return value.hr;
      default:  // a string attribute read as text gives nothing for a non-text value
        return S_OK;
    }
  });
}

HRESULT CFakeMedia::getAttributeCountByType(BSTR type, BSTR language, LONG* out) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    RecordCall(L"getAttributeCountByType(" + NameOf(type) + (language ? L"," + NameOf(language) : L"") + L")");
    if (!out) return E_POINTER;
    *out = 0;
    const FakeAttribute* pAttribute = Find(type);
    if (!pAttribute) return S_OK;
    if (FAILED(pAttribute->hrCount)) return pAttribute->hrCount;
    *out = pAttribute->nCount.value_or(static_cast<LONG>(pAttribute->values.size()));
    return pAttribute->hrCount;
  });
}

HRESULT CFakeMedia::getItemInfoByType(BSTR type, BSTR language, LONG index, VARIANT* out) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    RecordCall(L"getItemInfoByType(" + NameOf(type) + (language ? L"," + NameOf(language) : L"") + L"," +
                      std::to_wstring(index) + L")");
    if (!out) return E_POINTER;
    ::VariantInit(out);
    const FakeAttribute* pAttribute = Find(type);
    if (!pAttribute || index < 0 || static_cast<size_t>(index) >= pAttribute->values.size()) return E_INVALIDARG;
    const FakeValue& value = pAttribute->values[static_cast<size_t>(index)];
    switch (value.kind) {
      case FakeValue::Kind::Text:
        out->vt = VT_BSTR;
        out->bstrVal = AllocText(value.text);
        return out->bstrVal ? S_OK : E_OUTOFMEMORY;
      case FakeValue::Kind::NullText:
        out->vt = VT_BSTR;
        out->bstrVal = nullptr;
        return S_OK;
      case FakeValue::Kind::Number:
        out->vt = VT_I4;
        out->lVal = 42;
        return S_OK;
      case FakeValue::Kind::Object:
        out->vt = VT_UNKNOWN;
        out->punkVal = static_cast<IWMPMedia3*>(this);
        AddRef();
        return S_OK;
      case FakeValue::Kind::Failure:
        return value.hr;
    }
    return E_UNEXPECTED;
  });
}

}  // namespace tallix
