// CFakeMedia: a media item of the fake player, driven by a table of attribute
// values. It records the calls made on it and counts its references, so that
// a test can state the calls it expects and see every reference given back.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <wmp.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/com_ptr.h"
#include "player_standin/fake_dispatch.h"
#include "player_standin/fake_unknown.h"

namespace tallix {

// What the item hands out for one value of an attribute.
struct FakeValue {
  enum class Kind {
    Text,      // a string, possibly with white space or NULs inside
    NullText,  // success with a null string
    Number,    // a variant that is not text (VT_I4); text calls give no string
    Object,    // a VT_UNKNOWN variant holding the item itself: left uncleared, it leaks a reference
    Failure,   // the call fails with hr
  };
  Kind kind = Kind::Text;
  std::wstring text;
  HRESULT hr = S_OK;

  static FakeValue Text(std::wstring_view text) { return {Kind::Text, std::wstring(text), S_OK}; }
  static FakeValue NullText() { return {Kind::NullText, {}, S_OK}; }
  static FakeValue Number() { return {Kind::Number, {}, S_OK}; }
  static FakeValue Object() { return {Kind::Object, {}, S_OK}; }
  static FakeValue Failure(HRESULT hr = E_FAIL) { return {Kind::Failure, {}, hr}; }
};

// One attribute of the table. Attributes missing from the table behave like
// the player's unset ones: an empty string and no values.
struct FakeAttribute {
  FakeValue single = FakeValue::Text(L"");  // what getItemInfo gives
  std::vector<FakeValue> values;           // what getItemInfoByType gives, by index
  HRESULT hrCount = S_OK;                  // the result of getAttributeCountByType
  std::optional<LONG> nCount;              // a reported count other than values.size()
};

// The player's primary media classes.
inline constexpr wchar_t kMediaClassMusic[] = L"{D1607DBC-E323-4BE2-86A1-48A42A28441E}";
inline constexpr wchar_t kMediaClassAudio[] = L"{01CD0F29-DA4E-4157-897B-6275D50C4F11}";
inline constexpr wchar_t kMediaClassVideo[] = L"{DB9830BD-3AB3-4FAB-8A37-1A995F7FF74B}";
inline constexpr wchar_t kMediaClassAttribute[] = L"WM/MediaClassPrimaryID";

// Calls(): e.g. "getItemInfo(Title)", "getAttributeCountByType(WM/Genre)",
// "getItemInfoByType(WM/Genre,1)".
class CFakeMedia : public CFakeUnknown<CFakeDispatch<IWMPMedia3>> {
 public:
  // A new item with one reference, held by the result, and an empty table.
  static CComPtr<CFakeMedia> Create();
  // A new item of the music class.
  static CComPtr<CFakeMedia> CreateMusic();

  // Sets an attribute to one value: getItemInfo gives it, and it is the one
  // value getItemInfoByType reports.
  CFakeMedia& Set(std::wstring_view name, std::wstring_view text);
  // Sets an attribute to several values; getItemInfo gives the first.
  CFakeMedia& SetValues(std::wstring_view name, const std::vector<std::wstring>& texts);
  // The table entry itself, for failing calls and odd values.
  FakeAttribute& Attribute(std::wstring_view name);
  // Whether QueryInterface answers IWMPMedia3 (and IWMPMedia2).
  void SetMedia3Available(bool bAvailable) { m_bMedia3Available = bAvailable; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;

  // IWMPMedia: only getItemInfo is used.
  HRESULT STDMETHODCALLTYPE get_isIdentical(IWMPMedia*, VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_sourceURL(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_name(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_name(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_imageSourceWidth(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_imageSourceHeight(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_markerCount(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE getMarkerTime(LONG, double*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE getMarkerName(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_duration(double*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_durationString(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_attributeCount(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE getAttributeName(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE getItemInfo(BSTR bstrItemName, BSTR* pbstrVal) override;
  HRESULT STDMETHODCALLTYPE setItemInfo(BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE getItemInfoByAtom(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE isMemberOf(IWMPPlaylist*, VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE isReadOnlyItem(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }

  // IWMPMedia2
  HRESULT STDMETHODCALLTYPE get_error(IWMPErrorItem**) override { return E_NOTIMPL; }

  // IWMPMedia3
  HRESULT STDMETHODCALLTYPE getAttributeCountByType(BSTR type, BSTR language, LONG* out) override;
  HRESULT STDMETHODCALLTYPE getItemInfoByType(BSTR type, BSTR language, LONG index, VARIANT* out) override;

 protected:
  CFakeMedia() = default;
  ~CFakeMedia() override = default;

 private:
  const FakeAttribute* Find(BSTR name) const;

  bool m_bMedia3Available = true;
  std::map<std::wstring, FakeAttribute, std::less<>> m_attributes;
};

}  // namespace tallix
