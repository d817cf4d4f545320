#include "player_standin/fake_media_collection.h"

#include "com/contain_failures.h"
#include "player_standin/fake_call_scope.h"

namespace tallix {
namespace {

std::wstring NameOf(BSTR name) { return name ? std::wstring(name, ::SysStringLen(name)) : L"(null)"; }

bool Answers(REFIID riid, REFIID own) {
  return ::IsEqualIID(riid, IID_IUnknown) || ::IsEqualIID(riid, IID_IDispatch) || ::IsEqualIID(riid, own);
}

// The number a query condition compares with, or false for any other text.
bool ParseNumber(const std::wstring& text, LONG& value) {
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + (c - L'0');
  }
  return true;
}

}  // namespace

CComPtr<CFakePlaylist> CFakePlaylist::Create(std::vector<FakeLibraryItem> items) {
  return CComPtr<CFakePlaylist>(new CFakePlaylist(std::move(items)));
}

HRESULT CFakePlaylist::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!Answers(riid, __uuidof(IWMPPlaylist))) return E_NOINTERFACE;
  *ppv = static_cast<IWMPPlaylist*>(this);
  AddRef();
  return S_OK;
}

HRESULT CFakePlaylist::get_count(LONG* plCount) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    RecordCall(L"get_count");
    if (!plCount) return E_POINTER;
    *plCount = 0;
    if (FAILED(m_hrCount)) return m_hrCount;
    *plCount = static_cast<LONG>(m_items.size());
    return S_OK;
  });
}

HRESULT CFakePlaylist::get_Item(LONG lIndex, IWMPMedia** ppIWMPMedia) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    if (m_bRecordItemCalls) RecordCall(L"get_Item(" + std::to_wstring(lIndex) + L")");
    if (!ppIWMPMedia) return E_POINTER;
    *ppIWMPMedia = nullptr;
    if (lIndex < 0 || static_cast<size_t>(lIndex) >= m_items.size()) return E_INVALIDARG;
    const FakeLibraryItem& item = m_items[static_cast<size_t>(lIndex)];
    if (item.onItem) item.onItem();
    if (FAILED(item.hrItem)) return item.hrItem;
    *ppIWMPMedia = item.spMedia.Get();
    if (*ppIWMPMedia) (*ppIWMPMedia)->AddRef();
    return item.hrItem;
  });
}

HRESULT CFakeQuery::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!Answers(riid, __uuidof(IWMPQuery))) return E_NOINTERFACE;
  *ppv = static_cast<IWMPQuery*>(this);
  AddRef();
  return S_OK;
}

HRESULT CFakeQuery::addCondition(BSTR bstrAttribute, BSTR bstrOperator, BSTR bstrValue) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    RecordCall(L"addCondition(" + NameOf(bstrAttribute) + L"," + NameOf(bstrOperator) + L"," + NameOf(bstrValue) +
               L")");
    if (FAILED(m_hrAddCondition)) return m_hrAddCondition;
    m_conditions.push_back({NameOf(bstrAttribute), NameOf(bstrOperator), NameOf(bstrValue)});
    return S_OK;
  });
}

HRESULT CFakeQuery::beginNextGroup() {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    RecordCall(L"beginNextGroup");
    return E_NOTIMPL;
  });
}

HRESULT CFakeMediaCollection::QueryInterface(REFIID riid, void** ppv) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (::IsEqualIID(riid, __uuidof(IWMPMediaCollection2))) {
      RecordCall(L"QueryInterface(IWMPMediaCollection2)");
      if (!m_bQueriesAvailable) return E_NOINTERFACE;
    } else if (!Answers(riid, __uuidof(IWMPMediaCollection))) {
      return E_NOINTERFACE;
    }
    *ppv = static_cast<IWMPMediaCollection2*>(this);
    AddRef();
    return S_OK;
  });
}

HRESULT CFakeMediaCollection::HandOut(std::vector<FakeLibraryItem> items, IWMPPlaylist** ppPlaylist) {
  CComPtr<CFakePlaylist> spPlaylist = CFakePlaylist::Create(std::move(items));
  spPlaylist->SetCountResult(m_hrPlaylistCount);
  spPlaylist->SetRecordItemCalls(m_bRecordItemCalls);
  m_spLastPlaylist = spPlaylist;
  *ppPlaylist = spPlaylist.Detach();
  return S_OK;
}

HRESULT CFakeMediaCollection::getByAttribute(BSTR bstrAttribute, BSTR bstrValue, IWMPPlaylist** ppMediaItems) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    RecordCall(L"getByAttribute(" + NameOf(bstrAttribute) + L"," + NameOf(bstrValue) + L")");
    if (!ppMediaItems) return E_POINTER;
    *ppMediaItems = nullptr;
    if (FAILED(m_hrGetByAttribute)) return m_hrGetByAttribute;
    if (NameOf(bstrAttribute) != L"MediaType") return E_INVALIDARG;
    std::vector<FakeLibraryItem> items;
    for (const FakeLibraryItem& item : m_items) {
      if (item.mediaType == NameOf(bstrValue)) items.push_back(item);
    }
    return HandOut(std::move(items), ppMediaItems);
  });
}

HRESULT CFakeMediaCollection::createQuery(IWMPQuery** ppQuery) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    RecordCall(L"createQuery");
    if (!ppQuery) return E_POINTER;
    *ppQuery = nullptr;
    if (FAILED(m_hrCreateQuery)) return m_hrCreateQuery;
    m_spLastQuery = CFakeQuery::Create();
    *ppQuery = m_spLastQuery.Get();
    (*ppQuery)->AddRef();
    return S_OK;
  });
}

HRESULT CFakeMediaCollection::getPlaylistByQuery(IWMPQuery* pQuery, BSTR bstrMediaType, BSTR, VARIANT_BOOL,
                                                 IWMPPlaylist** ppPlaylist) {
  CFakeCallScope scope;
  return ContainFailures([&]() -> HRESULT {
    RecordCall(L"getPlaylistByQuery(" + NameOf(bstrMediaType) + L")");
    if (!ppPlaylist) return E_POINTER;
    *ppPlaylist = nullptr;
    if (FAILED(m_hrQueryPlaylist)) return m_hrQueryPlaylist;
    // Only queries of this collection are understood.
    if (!pQuery || pQuery != static_cast<IWMPQuery*>(m_spLastQuery.Get())) return E_INVALIDARG;
    LONG nAbove = -1;
    for (const CFakeQuery::Condition& condition : m_spLastQuery->Conditions()) {
      if (condition.attribute != L"UserPlayCount" || condition.op != L"GreaterThan" ||
          !ParseNumber(condition.value, nAbove)) {
        return E_INVALIDARG;
      }
    }
    std::vector<FakeLibraryItem> items;
    for (const FakeLibraryItem& item : m_items) {
      if (item.mediaType == NameOf(bstrMediaType) && item.nPlayCount > nAbove) items.push_back(item);
    }
    return HandOut(std::move(items), ppPlaylist);
  });
}

}  // namespace tallix
