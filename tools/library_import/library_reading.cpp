// Reading the player's library into a store of additions: each audio item
// that was played adds its values, read as a recorded play reads them, with
// the item's play count.
#include <windows.h>
#include <objbase.h>

#include <algorithm>

#include "com/com_bstr.h"
#include "player/attribute_text.h"
#include "player/media_values.h"
#include "player/wmp_media_collection2.h"
#include "text/wide_text.h"
#include "tools/library_import/library_import.h"

namespace tallix {
namespace {

// {6BF52A52-394A-11D3-B153-00C04F79FAA6}
constexpr CLSID kClsidWindowsMediaPlayer = {0x6bf52a52, 0x394a, 0x11d3, {0xb1, 0x53, 0x00, 0xc0, 0x4f, 0x79, 0xfa, 0xa6}};

constexpr wchar_t kPlayCountAttribute[] = L"UserPlayCount";
// Often enough for a Cancel button to answer at once, seldom enough to cost
// nothing beside the item's own calls.
constexpr int64_t kProgressEvery = 64;
constexpr LONG kMostTitlesReserved = 1000000;

// The calling thread's apartment for the length of a reading: an STA it is
// already in, or one entered here and left again.
class CReadingApartment {
 public:
  CReadingApartment() noexcept : m_hr(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~CReadingApartment() {
    if (SUCCEEDED(m_hr)) ::CoUninitialize();
  }
  CReadingApartment(const CReadingApartment&) = delete;
  CReadingApartment& operator=(const CReadingApartment&) = delete;
  // RPC_E_CHANGED_MODE: the thread is in the multithreaded apartment.
  HRESULT Result() const noexcept { return m_hr; }

 private:
  HRESULT m_hr;
};

void Fail(LibraryReading& reading, LibraryStep step, HRESULT hr) {
  reading.outcome = ReadOutcome::kFailed;
  // A call that succeeded but gave nothing is a failure of its step too.
  reading.failure = {step, FAILED(hr) ? hr : E_POINTER};
}

// The played audio items where the library answers queries; all audio items
// otherwise, whose play counts then sort out the ones never played.
HRESULT OpenAudioItems(const CComPtr<IWMPMediaCollection>& spCollection, CComPtr<IWMPPlaylist>& spItems) {
  CComBSTR bstrAudio(L"audio");
  CComPtr<IWMPMediaCollection2> spCollection2;
  CComPtr<IWMPQuery> spQuery;
  if (SUCCEEDED(spCollection.QueryInterface(&spCollection2)) && spCollection2 &&
      SUCCEEDED(spCollection2->createQuery(&spQuery)) && spQuery &&
      SUCCEEDED(spQuery->addCondition(CComBSTR(kPlayCountAttribute), CComBSTR(L"GreaterThan"), CComBSTR(L"0"))) &&
      SUCCEEDED(spCollection2->getPlaylistByQuery(spQuery.Get(), bstrAudio, CComBSTR(L""), VARIANT_TRUE,
                                                  &spItems)) &&
      spItems) {
    return S_OK;
  }
  spItems.Release();
  const HRESULT hr = spCollection->getByAttribute(CComBSTR(L"MediaType"), bstrAudio, &spItems);
  return SUCCEEDED(hr) && !spItems ? E_POINTER : hr;
}

// One item of the list: what it adds to `reading`, or why it adds nothing.
class CItemReader {
 public:
  CItemReader() : m_names(MakeAttributeNames()), m_bstrPlayCount(kPlayCountAttribute) {}
  CItemReader(const CItemReader&) = delete;
  CItemReader& operator=(const CItemReader&) = delete;

  void Read(const CComPtr<IWMPPlaylist>& spItems, LONG nIndex, LibraryReading& reading) {
    LibrarySummary& summary = reading.summary;
    ++summary.nItemsRead;
    CComPtr<IWMPMedia> spMedia;
    if (FAILED(spItems->get_Item(nIndex, &spMedia)) || !spMedia) return Skip(summary, SkipReason::kItemUnreadable);
    CComPtr<IWMPMedia3> spMedia3;
    switch (CheckCountedMedia(spMedia, m_names, spMedia3)) {
      case MediaCheck::kCounts: break;
      case MediaCheck::kNoMedia3: return Skip(summary, SkipReason::kItemUnreadable);
      case MediaCheck::kNotAudio: return Skip(summary, SkipReason::kNotAudio);
    }
    CComBSTR bstrCount;
    if (FAILED(spMedia->getItemInfo(m_bstrPlayCount, &bstrCount))) return Skip(summary, SkipReason::kCountUnreadable);
    int32_t nPlays = 0;
    const std::wstring_view count = NormalisedAttributeView(bstrCount);
    if (const std::optional<SkipReason> skip = ParsePlayCount(AsView(count.data(), count.size()), nPlays)) {
      return Skip(summary, *skip);
    }
    for (std::vector<CSharedString>& texts : m_values) texts.clear();
    // The settings a new plug-in object starts with: blanks are not counted.
    ReadPlayValues(spMedia, spMedia3, m_names, false, m_values);
    reading.additions.RecordValues(m_values, nPlays);
    ++summary.nItemsCounted;
    summary.nPlaysAdded += nPlays;
  }

 private:
  static void Skip(LibrarySummary& summary, SkipReason reason) { ++summary.nSkipped[static_cast<size_t>(reason)]; }

  // Made once for the whole list.
  const CItemReadNames m_names;
  const CComBSTR m_bstrPlayCount;
  // One item's values, their room kept from item to item.
  CategoryValues m_values;
};

}  // namespace

const char16_t* LibraryStepText(LibraryStep step) noexcept {
  switch (step) {
    case LibraryStep::kApartment: return u"the calling thread is not in a single-threaded apartment";
    case LibraryStep::kCreatePlayer: return u"the player's automation object cannot be created";
    case LibraryStep::kMediaCollection: return u"the player's library (get_mediaCollection) cannot be opened";
    case LibraryStep::kItemList: return u"the list of the library's audio items cannot be read";
  }
  return u"";
}

void ReadLibraryOf(IWMPCore* pCore, LibraryReading& reading, const LibraryProgress& progress) {
  reading.outcome = ReadOutcome::kRead;
  CComPtr<IWMPMediaCollection> spCollection;
  HRESULT hr = pCore ? pCore->get_mediaCollection(&spCollection) : E_POINTER;
  if (FAILED(hr) || !spCollection) return Fail(reading, LibraryStep::kMediaCollection, hr);
  CComPtr<IWMPPlaylist> spItems;
  hr = OpenAudioItems(spCollection, spItems);
  if (FAILED(hr)) return Fail(reading, LibraryStep::kItemList, hr);
  LONG nCount = 0;
  hr = spItems->get_count(&nCount);
  if (FAILED(hr)) return Fail(reading, LibraryStep::kItemList, hr);
  if (nCount < 0) nCount = 0;

  const int64_t nTotal = nCount;
  // Nearly every item has a title of its own: room for them all at once
  // spares the map its growth, a good part of the counting's time. A length
  // beyond any library's gets no more room than a very large library's.
  CountMap& titles = reading.additions.m_maps[0];
  titles.Reserve(static_cast<size_t>(std::min<LONG>(nCount, kMostTitlesReserved)));
  CItemReader reader;
  for (LONG i = 0; i < nCount; ++i) {
    if (i % kProgressEvery == 0 && progress && !progress(i, nTotal)) {
      reading.outcome = ReadOutcome::kCancelled;
      break;
    }
    reader.Read(spItems, i, reading);
  }
  titles.ShrinkToFit();
  if (reading.outcome == ReadOutcome::kRead && progress) progress(nTotal, nTotal);
  for (int c = 0; c < kCategoryCount; ++c) {
    reading.summary.nValues[static_cast<size_t>(c)] = reading.additions.m_maps[static_cast<size_t>(c)].GetCount();
  }
}

void ReadPlayerLibrary(LibraryReading& reading, const LibraryProgress& progress) {
  const CReadingApartment apartment;
  if (FAILED(apartment.Result())) return Fail(reading, LibraryStep::kApartment, apartment.Result());
  // After the apartment, so that the player's object goes before it does:
  // released after CoUninitialize, it may be released into an unloaded module.
  CComPtr<IWMPCore> spCore;
  const HRESULT hr = ::CoCreateInstance(kClsidWindowsMediaPlayer, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWMPCore),
                                        reinterpret_cast<void**>(&spCore));
  if (FAILED(hr) || !spCore) return Fail(reading, LibraryStep::kCreatePlayer, hr);
  ReadLibraryOf(spCore.Get(), reading, progress);
}

}  // namespace tallix
