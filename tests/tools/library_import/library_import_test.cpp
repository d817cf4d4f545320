// The import of the player's own counts in process: the reading of the
// fixture library through the player's stand-in (its calls, its summary, its
// failures by step, its progress and cancel, every reference given back),
// the refusals, and the file it writes.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "com/com_bstr.h"
#include "stats/database_file.h"
#include "tests/stats/database_bytes.h"
#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/library_import/fake_library_registration.h"
#include "tests/tools/library_import/library_fixture.h"
#include "tests/tools/testing/child_process.h"
#include "tests/tools/testing/plugin_host.h"
#include "tests/tools/testing/store_plays.h"
#include "text/wide_text.h"
#include "tools/library_import/library_import.h"
#include "tools/block/plugin_presence.h"
#include "tools/counts_file/counts_file.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

using test::FakeLibraryMode;
using test::MakeFixtureCore;

CFakeMediaCollection& CollectionOf(CFakeCore& core) {
  CComPtr<IWMPMediaCollection> spCollection;
  core.get_mediaCollection(&spCollection);
  core.ClearCalls();
  return *static_cast<CFakeMediaCollection*>(spCollection.Get());
}

int64_t Skipped(const LibrarySummary& summary, SkipReason reason) {
  return summary.nSkipped[static_cast<size_t>(reason)];
}

TEST(ReadLibrary, ReadsThePlayedAudioItemsThroughTheQueryAndSortsOutTheRest) {
  CComPtr<CFakeCore> spCore = MakeFixtureCore(FakeLibraryMode::kQueries);
  CFakeMediaCollection& collection = CollectionOf(*spCore);
  LibraryReading reading;
  ReadLibraryOf(spCore.Get(), reading);
  ASSERT_EQ(reading.outcome, ReadOutcome::kRead);

  EXPECT_EQ(spCore->Calls(), (std::vector<std::wstring>{L"get_mediaCollection"}));
  EXPECT_EQ(collection.Calls(), (std::vector<std::wstring>{L"QueryInterface(IWMPMediaCollection2)", L"createQuery",
                                                           L"getPlaylistByQuery(audio)"}));
  ASSERT_TRUE(collection.LastQuery());
  EXPECT_EQ(collection.LastQuery()->Calls(), (std::vector<std::wstring>{L"addCondition(UserPlayCount,GreaterThan,0)"}));

  const LibrarySummary& summary = reading.summary;
  EXPECT_EQ(summary.nItemsRead, 18);
  EXPECT_EQ(summary.nItemsCounted, 10);
  EXPECT_EQ(summary.nPlaysAdded, 29);
  EXPECT_EQ(Skipped(summary, SkipReason::kNotAudio), 2);
  EXPECT_EQ(Skipped(summary, SkipReason::kNoPlays), 0);
  EXPECT_EQ(Skipped(summary, SkipReason::kNegative), 1);
  EXPECT_EQ(Skipped(summary, SkipReason::kNotANumber), 2);
  EXPECT_EQ(Skipped(summary, SkipReason::kCountUnreadable), 1);
  EXPECT_EQ(Skipped(summary, SkipReason::kItemUnreadable), 2);
  EXPECT_EQ(summary.nValues, (std::array<int64_t, kCategoryCount>{9, 2, 6, 1, 7, 4, 3}));
  const CountedValue* pTitle = reading.additions.m_maps[0].Find(u"Paper Lanterns (The Glass Orchard)");
  ASSERT_TRUE(pTitle);
  EXPECT_EQ(pTitle->nCount, 8);
  EXPECT_EQ(reading.additions.m_lists[5].GetAt(0).strValue.View(), u"Indie Folk");
}

TEST(ReadLibrary, FallsBackToAllAudioItemsWhereTheQueryIsNotThere) {
  struct Case {
    const char* pszName;
    std::function<void(CFakeMediaCollection&)> setUp;
    std::vector<std::wstring> calls;
  };
  const Case cases[] = {
      {"no IWMPMediaCollection2", [](CFakeMediaCollection& c) { c.SetQueriesAvailable(false); },
       {L"QueryInterface(IWMPMediaCollection2)", L"getByAttribute(MediaType,audio)"}},
      {"createQuery fails", [](CFakeMediaCollection& c) { c.SetCreateQueryResult(E_NOTIMPL); },
       {L"QueryInterface(IWMPMediaCollection2)", L"createQuery", L"getByAttribute(MediaType,audio)"}},
      {"getPlaylistByQuery fails", [](CFakeMediaCollection& c) { c.SetQueryPlaylistResult(E_FAIL); },
       {L"QueryInterface(IWMPMediaCollection2)", L"createQuery", L"getPlaylistByQuery(audio)",
        L"getByAttribute(MediaType,audio)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    CComPtr<CFakeCore> spCore = MakeFixtureCore(FakeLibraryMode::kQueries);
    CFakeMediaCollection& collection = CollectionOf(*spCore);
    c.setUp(collection);
    LibraryReading reading;
    ReadLibraryOf(spCore.Get(), reading);
    ASSERT_EQ(reading.outcome, ReadOutcome::kRead);
    EXPECT_EQ(collection.Calls(), c.calls);
    // The item never played is now in the list, and its count says so.
    EXPECT_EQ(reading.summary.nItemsRead, 19);
    EXPECT_EQ(Skipped(reading.summary, SkipReason::kNoPlays), 1);
    EXPECT_EQ(reading.summary.nPlaysAdded, 29);
  }
}

TEST(ReadLibrary, AFailureNamesItsStepAndReadsNothing) {
  struct Case {
    const char* pszName;
    FakeLibraryMode mode;
    std::function<void(CFakeMediaCollection&)> setUp;
    LibraryStep step;
    HRESULT hr;
  };
  const Case cases[] = {
      {"no library", FakeLibraryMode::kNoCollection, nullptr, LibraryStep::kMediaCollection, E_NOTIMPL},
      {"getByAttribute fails", FakeLibraryMode::kItemListFails, nullptr, LibraryStep::kItemList, E_FAIL},
      {"the list's length fails", FakeLibraryMode::kQueries,
       [](CFakeMediaCollection& c) { c.SetPlaylistCountResult(E_ACCESSDENIED); }, LibraryStep::kItemList,
       E_ACCESSDENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    CComPtr<CFakeCore> spCore = MakeFixtureCore(c.mode);
    if (c.setUp) c.setUp(CollectionOf(*spCore));
    LibraryReading reading;
    ReadLibraryOf(spCore.Get(), reading);
    EXPECT_EQ(reading.outcome, ReadOutcome::kFailed);
    EXPECT_EQ(reading.failure.step, c.step);
    EXPECT_EQ(reading.failure.hr, c.hr);
    EXPECT_EQ(reading.summary.nItemsRead, 0);
    EXPECT_FALSE(HasCounts(reading.additions));
  }
}

TEST(ReadLibrary, GivesBackEveryReferenceItTook) {
  for (FakeLibraryMode mode : {FakeLibraryMode::kQueries, FakeLibraryMode::kNoQueries}) {
    CComPtr<CFakeCore> spCore = MakeFixtureCore(mode);
    CFakeMediaCollection& collection = CollectionOf(*spCore);
    // The items as the library holds them, and their counts before.
    CComPtr<CFakePlaylist> spAll;
    {
      CComPtr<IWMPPlaylist> spList;
      collection.getByAttribute(CComBSTR(L"MediaType"), CComBSTR(L"audio"), &spList);
      spAll = static_cast<CFakePlaylist*>(spList.Get());
    }
    collection.ClearCalls();
    std::vector<std::pair<CComPtr<CFakeMedia>, LONG>> items;
    LONG nCount = 0;
    spAll->get_count(&nCount);
    for (LONG i = 0; i < nCount; ++i) {
      CComPtr<IWMPMedia> spMedia;
      if (SUCCEEDED(spAll->get_Item(i, &spMedia)) && spMedia) {
        items.emplace_back(static_cast<CFakeMedia*>(spMedia.Get()), 0);
      }
    }
    for (auto& [spMedia, nRefs] : items) nRefs = spMedia->RefCount();
    const LONG nCoreRefs = spCore->RefCount();
    const LONG nCollectionRefs = collection.RefCount();
    LibraryReading reading;
    ReadLibraryOf(spCore.Get(), reading);
    ASSERT_EQ(reading.outcome, ReadOutcome::kRead);
    EXPECT_EQ(spCore->RefCount(), nCoreRefs);
    EXPECT_EQ(collection.RefCount(), nCollectionRefs);
    EXPECT_EQ(collection.LastPlaylist()->RefCount(), 1);  // the collection's own
    if (mode == FakeLibraryMode::kQueries) {
      EXPECT_EQ(collection.LastQuery()->RefCount(), 1);
    }
    collection.ForgetHandedOut();
    for (const auto& [spMedia, nRefs] : items) EXPECT_EQ(spMedia->RefCount(), nRefs);
  }
}

// A library of `nItems` played items on the player's stand-in.
CComPtr<CFakeCore> LibraryOf(int nItems) {
  CComPtr<CFakeMediaCollection> spCollection = CFakeMediaCollection::Create();
  for (CComPtr<CFakeMedia>& spMedia : MakeFakeLibrary(nItems)) {
    spMedia->Set(L"UserPlayCount", L"2");
    FakeLibraryItem item;
    item.spMedia = spMedia.Get();
    item.nPlayCount = 2;
    spCollection->AddItem(std::move(item));
  }
  CComPtr<CFakeCore> spCore = CFakeCore::Create();
  spCore->SetMediaCollection(spCollection.Get());
  return spCore;
}

TEST(ReadLibrary, TellsItsProgressAndStopsWhenAskedTo) {
  CComPtr<CFakeCore> spCore = LibraryOf(200);
  std::vector<std::pair<int64_t, int64_t>> calls;
  LibraryReading reading;
  ReadLibraryOf(spCore.Get(), reading, [&](int64_t nDone, int64_t nTotal) {
    calls.emplace_back(nDone, nTotal);
    return true;
  });
  ASSERT_EQ(reading.outcome, ReadOutcome::kRead);
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.front(), std::make_pair(int64_t{0}, int64_t{200}));
  EXPECT_EQ(calls.back(), std::make_pair(int64_t{200}, int64_t{200}));
  for (size_t i = 1; i < calls.size(); ++i) {
    EXPECT_GT(calls[i].first, calls[i - 1].first);
    EXPECT_EQ(calls[i].second, 200);
  }
  EXPECT_EQ(reading.summary.nPlaysAdded, 400);

  for (int64_t nStopAt : {int64_t{0}, int64_t{64}}) {
    LibraryReading cancelled;
    ReadLibraryOf(spCore.Get(), cancelled, [&](int64_t nDone, int64_t) { return nDone < nStopAt; });
    EXPECT_EQ(cancelled.outcome, ReadOutcome::kCancelled) << nStopAt;
    EXPECT_GE(cancelled.summary.nItemsRead, nStopAt) << nStopAt;
    EXPECT_LE(cancelled.summary.nItemsRead, nStopAt + 63) << nStopAt;
    EXPECT_LT(cancelled.summary.nItemsRead, 200) << nStopAt;
  }
}

TEST(ReadPlayerLibrary, RefusesAThreadOfTheMultithreadedApartment) {
  LibraryReading reading;
  std::thread([&] {
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    ReadPlayerLibrary(reading);
    ::CoUninitialize();
  }).join();
  EXPECT_EQ(reading.outcome, ReadOutcome::kFailed);
  EXPECT_EQ(reading.failure.step, LibraryStep::kApartment);
  EXPECT_EQ(reading.failure.hr, RPC_E_CHANGED_MODE);
}

TEST(ReadPlayerLibrary, CreatesThePlayersObjectOnAThreadWithOrWithoutItsApartment) {
  test::FakeLibraryRegistration registration(test::BuildPath(TALLIX_FAKE_LIBRARY_DLL));
  ASSERT_TRUE(registration.IsRegistered());
  // Loaded here too, so that it stays while the readings' apartments go.
  UniqueLibrary server(::LoadLibraryW(test::BuildPath(TALLIX_FAKE_LIBRARY_DLL).c_str()));
  ASSERT_TRUE(server);
  using ReleasedInApartment = LONG(WINAPI*)();
  const auto coreReleasedInApartment = reinterpret_cast<ReleasedInApartment>(
      reinterpret_cast<void*>(::GetProcAddress(server.get(), "FakeLibraryCoreReleasedInApartment")));
  ASSERT_TRUE(coreReleasedInApartment);
  for (bool bOwnApartment : {false, true}) {
    LibraryReading reading;
    HRESULT hrAfter = E_FAIL;
    std::thread([&] {
      const HRESULT hrOwn = bOwnApartment ? ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) : E_FAIL;
      ReadPlayerLibrary(reading);
      if (SUCCEEDED(hrOwn)) ::CoUninitialize();
      // A thread without an apartment is left without one.
      hrAfter = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      if (SUCCEEDED(hrAfter)) ::CoUninitialize();
    }).join();
    EXPECT_EQ(reading.outcome, ReadOutcome::kRead) << bOwnApartment;
    EXPECT_EQ(reading.summary.nPlaysAdded, 29) << bOwnApartment;
    EXPECT_EQ(hrAfter, S_OK) << bOwnApartment;
    // Let go inside the apartment it was made in, also the one entered for it.
    EXPECT_EQ(coreReleasedInApartment(), 1) << bOwnApartment;
  }
}

TEST(ReadPlayerLibrary, NamesTheLibraryWhenWinesOwnObjectHasNone) {
  test::RegisterWinePlayerObject();
  LibraryReading reading;
  std::thread([&] { ReadPlayerLibrary(reading); }).join();
  EXPECT_EQ(reading.outcome, ReadOutcome::kFailed);
  EXPECT_EQ(reading.failure.step, LibraryStep::kMediaCollection);
}

TEST(PluginObjectLives, WhileAPluginObjectHoldsItsMutex) {
  EXPECT_FALSE(PluginObjectLives());
  {
    test::PluginHost host;
    ASSERT_TRUE(host.IsRunning());
    EXPECT_TRUE(PluginObjectLives());
  }
  EXPECT_FALSE(PluginObjectLives());
}

}  // namespace
}  // namespace tallix
