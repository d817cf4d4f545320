#include "tests/tools/library_import/library_fixture.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "win32/unique_handle.h"

namespace tallix::test {
namespace {

struct Song {
  std::wstring title;
  std::wstring album;
  std::vector<std::wstring> albumArtists;
  std::vector<std::wstring> composers;
  std::vector<std::wstring> artists;
  std::vector<std::wstring> genres;
  std::vector<std::wstring> languages;
};

CComPtr<CFakeMedia> Make(const Song& song, const std::wstring& playCount,
                         const std::wstring& mediaClass = kMediaClassMusic) {
  CComPtr<CFakeMedia> spMedia = CFakeMedia::Create();
  spMedia->Set(kMediaClassAttribute, mediaClass);
  spMedia->Set(L"UserPlayCount", playCount);
  spMedia->Set(L"Title", song.title);
  spMedia->Set(L"WM/AlbumTitle", song.album);
  spMedia->SetValues(L"WM/AlbumArtist", song.albumArtists);
  spMedia->SetValues(L"WM/Composer", song.composers);
  spMedia->SetValues(L"Author", song.artists);
  spMedia->SetValues(L"WM/Genre", song.genres);
  spMedia->SetValues(L"WM/Language", song.languages);
  return spMedia;
}

FixtureItem Item(const wchar_t* pszName, CComPtr<CFakeMedia> spMedia, LONG nLibraryCount,
                 const wchar_t* pszMediaType = L"audio") {
  FakeLibraryItem item;
  item.spMedia = spMedia;
  item.mediaType = pszMediaType;
  item.nPlayCount = nLibraryCount;
  return {pszName, std::move(item)};
}

// What TALLIX_FAKE_LIBRARY_SAVE asks for: the item, and the move it makes.
void PlantSave(std::vector<FixtureItem>& items) {
  wchar_t szSave[2048] = {};
  const DWORD length = ::GetEnvironmentVariableW(kFakeSaveVariable, szSave, 2048);
  if (length == 0 || length >= 2048) return;
  const std::wstring save(szSave, length);
  const size_t first = save.find(L'|');
  const size_t second = first == std::wstring::npos ? first : save.find(L'|', first + 1);
  if (second == std::wstring::npos) return;
  const size_t index = std::wcstoul(save.substr(0, first).c_str(), nullptr, 10);
  if (index >= items.size()) return;
  const std::wstring from = save.substr(first + 1, second - first - 1);
  const std::wstring to = save.substr(second + 1);
  auto bDone = std::make_shared<bool>(false);
  items[index].item.onItem = [from, to, bDone] {
    if (*bDone) return;
    *bDone = true;
    if (from.empty()) {
      ::DeleteFileW(to.c_str());
    } else {
      ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
  };
}

// What TALLIX_FAKE_LIBRARY_HOLD asks for: the first item waits for the event.
void PlantHold(std::vector<FixtureItem>& items) {
  wchar_t szName[256] = {};
  const DWORD length = ::GetEnvironmentVariableW(kFakeHoldVariable, szName, 256);
  if (length == 0 || length >= 256 || items.empty()) return;
  const std::wstring name(szName, length);
  std::function<void()> before = std::move(items[0].item.onItem);
  items[0].item.onItem = [name, before] {
    if (before) before();
    const UniqueHandle hEvent(::OpenEventW(SYNCHRONIZE, FALSE, name.c_str()));
    if (hEvent) ::WaitForSingleObject(hEvent.get(), 10000);
  };
}

}  // namespace

FakeLibraryMode FakeLibraryModeFromEnvironment() {
  const char* pszMode = std::getenv("TALLIX_FAKE_LIBRARY");
  const std::string mode = pszMode ? pszMode : "";
  if (mode == "no-queries") return FakeLibraryMode::kNoQueries;
  if (mode == "no-collection") return FakeLibraryMode::kNoCollection;
  if (mode == "list-fails") return FakeLibraryMode::kItemListFails;
  return FakeLibraryMode::kQueries;
}

std::vector<FixtureItem> FixtureItems() {
  const Song lanterns{L"Paper Lanterns", L"Harbour at Four", {L"The Glass Orchard"}, {L"Mira Holt"},
                      {L"The Glass Orchard"}, {L"Indie Folk"}, {L"en"}};
  std::vector<FixtureItem> items;
  // Counted.
  items.push_back(Item(L"a song", Make(lanterns, L"7"), 7));
  items.push_back(Item(L"two album artists, a genre twice, white space around class and count",
                       Make({L"Copper Sky", L"Harbour at Four", {L"Tobias Wren", L"Guest Choir"}, {},
                             {L"Tobias Wren", L"Guest Choir"}, {L"Rock", L"Rock"}, {L"en"}},
                            L" 3 ", std::wstring(L"  ") + kMediaClassMusic + L"\t"),
                       3));
  items.push_back(Item(L"blank title, album and genre",
                       Make({L"   ", L"", {L"The Glass Orchard"}, {}, {}, {L"Indie Folk", L"  "}, {}}, L"2"), 2));
  items.push_back(Item(L"other audio", Make({L"Night Talk", L"", {}, {}, {L"Radio Host"}, {L"Spoken Word"}, {}}, L"1",
                                            kMediaClassAudio),
                       1));
  items.push_back(Item(L"a title longer than the block's",
                       Make({L"A Very Long Night on the Eastern Ring Road (Extended Mix)", L"", {L"Tobias Wren"}, {},
                             {L"Tobias Wren"}, {L"Rock"}, {}},
                            L"5"),
                       5));
  items.push_back(Item(L"accents", Make({L"Mar\u00E9 Azul", L"Ondas", {L"Sof\u00EDa Amaral"}, {}, {L"Sof\u00EDa Amaral"},
                                         {L"Fado"}, {L"pt"}},
                                        L"4"),
                       4));
  items.push_back(Item(L"Japanese", Make({L"\u591C\u660E\u3051\u306E\u6B4C", L"", {L"\u3042\u304A\u3044"}, {},
                                          {L"\u3042\u304A\u3044"}, {}, {L"ja"}},
                                         L"2"),
                       2));
  Song copy = lanterns;
  copy.composers.clear();
  copy.genres.clear();
  copy.languages.clear();
  items.push_back(Item(L"a second file of the song", Make(copy, L"1"), 1));
  {
    CComPtr<CFakeMedia> spMedia =
        Make({L"Saltwind", L"", {L"The Glass Orchard"}, {}, {L"The Glass Orchard"}, {}, {}}, L"3");
    spMedia->Attribute(L"WM/AlbumArtist").hrCount = E_FAIL;
    spMedia->Attribute(L"WM/Genre").values = {FakeValue::Failure(), FakeValue::Text(L"Indie Folk")};
    spMedia->Attribute(L"WM/Composer").values = {FakeValue::Number()};
    items.push_back(Item(L"failing album artists, a failing genre, a composer that is no text", spMedia, 3));
  }
  {
    CComPtr<CFakeMedia> spMedia = Make({L"", L"", {L"Marla Quinn"}, {}, {L"Marla Quinn"}, {}, {}}, L"1");
    spMedia->Attribute(L"Title").single = FakeValue::Failure();
    items.push_back(Item(L"a failing title", spMedia, 1));
  }
  // Skipped.
  items.push_back(Item(L"a video in the audio list",
                       Make({L"Harbour at Four (Official Video)", L"", {L"The Glass Orchard"}, {}, {}, {}, {}}, L"6",
                            kMediaClassVideo),
                       6));
  items.push_back(Item(L"a video", Make({L"Copper Sky (Live Video)", L"", {L"Tobias Wren"}, {}, {}, {}, {}}, L"8",
                                        kMediaClassVideo),
                       8, L"video"));
  items.push_back(Item(L"the music class in small letters",
                       Make({L"Lower Case", L"", {}, {}, {L"Ann Lee"}, {}, {}}, L"2",
                            L"{d1607dbc-e323-4be2-86a1-48a42a28441e}"),
                       2));
  items.push_back(Item(L"never played", Make({L"Unplayed Demo", L"", {}, {}, {L"Ann Lee"}, {}, {}}, L"0"), 0));
  items.push_back(Item(L"a count with a letter", Make({L"Letters", L"", {}, {}, {L"Ann Lee"}, {}, {}}, L"12a"), 1));
  items.push_back(Item(L"a count with a plus sign", Make({L"Plus", L"", {}, {}, {L"Ann Lee"}, {}, {}}, L"+5"), 1));
  items.push_back(Item(L"a negative count", Make({L"Minus", L"", {}, {}, {L"Ann Lee"}, {}, {}}, L"-3"), 1));
  {
    CComPtr<CFakeMedia> spMedia = Make({L"No Count", L"", {}, {}, {L"Ann Lee"}, {}, {}}, L"");
    spMedia->Attribute(L"UserPlayCount").single = FakeValue::Failure();
    items.push_back(Item(L"a count that cannot be read", spMedia, 1));
  }
  {
    CComPtr<CFakeMedia> spMedia = Make({L"Old Item", L"", {}, {}, {L"Ann Lee"}, {}, {}}, L"4");
    spMedia->SetMedia3Available(false);
    items.push_back(Item(L"an item without IWMPMedia3", spMedia, 4));
  }
  {
    FixtureItem missing = Item(L"an item the list cannot give", nullptr, 2);
    missing.item.hrItem = E_FAIL;
    items.push_back(std::move(missing));
  }
  return items;
}

CComPtr<CFakeCore> MakeFixtureCore(FakeLibraryMode mode) {
  CComPtr<CFakeCore> spCore = CFakeCore::Create();
  if (mode == FakeLibraryMode::kNoCollection) return spCore;
  CComPtr<CFakeMediaCollection> spCollection = CFakeMediaCollection::Create();
  std::vector<FixtureItem> items = FixtureItems();
  PlantSave(items);
  PlantHold(items);
  for (FixtureItem& fixture : items) spCollection->AddItem(std::move(fixture.item));
  spCollection->SetQueriesAvailable(mode == FakeLibraryMode::kQueries);
  if (mode == FakeLibraryMode::kItemListFails) spCollection->SetGetByAttributeResult(E_FAIL);
  spCore->SetMediaCollection(spCollection.Get());
  return spCore;
}

}  // namespace tallix::test
