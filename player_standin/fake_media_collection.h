// The fake player's library: a media collection whose items are fake media
// items, the playlists it hands out and the queries that narrow them. Each
// library item carries, beside the item itself, what the library knows of
// it without asking the item: its media type and its play count. Calls are
// recorded as on every fake, so that a test can state them.
#pragma once

#include <windows.h>
#include <wmp.h>

#include <functional>
#include <string>
#include <vector>

#include "com/com_ptr.h"
#include "player/wmp_media_collection2.h"
#include "player_standin/fake_dispatch.h"
#include "player_standin/fake_unknown.h"

namespace tallix {

struct FakeLibraryItem {
  CComPtr<IWMPMedia> spMedia;  // null: get_Item gives no item
  std::wstring mediaType = L"audio";
  LONG nPlayCount = 0;         // what a query on "UserPlayCount" compares
  HRESULT hrItem = S_OK;       // what get_Item gives for it
  // Run when get_Item is asked for it: a test's event at that point of a
  // reading (another program saving the database file meanwhile).
  std::function<void()> onItem;
};

// Calls(): "get_count", "get_Item(3)".
class CFakePlaylist : public CFakeUnknown<CFakeDispatch<IWMPPlaylist>> {
 public:
  static CComPtr<CFakePlaylist> Create(std::vector<FakeLibraryItem> items);
  void SetCountResult(HRESULT hr) { m_hrCount = hr; }
  // Large lists for benchmarks: get_Item records nothing.
  void SetRecordItemCalls(bool bRecord) { m_bRecordItemCalls = bRecord; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;

  HRESULT STDMETHODCALLTYPE get_count(LONG* plCount) override;
  HRESULT STDMETHODCALLTYPE get_name(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_name(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_attributeCount(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_attributeName(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Item(LONG lIndex, IWMPMedia** ppIWMPMedia) override;
  HRESULT STDMETHODCALLTYPE getItemInfo(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE setItemInfo(BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_isIdentical(IWMPPlaylist*, VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE clear() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE insertItem(LONG, IWMPMedia*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE appendItem(IWMPMedia*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE removeItem(IWMPMedia*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE moveItem(LONG, LONG) override { return E_NOTIMPL; }

 protected:
  explicit CFakePlaylist(std::vector<FakeLibraryItem> items) : m_items(std::move(items)) {}
  ~CFakePlaylist() override = default;

 private:
  std::vector<FakeLibraryItem> m_items;
  HRESULT m_hrCount = S_OK;
  bool m_bRecordItemCalls = true;
};

// Calls(): "addCondition(UserPlayCount,GreaterThan,0)", "beginNextGroup".
class CFakeQuery : public CFakeUnknown<CFakeDispatch<IWMPQuery>> {
 public:
  static CComPtr<CFakeQuery> Create() { return CComPtr<CFakeQuery>(new CFakeQuery()); }
  void SetAddConditionResult(HRESULT hr) { m_hrAddCondition = hr; }

  struct Condition {
    std::wstring attribute, op, value;
  };
  const std::vector<Condition>& Conditions() const { return m_conditions; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  HRESULT STDMETHODCALLTYPE addCondition(BSTR bstrAttribute, BSTR bstrOperator, BSTR bstrValue) override;
  HRESULT STDMETHODCALLTYPE beginNextGroup() override;

 protected:
  CFakeQuery() = default;
  ~CFakeQuery() override = default;

 private:
  HRESULT m_hrAddCondition = S_OK;
  std::vector<Condition> m_conditions;
};

// Calls(): "QueryInterface(IWMPMediaCollection2)", "getByAttribute(MediaType,audio)",
// "createQuery", "getPlaylistByQuery(audio)".
//
// getByAttribute lists the items whose media type is the value asked for
// (only "MediaType" is known). A query lists the items of the media type
// whose play count is above a number: the one condition it understands is
// ("UserPlayCount", "GreaterThan", number); any other makes
// getPlaylistByQuery fail with E_INVALIDARG.
class CFakeMediaCollection : public CFakeUnknown<CFakeDispatch<IWMPMediaCollection2>> {
 public:
  static CComPtr<CFakeMediaCollection> Create() {
    return CComPtr<CFakeMediaCollection>(new CFakeMediaCollection());
  }

  void AddItem(FakeLibraryItem item) { m_items.push_back(std::move(item)); }
  // Without queries, QueryInterface for IWMPMediaCollection2 fails.
  void SetQueriesAvailable(bool bAvailable) { m_bQueriesAvailable = bAvailable; }
  void SetGetByAttributeResult(HRESULT hr) { m_hrGetByAttribute = hr; }
  void SetCreateQueryResult(HRESULT hr) { m_hrCreateQuery = hr; }
  void SetQueryPlaylistResult(HRESULT hr) { m_hrQueryPlaylist = hr; }
  // The result of get_count on the playlists handed out from now on.
  void SetPlaylistCountResult(HRESULT hr) { m_hrPlaylistCount = hr; }
  void SetRecordItemCalls(bool bRecord) { m_bRecordItemCalls = bRecord; }
  // The last playlist and query handed out (null before any).
  CFakePlaylist* LastPlaylist() const { return m_spLastPlaylist.Get(); }
  CFakeQuery* LastQuery() const { return m_spLastQuery.Get(); }
  // Lets go of them, and so of the playlist's references to its items.
  void ForgetHandedOut() {
    m_spLastPlaylist.Release();
    m_spLastQuery.Release();
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;

  // IWMPMediaCollection
  HRESULT STDMETHODCALLTYPE add(BSTR, IWMPMedia**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE getAll(IWMPPlaylist**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE getByName(BSTR, IWMPPlaylist**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE getByGenre(BSTR, IWMPPlaylist**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE getByAuthor(BSTR, IWMPPlaylist**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE getByAlbum(BSTR, IWMPPlaylist**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE getByAttribute(BSTR bstrAttribute, BSTR bstrValue, IWMPPlaylist** ppMediaItems) override;
  HRESULT STDMETHODCALLTYPE remove(IWMPMedia*, VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE getAttributeStringCollection(BSTR, BSTR, IWMPStringCollection**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE getMediaAtom(BSTR, LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE setDeleted(IWMPMedia*, VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE isDeleted(IWMPMedia*, VARIANT_BOOL*) override { return E_NOTIMPL; }

  // IWMPMediaCollection2
  HRESULT STDMETHODCALLTYPE createQuery(IWMPQuery** ppQuery) override;
  HRESULT STDMETHODCALLTYPE getPlaylistByQuery(IWMPQuery* pQuery, BSTR bstrMediaType, BSTR bstrSortAttribute,
                                               VARIANT_BOOL fSortAscending, IWMPPlaylist** ppPlaylist) override;
  HRESULT STDMETHODCALLTYPE getStringCollectionByQuery(BSTR, IWMPQuery*, BSTR, BSTR, VARIANT_BOOL,
                                                       IWMPStringCollection**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE getByAttributeAndMediaType(BSTR, BSTR, BSTR, IWMPPlaylist**) override {
    return E_NOTIMPL;
  }

 protected:
  CFakeMediaCollection() = default;
  ~CFakeMediaCollection() override = default;

 private:
  HRESULT HandOut(std::vector<FakeLibraryItem> items, IWMPPlaylist** ppPlaylist);

  std::vector<FakeLibraryItem> m_items;
  bool m_bQueriesAvailable = true;
  HRESULT m_hrGetByAttribute = S_OK;
  HRESULT m_hrCreateQuery = S_OK;
  HRESULT m_hrQueryPlaylist = S_OK;
  HRESULT m_hrPlaylistCount = S_OK;
  bool m_bRecordItemCalls = true;
  CComPtr<CFakePlaylist> m_spLastPlaylist;
  CComPtr<CFakeQuery> m_spLastQuery;
};

}  // namespace tallix
