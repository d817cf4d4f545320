// What the player waits for, under Wine on the real Win32 file, with a heavy
// user's database: the last Release (saving, or freeing an unchanged store)
// and one recorded play, as the library grows. Each figure stands beside its
// floor, measured in this process: what no implementation can skip.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/player/lean_media.h"
#include "bench/stats/library_texts.h"
#include "bench/win32/bench_clock.h"
#include "bench/win32/whole_file.h"
#include "com/com_bstr.h"
#include "com/com_variant.h"
#include "player/tallix_server.h"
#include "player_standin/fake_player.h"
#include "snapshot/shared_list.h"
#include "snapshot/snapshot_writer.h"
#include "stats/database_file.h"
#include "stats/database_path.h"
#include "text/wide_text.h"
#include "win32/unique_handle.h"

namespace {

using namespace tallix;
using bench::BestSeconds;
using bench::Now;

// Distinct values per category of a library of 120 thousand tracks: 200
// thousand records with the seventy ranked ones. Five times that is a
// library of a million records.
constexpr uint32_t kHeavyLibrary[kCategoryCount] = {120000, 14000, 9000, 18000, 38000, 720, 210};
constexpr int kRounds = 7;
constexpr int kPlaysPerRound = 4096;
constexpr int kPlaylistItems = 50;

// What an item answers, one value per attribute: the media class, then the
// attribute of each category in category order.
constexpr int kAttributeCount = kCategoryCount + 1;
const wchar_t* const kAttributeNames[kAttributeCount] = {
    L"WM/MediaClassPrimaryID", L"Title", L"WM/AlbumTitle", L"WM/AlbumArtist",
    L"WM/Composer",            L"Author", L"WM/Genre",     L"WM/Language"};

struct BenchItem {
  std::wstring texts[kAttributeCount];
};

std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// The library's values, made up as bench/stats/library_texts.h makes them;
// a title is stored with its album artist, as play recording writes it.
class CLibrary {
 public:
  explicit CLibrary(uint32_t scale) {
    for (int c = 0; c < kCategoryCount; ++c) m_nValues[c] = kHeavyLibrary[c] * scale;
  }
  uint32_t Items() const { return m_nValues[0]; }

  std::u16string Value(int category, uint32_t index) const {
    if (category != 0) return bench::LibraryValue(category, index);
    return TitleOf(index) + u" (" + bench::LibraryValue(2, index % m_nValues[2]) + u")";
  }

  BenchItem Item(uint32_t index) const {
    BenchItem item;
    item.texts[0] = kMediaClassMusic;
    item.texts[1] = Wide(TitleOf(index));
    for (int c = 1; c < kCategoryCount; ++c) item.texts[c + 1] = Wide(Value(c, index % m_nValues[c]));
    return item;
  }

  // Every value with a count, written as the database file.
  bool WriteDatabase(const CSharedString& path) const {
    auto pDb = std::make_unique<CPlayDatabase>();
    for (int c = 0; c < kCategoryCount; ++c) {
      for (uint32_t i = 0; i < m_nValues[c]; ++i) {
        const CSharedString text(Value(c, i));
        const auto count = static_cast<int32_t>(1 + bench::Scramble(i * 31u + static_cast<uint32_t>(c)) % 400);
        pDb->m_maps[c].SetEntry(text, count);
        pDb->m_lists[c].Update(CountedValue(text, count));
      }
    }
    pDb->m_bDirty = true;
    CAtomicFileWriter file;
    return SaveDatabaseFile(*pDb, path, file);
  }

  // Items picked at random across the whole library.
  std::vector<BenchItem> RandomItems(int count, uint32_t seed) const {
    std::vector<BenchItem> items;
    for (int i = 0; i < count; ++i) items.push_back(Item(bench::Scramble(seed + static_cast<uint32_t>(i)) % Items()));
    return items;
  }

 private:
  static std::u16string TitleOf(uint32_t index) {
    const std::u16string value = bench::LibraryValue(0, index);
    return value.substr(0, value.find(u" ("));
  }

  uint32_t m_nValues[kCategoryCount];
};

using CBenchMedia = bench::CLeanMedia;

// The fake player's core without its call log.
class CBenchCore : public CFakeCore {
 public:
  static CComPtr<CBenchCore> Create() { return CComPtr<CBenchCore>(new CBenchCore()); }
  // Not counted: the benchmark holds the item for longer than the core.
  void SetMedia(IWMPMedia* pMedia) { m_pMedia = pMedia; }

  HRESULT STDMETHODCALLTYPE get_currentMedia(IWMPMedia** ppMedia) override {
    if (!ppMedia) return E_POINTER;
    *ppMedia = m_pMedia;
    if (m_pMedia) m_pMedia->AddRef();
    return S_OK;
  }

 protected:
  CBenchCore() = default;
  ~CBenchCore() override = default;

 private:
  IWMPMedia* m_pMedia = nullptr;
};

CComPtr<IWMPPluginUI> CreatePlugin() {
  CComPtr<IWMPPluginUI> spPlugin;
  CTallixServer::CreateInstance(nullptr, __uuidof(IWMPPluginUI), reinterpret_cast<void**>(&spPlugin));
  return spPlugin;
}

CPlayDatabase& StoreOf(IWMPPluginUI* pPlugin) { return *static_cast<CTallixServer*>(pPlugin)->m_pDatabase; }

// What every save must do at least: write the bytes to a file beside the
// database, flush it and put it in the database's place.
double WriteFlushReplaceSeconds(const CSharedString& path, const std::vector<uint8_t>& bytes) {
  const CSharedString tempPath = path.Concat(u".floor");
  const double start = Now();
  UniqueFileHandle file(::CreateFileW(AsWide(tempPath), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  DWORD dwWritten = 0;
  ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &dwWritten, nullptr);
  ::FlushFileBuffers(file.get());
  file.reset();
  ::MoveFileExW(AsWide(tempPath), AsWide(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  return Now() - start;
}

// What freeing any store of that size must do at least: give back as much
// memory as the file's size, touched, in blocks of 256 KB.
double GiveBackSeconds(size_t size) {
  constexpr size_t kBlockSize = 256 * 1024;
  std::vector<char*> blocks;
  for (size_t done = 0; done < size; done += kBlockSize) {
    auto* pBlock = static_cast<char*>(::operator new(kBlockSize));
    for (size_t at = 0; at < kBlockSize; at += 4096) pBlock[at] = 1;
    blocks.push_back(pBlock);
  }
  const double start = Now();
  for (char* pBlock : blocks) ::operator delete(pBlock);
  return Now() - start;
}

// The player's last Release of an object that loaded the database file, after
// one play (so that it saves) or none.
double LastReleaseSeconds(CBenchCore& core, CBenchMedia& media, const BenchItem& item, bool bPlay) {
  CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
  spPlugin->SetCore(&core);
  if (bPlay) {
    media.SetTexts(item.texts);
    core.FirePlayStateChange(wmppsMediaEnded);
  }
  spPlugin->SetCore(nullptr);
  IWMPPluginUI* pPlugin = spPlugin.Detach();
  const double start = Now();
  pPlugin->Release();
  return Now() - start;
}

// Seconds per play of `items`, each as the player delivers it.
double PlaySeconds(CBenchCore& core, CBenchMedia& media, const std::vector<BenchItem>& items) {
  const double start = Now();
  for (const BenchItem& item : items) {
    media.SetTexts(item.texts);
    core.FirePlayStateChange(wmppsMediaEnded);
  }
  return (Now() - start) / static_cast<double>(items.size());
}

// The floor of one play: the calls on the player that recording must make
// (the current item, its IWMPMedia3, the media class and the values of the
// seven attributes, every string and variant freed) and one rewrite of the
// shared block from the store's lists.
double PlayFloorSeconds(CBenchCore& core, CBenchMedia& media, const std::vector<BenchItem>& items,
                        void* pView, const CPlayDatabase& db) {
  CComBSTR names[kAttributeCount];
  for (int k = 0; k < kAttributeCount; ++k) names[k] = CComBSTR(std::wstring_view(kAttributeNames[k]));
  const double start = Now();
  for (const BenchItem& item : items) {
    media.SetTexts(item.texts);
    CComPtr<IWMPMedia> spMedia;
    core.get_currentMedia(&spMedia);
    CComPtr<IWMPMedia3> spMedia3;
    spMedia.QueryInterface(&spMedia3);
    for (int k = 0; k < 3; ++k) {
      CComBSTR bstrValue;
      spMedia->getItemInfo(names[k], &bstrValue);
    }
    for (int k = 3; k < kAttributeCount; ++k) {
      LONG nCount = 0;
      spMedia3->getAttributeCountByType(names[k], nullptr, &nCount);
      for (LONG i = 0; i < nCount; ++i) {
        CComVariant varValue;
        spMedia3->getItemInfoByType(names[k], nullptr, i, &varValue);
      }
    }
    PublishToView(pView, db);
  }
  return (Now() - start) / static_cast<double>(items.size());
}

struct PlayFigures {
  double play;
  double floor;
};

// Plays of `rounds` fresh sets of items (rounds[0] warms up) into an object
// that loaded whatever database file there is, against their floor.
PlayFigures MeasurePlays(CBenchCore& core, CBenchMedia& media, const std::vector<std::vector<BenchItem>>& rounds) {
  CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
  spPlugin->SetCore(&core);
  PlaySeconds(core, media, rounds[0]);
  double play = 1e9;
  for (size_t r = 1; r < rounds.size(); ++r) play = std::min(play, PlaySeconds(core, media, rounds[r]));
  CSharedList block(L"TallixBench.PlayFloor", false);
  block.Open();
  double floor = 1e9;
  for (size_t r = 1; r < rounds.size(); ++r) {
    floor = std::min(floor, PlayFloorSeconds(core, media, rounds[r], block.GetView(), StoreOf(spPlugin)));
  }
  spPlugin->SetCore(nullptr);
  return {play, floor};
}

std::vector<std::vector<BenchItem>> RandomRounds(const CLibrary& library) {
  std::vector<std::vector<BenchItem>> rounds;
  for (int r = 0; r <= kRounds; ++r) rounds.push_back(library.RandomItems(kPlaysPerRound, 7919u * static_cast<uint32_t>(r)));
  return rounds;
}

void DeleteDatabaseFile(const CSharedString& path) { ::DeleteFileW(AsWide(path)); }

}  // namespace

int main() {
  const CSharedString path = GetDatabasePath();
  if (path.IsEmpty()) {
    std::puts("plugin_speed_bench: no application-data folder");
    return 1;
  }
  CComPtr<CBenchCore> spCore = CBenchCore::Create();
  CComPtr<CBenchMedia> spMedia = CBenchMedia::Create(kAttributeNames, kAttributeCount);
  spCore->SetMedia(spMedia);
  const CLibrary heavy(1);
  const BenchItem someItem = heavy.Item(4242);

  // An empty database: plays of a playlist, which the store holds after the
  // first round; and the last Release of an object that holds nothing.
  DeleteDatabaseFile(path);
  std::vector<std::vector<BenchItem>> playlistRounds(kRounds + 1);
  for (std::vector<BenchItem>& round : playlistRounds) {
    for (int i = 0; i < kPlaysPerRound; ++i) round.push_back(heavy.Item(static_cast<uint32_t>(i % kPlaylistItems) * 2399u));
  }
  const PlayFigures empty = MeasurePlays(*spCore, *spMedia, playlistRounds);
  DeleteDatabaseFile(path);
  const double emptyRelease = BestSeconds(kRounds, [&] { return LastReleaseSeconds(*spCore, *spMedia, someItem, false); });

  // 200 thousand records.
  if (!heavy.WriteDatabase(path)) {
    std::printf("plugin_speed_bench: could not write %ls\n", AsWide(path));
    return 1;
  }
  const std::vector<uint8_t> bytes = bench::ReadWholeFile(AsWide(path));
  std::printf("database of 200 thousand records: %zu bytes; plays of random items across the library\n", bytes.size());
  const double replace = BestSeconds(kRounds, [&] { return WriteFlushReplaceSeconds(path, bytes); });
  const double savingRelease = BestSeconds(kRounds, [&] { return LastReleaseSeconds(*spCore, *spMedia, someItem, true); });
  const double unchangedRelease =
      BestSeconds(kRounds, [&] { return LastReleaseSeconds(*spCore, *spMedia, someItem, false); });
  const double giveBack = BestSeconds(kRounds, [&] { return GiveBackSeconds(bytes.size()); });
  const PlayFigures heavyPlays = MeasurePlays(*spCore, *spMedia, RandomRounds(heavy));

  // A million records.
  const CLibrary huge(5);
  if (!huge.WriteDatabase(path)) {
    std::printf("plugin_speed_bench: could not write %ls\n", AsWide(path));
    return 1;
  }
  const PlayFigures hugePlays = MeasurePlays(*spCore, *spMedia, RandomRounds(huge));
  DeleteDatabaseFile(path);

  std::printf("last Release that saves: %.2f ms = %.2f x one write + flush + replace of the same bytes (%.2f ms)\n",
              savingRelease * 1e3, savingRelease / replace, replace * 1e3);
  std::printf("last Release of an unchanged store: %.2f ms = %.2f x giving back the file's size of memory (%.2f ms);"
              " of an empty store: %.3f ms\n",
              unchangedRelease * 1e3, unchangedRelease / giveBack, giveBack * 1e3, emptyRelease * 1e3);
  std::printf("one recorded play, 200 thousand records: %.2f us = %.2f x the calls on the player + one block rewrite (%.2f us)\n",
              heavyPlays.play * 1e6, heavyPlays.play / heavyPlays.floor, heavyPlays.floor * 1e6);
  std::printf("one recorded play, empty database: %.2f us = %.2f x its calls + one block rewrite (%.2f us)\n",
              empty.play * 1e6, empty.play / empty.floor, empty.floor * 1e6);
  std::printf("one play, 200 thousand records: %.2f x an empty database\n", heavyPlays.play / empty.play);
  std::printf("one play, 1 million records: %.2f us = %.2f x an empty database\n", hugePlays.play * 1e6,
              hugePlays.play / empty.play);
  return 0;
}
