#include "player/media_values.h"

#include <algorithm>
#include <string_view>

#include "com/com_bstr.h"
#include "com/com_variant.h"
#include "player/attribute_text.h"
#include "text/wide_text.h"

namespace tallix {
namespace {

constexpr int kTitleIndex = 0;
constexpr int kAlbumArtistIndex = 2;
// Categories before this one have one value; the others all their values.
constexpr int kFirstMultipleValueIndex = 2;

constexpr wchar_t kMediaClassAttribute[] = L"WM/MediaClassPrimaryID";
constexpr std::wstring_view kMusicClass = L"{D1607DBC-E323-4BE2-86A1-48A42A28441E}";
constexpr std::wstring_view kOtherAudioClass = L"{01CD0F29-DA4E-4157-897B-6275D50C4F11}";

constexpr char16_t kUnknownValue[] = u"<Unknown>";

// A blank value counts as "<Unknown>" when the user asked for it; false then.
bool MarkBlank(bool bMarkBlank, CSharedString& strValue) {
  if (!bMarkBlank || !strValue.IsEmpty()) return true;
  strValue = CSharedString(kUnknownValue);
  return false;
}

// " (<album artist>)" after the title, when both were read as they are; the
// whole text is written in place into its one buffer.
void AppendTitleSuffix(CategoryValues& values) {
  std::vector<CSharedString>& titles = values[kTitleIndex];
  const std::vector<CSharedString>& albumArtists = values[kAlbumArtistIndex];
  if (titles.empty() || albumArtists.empty() || albumArtists.front().IsEmpty()) return;
  const std::u16string_view title = titles.front().View();
  const std::u16string_view albumArtist = albumArtists.front().View();
  titles.front() = CSharedString::Build(title.size() + albumArtist.size() + 3, [&](char16_t* pUnits) {
    pUnits = std::copy(title.begin(), title.end(), pUnits);
    *pUnits++ = u' ';
    *pUnits++ = u'(';
    pUnits = std::copy(albumArtist.begin(), albumArtist.end(), pUnits);
    *pUnits = u')';
  });
}

}  // namespace

AttributeNames MakeAttributeNames() {
  AttributeNames names;
  for (int i = 0; i < kCategoryCount; ++i) names[i] = CSharedString(std::u16string_view(kCategories[i].pszAttribute));
  return names;
}

CItemReadNames::CItemReadNames(const AttributeNames& names) : m_bstrMediaClass(kMediaClassAttribute) {
  for (int i = 0; i < kCategoryCount; ++i) {
    const CSharedString& strName = names[static_cast<size_t>(i)];
    m_bstrAttributes[static_cast<size_t>(i)] = CComBSTR(std::wstring_view(AsWide(strName), strName.GetLength()));
  }
}

MediaCheck CheckCountedMedia(const CComPtr<IWMPMedia>& spMedia, const CItemReadNames& names,
                             CComPtr<IWMPMedia3>& spMedia3) {
  spMedia3.Release();
  if (FAILED(spMedia.QueryInterface(&spMedia3)) || !spMedia3) return MediaCheck::kNoMedia3;
  if (!IsAudioMedia(spMedia, names.MediaClass())) {
    spMedia3.Release();
    return MediaCheck::kNotAudio;
  }
  return MediaCheck::kCounts;
}

void ReadPlayValues(const CComPtr<IWMPMedia>& spMedia, const CComPtr<IWMPMedia3>& spMedia3,
                    const CItemReadNames& names, bool bMarkBlank, CategoryValues& values) {
  bool bTitleRead = false;
  bool bAlbumArtistRead = false;
  for (int i = 0; i < kCategoryCount; ++i) {
    const bool bRead = i < kFirstMultipleValueIndex
                           ? ReadSingleValue(spMedia, names.Attribute(i), bMarkBlank, values[i])
                           : ReadMultipleValues(spMedia3, names.Attribute(i), bMarkBlank, values[i]);
    if (i == kTitleIndex) bTitleRead = bRead;
    if (i == kAlbumArtistIndex) bAlbumArtistRead = bRead;
  }
  if (bTitleRead && bAlbumArtistRead) AppendTitleSuffix(values);
}

bool IsAudioMedia(CComPtr<IWMPMedia> spMedia, BSTR bstrMediaClassName) {
  CComBSTR bstrClass;
  std::wstring_view mediaClass;
  if (SUCCEEDED(spMedia->getItemInfo(bstrMediaClassName, &bstrClass))) mediaClass = NormalisedAttributeView(bstrClass);
  return mediaClass == kMusicClass || mediaClass == kOtherAudioClass;
}

bool ReadSingleValue(CComPtr<IWMPMedia> spMedia, BSTR bstrAttributeName, bool bMarkBlank,
                     std::vector<CSharedString>& values) {
  CComBSTR bstrValue;
  CSharedString strValue;
  if (SUCCEEDED(spMedia->getItemInfo(bstrAttributeName, &bstrValue))) strValue = NormaliseAttributeText(bstrValue);
  const bool bResult = MarkBlank(bMarkBlank, strValue);
  values.push_back(std::move(strValue));
  return bResult;
}

bool ReadMultipleValues(CComPtr<IWMPMedia3> spMedia3, BSTR bstrAttributeName, bool bMarkBlank,
                        std::vector<CSharedString>& values) {
  LONG nCount = 0;
  if (FAILED(spMedia3->getAttributeCountByType(bstrAttributeName, nullptr, &nCount))) return false;
  bool bResult = true;
  for (LONG k = 0; k < nCount; ++k) {
    CComVariant varValue;
    CSharedString strValue;
    if (SUCCEEDED(spMedia3->getItemInfoByType(bstrAttributeName, nullptr, k, &varValue)) && varValue.vt == VT_BSTR) {
      strValue = NormaliseAttributeText(varValue.bstrVal);
    }
    if (!MarkBlank(bMarkBlank, strValue)) bResult = false;
    values.push_back(std::move(strValue));
  }
  return bResult;
}

}  // namespace tallix
