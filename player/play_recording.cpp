// Play recording: one player event becomes one counted play of the current
// item's values in the seven categories.
#include "player/tallix_server.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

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

CComBSTR MakeAttributeName(const CSharedString& strName) {
  return CComBSTR(std::wstring_view(AsWide(strName), strName.GetLength()));
}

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

// The arrays of one play's values, kept from one play to the next, so that a
// play makes none of them: each is a trip to the heap, together about a fifth
// of a play. Plays come on the player's thread; should two recordings ever
// overlap, the second makes arrays of its own. What is kept goes with the
// module.
class CSpareValues {
 public:
  constexpr CSpareValues() noexcept = default;
  CSpareValues(const CSpareValues&) = delete;
  CSpareValues& operator=(const CSpareValues&) = delete;
  ~CSpareValues() { delete m_pSpare.exchange(nullptr); }

  std::unique_ptr<CategoryValues> Take() {
    std::unique_ptr<CategoryValues> pValues(m_pSpare.exchange(nullptr));
    return pValues ? std::move(pValues) : std::make_unique<CategoryValues>();
  }
  // Empties the arrays, keeping their room, and keeps them for the next play.
  void GiveBack(std::unique_ptr<CategoryValues> pValues) noexcept {
    for (std::vector<CSharedString>& texts : *pValues) texts.clear();
    delete m_pSpare.exchange(pValues.release());
  }

 private:
  std::atomic<CategoryValues*> m_pSpare{nullptr};
};

CSpareValues g_spareValues;

// The arrays of the play under way, given back when it ends in any way.
class CPlayValues {
 public:
  CPlayValues() : m_pValues(g_spareValues.Take()) {}
  CPlayValues(const CPlayValues&) = delete;
  CPlayValues& operator=(const CPlayValues&) = delete;
  ~CPlayValues() { g_spareValues.GiveBack(std::move(m_pValues)); }
  CategoryValues& Get() noexcept { return *m_pValues; }

 private:
  std::unique_ptr<CategoryValues> m_pValues;
};

}  // namespace

void CTallixServer::InitAttributeNames() {
  for (int i = 0; i < kCategoryCount; ++i) {
    m_strAttributeNames[i] = CSharedString(std::u16string_view(kCategories[i].pszAttribute));
  }
}

bool CTallixServer::IsAudioMedia(CComPtr<IWMPMedia> spMedia) {
  CComBSTR bstrName(kMediaClassAttribute);
  CComBSTR bstrClass;
  CSharedString strClass;
  if (SUCCEEDED(spMedia->getItemInfo(bstrName, &bstrClass))) strClass = NormaliseAttributeText(bstrClass);
  const std::wstring_view mediaClass(AsWide(strClass), strClass.GetLength());
  return mediaClass == kMusicClass || mediaClass == kOtherAudioClass;
}

bool CTallixServer::ReadSingleValue(CComPtr<IWMPMedia> spMedia, const CSharedString& strAttributeName,
                                    std::vector<CSharedString>& values) {
  CComBSTR bstrName = MakeAttributeName(strAttributeName);
  CComBSTR bstrValue;
  CSharedString strValue;
  if (SUCCEEDED(spMedia->getItemInfo(bstrName, &bstrValue))) strValue = NormaliseAttributeText(bstrValue);
  const bool bResult = MarkBlank(m_settings.m_bMarkBlank, strValue);
  values.push_back(std::move(strValue));
  return bResult;
}

bool CTallixServer::ReadMultipleValues(CComPtr<IWMPMedia3> spMedia3, const CSharedString& strAttributeName,
                                       std::vector<CSharedString>& values) {
  CComBSTR bstrName = MakeAttributeName(strAttributeName);
  LONG nCount = 0;
  if (FAILED(spMedia3->getAttributeCountByType(bstrName, nullptr, &nCount))) return false;
  bool bResult = true;
  for (LONG k = 0; k < nCount; ++k) {
    CComVariant varValue;
    CSharedString strValue;
    if (SUCCEEDED(spMedia3->getItemInfoByType(bstrName, nullptr, k, &varValue)) && varValue.vt == VT_BSTR) {
      strValue = NormaliseAttributeText(varValue.bstrVal);
    }
    if (!MarkBlank(m_settings.m_bMarkBlank, strValue)) bResult = false;
    values.push_back(std::move(strValue));
  }
  return bResult;
}

void CTallixServer::RecordPlay() {
  if (!m_pDatabase || !m_spCore) return;
  // The player may let the object go from inside any of the calls below: it
  // lives until the play is recorded, and the last release then saves it.
  CComPtr<IWMPEvents> spKeepAlive(this);
  CComPtr<IWMPMedia> spMedia;
  if (FAILED(m_spCore->get_currentMedia(&spMedia)) || !spMedia) return;
  // Without IWMPMedia3 nothing is recorded, not even the single values.
  CComPtr<IWMPMedia3> spMedia3;
  if (FAILED(spMedia.QueryInterface(&spMedia3)) || !spMedia3) return;
  if (!IsAudioMedia(spMedia)) return;

  CPlayValues playValues;
  CategoryValues& values = playValues.Get();
  bool bTitleRead = false;
  bool bAlbumArtistRead = false;
  for (int i = 0; i < kCategoryCount; ++i) {
    const bool bRead = i < kFirstMultipleValueIndex
                           ? ReadSingleValue(spMedia, m_strAttributeNames[i], values[i])
                           : ReadMultipleValues(spMedia3, m_strAttributeNames[i], values[i]);
    if (i == kTitleIndex) bTitleRead = bRead;
    if (i == kAlbumArtistIndex) bAlbumArtistRead = bRead;
  }
  if (bTitleRead && bAlbumArtistRead) AppendTitleSuffix(values);

  m_pDatabase->RecordValues(values);
  // A play rewrites the snapshot but does not signal the refresh event.
  PublishSnapshot();
}

}  // namespace tallix
