// The library's query interfaces, IWMPMediaCollection2 and IWMPQuery, which
// the platform headers (wmp.h) lack: what the import of the player's own
// play counts uses to list only the items that were played.
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <wmp.h>

// Conditions on attribute values: addCondition("UserPlayCount",
// "GreaterThan", "0"); beginNextGroup starts an alternative group.
struct IWMPQuery : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE addCondition(BSTR bstrAttribute, BSTR bstrOperator, BSTR bstrValue) = 0;
  virtual HRESULT STDMETHODCALLTYPE beginNextGroup() = 0;
};
__CRT_UUID_DECL(IWMPQuery, 0xa00918f3, 0xa6b0, 0x4bfb, 0x91, 0x89, 0xfd, 0x83, 0x4c, 0x7b, 0xc5, 0xa5)

// Slots after IWMPMediaCollection's, in the player's order.
struct IWMPMediaCollection2 : public IWMPMediaCollection {
  virtual HRESULT STDMETHODCALLTYPE createQuery(IWMPQuery** ppQuery) = 0;
  virtual HRESULT STDMETHODCALLTYPE getPlaylistByQuery(IWMPQuery* pQuery, BSTR bstrMediaType,
                                                       BSTR bstrSortAttribute, VARIANT_BOOL fSortAscending,
                                                       IWMPPlaylist** ppPlaylist) = 0;
  virtual HRESULT STDMETHODCALLTYPE getStringCollectionByQuery(BSTR bstrAttribute, IWMPQuery* pQuery,
                                                               BSTR bstrMediaType, BSTR bstrSortAttribute,
                                                               VARIANT_BOOL fSortAscending,
                                                               IWMPStringCollection** ppStringCollection) = 0;
  virtual HRESULT STDMETHODCALLTYPE getByAttributeAndMediaType(BSTR bstrAttribute, BSTR bstrValue,
                                                               BSTR bstrMediaType, IWMPPlaylist** ppMediaItems) = 0;
};
__CRT_UUID_DECL(IWMPMediaCollection2, 0x8ba957f5, 0xfd8c, 0x4791, 0xb8, 0x2d, 0xf8, 0x40, 0x40, 0x1e, 0xe4, 0x74)
