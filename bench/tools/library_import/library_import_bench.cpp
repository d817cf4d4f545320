// What reading the player's library costs the import, per item, with a
// library of 100 thousand items on the player's stand-in: ReadLibraryOf
// against its floor, measured in this process, the calls on the library
// that any import must make (the list, each item, its media class, its play
// count and its values in the seven categories, every string and variant
// freed) by a loop that keeps nothing. Twice: with the stand-in's items as
// the tests use them (their attribute tables and call logs), and with items
// that answer as cheaply as an item can, where the import's own work (the
// texts of the values, the counting in the store) stands out.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/player/lean_media.h"
#include "bench/stats/library_texts.h"
#include "bench/win32/bench_clock.h"
#include "com/com_bstr.h"
#include "com/com_variant.h"
#include "player/wmp_media_collection2.h"
#include "player_standin/fake_player.h"
#include "tools/library_import/library_import.h"

namespace {

using namespace tallix;
using bench::Now;

constexpr uint32_t kItems = 100000;
constexpr int kRounds = 5;
// Distinct values per category of such a library.
constexpr uint32_t kValues[kCategoryCount] = {kItems, 10000, 6500, 12500, 26000, 600, 180};

// What an item answers: its media class, its play count, then the
// attribute of each category in category order.
constexpr int kAttributeCount = kCategoryCount + 2;
const wchar_t* const kAttributeNames[kAttributeCount] = {
    L"WM/MediaClassPrimaryID", L"UserPlayCount", L"Title",    L"WM/AlbumTitle", L"WM/AlbumArtist",
    L"WM/Composer",            L"Author",        L"WM/Genre", L"WM/Language"};

std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// One item's texts, in the order of kAttributeNames.
struct ItemTexts {
  std::wstring texts[kAttributeCount];
};

ItemTexts MakeTexts(uint32_t index) {
  ItemTexts item;
  item.texts[0] = kMediaClassMusic;
  item.texts[1] = std::to_wstring(1 + bench::Scramble(index) % 40);
  // Titles as the library holds them: without the album artist.
  const std::u16string title = bench::LibraryValue(0, index);
  item.texts[2] = Wide(title.substr(0, title.find(u" (")));
  for (int c = 1; c < kCategoryCount; ++c) {
    item.texts[c + 2] = Wide(bench::LibraryValue(c, bench::Scramble(index * 31u + static_cast<uint32_t>(c)) % kValues[c]));
  }
  return item;
}

// The stand-in's own item, with its attribute table, as the tests make one.
CComPtr<CFakeMedia> MakeTableItem(const ItemTexts& texts) {
  CComPtr<CFakeMedia> spMedia = CFakeMedia::Create();
  for (int k = 0; k < kAttributeCount; ++k) spMedia->Set(kAttributeNames[k], texts.texts[k]);
  return spMedia;
}

CComPtr<CFakeMedia> MakeLeanItem(const ItemTexts& texts) {
  CComPtr<bench::CLeanMedia> spMedia = bench::CLeanMedia::Create(kAttributeNames, kAttributeCount);
  spMedia->SetTexts(texts.texts);
  return CComPtr<CFakeMedia>(spMedia.Get());
}

struct BenchLibrary {
  std::vector<ItemTexts> texts;  // what lean items answer
  CComPtr<CFakeCore> spCore;
  std::vector<CComPtr<CFakeMedia>> items;  // for their call logs
};

BenchLibrary MakeLibrary(bool bTableItems) {
  BenchLibrary library;
  CComPtr<CFakeMediaCollection> spCollection = CFakeMediaCollection::Create();
  spCollection->SetRecordItemCalls(bTableItems);
  library.texts.reserve(kItems);
  for (uint32_t i = 0; i < kItems; ++i) {
    library.texts.push_back(MakeTexts(i));
    CComPtr<CFakeMedia> spMedia = bTableItems ? MakeTableItem(library.texts.back()) : MakeLeanItem(library.texts.back());
    FakeLibraryItem item;
    item.spMedia = spMedia.Get();
    item.nPlayCount = 1;
    spCollection->AddItem(std::move(item));
    library.items.push_back(spMedia);
  }
  library.spCore = CFakeCore::Create();
  library.spCore->SetMediaCollection(spCollection.Get());
  return library;
}

// The call logs grow with every round: emptied between rounds, untimed.
void ClearCalls(BenchLibrary& library) {
  library.spCore->ClearCalls();
  for (CComPtr<CFakeMedia>& spMedia : library.items) spMedia->ClearCalls();
}

double ImportSeconds(IWMPCore* pCore) {
  const double start = Now();
  LibraryReading reading;
  ReadLibraryOf(pCore, reading);
  const double seconds = Now() - start;
  if (reading.outcome != ReadOutcome::kRead || reading.summary.nItemsCounted != kItems) {
    std::printf("library_import_bench: the import read %lld of %u items\n",
                static_cast<long long>(reading.summary.nItemsCounted), kItems);
  }
  return seconds;  // the store's freeing is not the reading's
}

// The floor: the same calls on the library, keeping nothing.
double FloorSeconds(IWMPCore* pCore) {
  CComBSTR names[kAttributeCount];
  for (int k = 0; k < kAttributeCount; ++k) names[k] = CComBSTR(std::wstring_view(kAttributeNames[k]));
  const double start = Now();
  CComPtr<IWMPMediaCollection> spCollection;
  pCore->get_mediaCollection(&spCollection);
  CComPtr<IWMPMediaCollection2> spCollection2;
  spCollection.QueryInterface(&spCollection2);
  CComPtr<IWMPQuery> spQuery;
  spCollection2->createQuery(&spQuery);
  spQuery->addCondition(CComBSTR(L"UserPlayCount"), CComBSTR(L"GreaterThan"), CComBSTR(L"0"));
  CComPtr<IWMPPlaylist> spItems;
  spCollection2->getPlaylistByQuery(spQuery.Get(), CComBSTR(L"audio"), CComBSTR(L""), VARIANT_TRUE, &spItems);
  LONG nCount = 0;
  spItems->get_count(&nCount);
  for (LONG i = 0; i < nCount; ++i) {
    CComPtr<IWMPMedia> spMedia;
    spItems->get_Item(i, &spMedia);
    CComPtr<IWMPMedia3> spMedia3;
    spMedia.QueryInterface(&spMedia3);
    for (int k = 0; k < 4; ++k) {
      CComBSTR bstrValue;
      spMedia->getItemInfo(names[k], &bstrValue);
    }
    for (int k = 4; k < kAttributeCount; ++k) {
      LONG nValues = 0;
      spMedia3->getAttributeCountByType(names[k], nullptr, &nValues);
      for (LONG v = 0; v < nValues; ++v) {
        CComVariant varValue;
        spMedia3->getItemInfoByType(names[k], nullptr, v, &varValue);
      }
    }
  }
  return Now() - start;
}

struct Figures {
  double import;
  double floor;
};

// Per item, the best of several rounds of each, taken in turn.
Figures Measure(bool bTableItems) {
  BenchLibrary library = MakeLibrary(bTableItems);
  FloorSeconds(library.spCore.Get());
  ImportSeconds(library.spCore.Get());
  Figures figures{1e9, 1e9};
  for (int round = 0; round < kRounds; ++round) {
    ClearCalls(library);
    figures.floor = std::min(figures.floor, FloorSeconds(library.spCore.Get()) / kItems);
    ClearCalls(library);
    figures.import = std::min(figures.import, ImportSeconds(library.spCore.Get()) / kItems);
  }
  return figures;
}

void Print(const char* pszItems, const Figures& figures) {
  std::printf("library import, %u %s: %.2f us per item = %.2f x the same calls on the library that keep nothing"
              " (%.2f us); %.0f ms in all\n",
              kItems, pszItems, figures.import * 1e6, figures.import / figures.floor, figures.floor * 1e6,
              figures.import * kItems * 1e3);
}

}  // namespace

int main() {
  Print("items of the player's stand-in", Measure(true));
  Print("items that answer as cheaply as an item can", Measure(false));
  return 0;
}
