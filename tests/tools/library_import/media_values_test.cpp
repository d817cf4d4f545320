// One table of media items, each read by a recorded play and by the import
// of the player's own counts: both count the same values, through the same
// calls on the item (the import asks for the play count besides).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "com/com_object.h"
#include "player/tallix_server.h"
#include "tests/stats/database_bytes.h"
#include "tests/tools/testing/plugin_host.h"
#include "tools/library_import/library_import.h"

namespace tallix {
namespace {

using test::ContentsOf;
using test::StoreContents;

constexpr int kTitle = 0, kAlbumTitle = 1, kAlbumArtist = 2, kComposer = 3, kArtist = 4, kGenre = 5;

struct Row {
  const char* pszName;
  std::function<void(CFakeMedia&)> build;  // on a music item
  // What one play counts: category and text, once each time listed.
  std::vector<std::pair<int, std::u16string>> counted;
};

CComPtr<CFakeMedia> MakeItem(const Row& row) {
  CComPtr<CFakeMedia> spMedia = CFakeMedia::CreateMusic();
  spMedia->Set(L"UserPlayCount", L"1");
  row.build(*spMedia);
  spMedia->ClearCalls();
  return spMedia;
}

StoreContents Expected(const Row& row) {
  CPlayDatabase db;
  for (const auto& [category, text] : row.counted) {
    CategoryValues values;
    values[static_cast<size_t>(category)] = {CSharedString(text)};
    db.RecordValues(values);
  }
  return ContentsOf(db);
}

// A plug-in object records one whole play of the item.
StoreContents Recorded(CFakeMedia& media) {
  test::DeleteDatabaseFile();
  CComPtr<CFakeCore> spCore = CFakeCore::Create();
  CComPtr<IWMPPluginUI> spPlugin;
  EXPECT_EQ(CComObject<CTallixServer>::CreateInstance(__uuidof(IWMPPluginUI), reinterpret_cast<void**>(&spPlugin)),
            S_OK);
  if (!spPlugin) return {};
  spPlugin->SetCore(spCore);
  spCore->SetCurrentMedia(&media);
  spCore->FirePlayStateChange(wmppsMediaEnded);
  spCore->SetCurrentMedia(nullptr);
  const StoreContents contents = ContentsOf(*static_cast<CTallixServer*>(spPlugin.Get())->m_pDatabase);
  spPlugin->SetCore(nullptr);
  spPlugin.Release();
  test::DeleteDatabaseFile();
  return contents;
}

// The import reads a library of this one item, played once.
StoreContents Imported(CFakeMedia& media) {
  CComPtr<CFakeMediaCollection> spCollection = CFakeMediaCollection::Create();
  FakeLibraryItem item;
  item.spMedia = &media;
  item.nPlayCount = 1;
  spCollection->AddItem(item);
  CComPtr<CFakeCore> spCore = CFakeCore::Create();
  spCore->SetMediaCollection(spCollection.Get());
  LibraryReading reading;
  ReadLibraryOf(spCore.Get(), reading);
  EXPECT_EQ(reading.outcome, ReadOutcome::kRead);
  return ContentsOf(reading.additions);
}

TEST(MediaValues, ARecordedPlayAndTheImportCountTheSameValuesThroughTheSameCalls) {
  const Row rows[] = {
      {"title with its album artist",
       [](CFakeMedia& m) {
         m.Set(L"Title", L"  Song  ");
         m.Set(L"WM/AlbumArtist", L"Band");
       },
       {{kTitle, u"Song (Band)"}, {kAlbumArtist, u"Band"}}},
      {"two album artists",
       [](CFakeMedia& m) {
         m.Set(L"Title", L"Song");
         m.SetValues(L"WM/AlbumArtist", {L"Band", L"Guest"});
       },
       {{kTitle, u"Song (Band)"}, {kAlbumArtist, u"Band"}, {kAlbumArtist, u"Guest"}}},
      {"a genre twice",
       [](CFakeMedia& m) { m.SetValues(L"WM/Genre", {L"Rock", L"Rock"}); },
       {{kGenre, u"Rock"}, {kGenre, u"Rock"}}},
      {"a blank title with an album artist",
       [](CFakeMedia& m) {
         m.Set(L"Title", L" \t ");
         m.Set(L"WM/AlbumArtist", L"Band");
       },
       {{kTitle, u" (Band)"}, {kAlbumArtist, u"Band"}}},
      {"a blank album title and composer",
       [](CFakeMedia& m) {
         m.Set(L"Title", L"Song");
         m.Set(L"WM/AlbumTitle", L"   ");
         m.SetValues(L"WM/Composer", {L""});
       },
       {{kTitle, u"Song"}}},
      {"a blank first album artist",
       [](CFakeMedia& m) {
         m.Set(L"Title", L"Song");
         m.SetValues(L"WM/AlbumArtist", {L" ", L"Band"});
       },
       {{kTitle, u"Song"}, {kAlbumArtist, u"Band"}}},
      {"album artists that cannot be counted",
       [](CFakeMedia& m) {
         m.Set(L"Title", L"Song");
         m.Set(L"WM/AlbumArtist", L"Band");
         m.Attribute(L"WM/AlbumArtist").hrCount = E_FAIL;
       },
       {{kTitle, u"Song"}}},
      {"values that fail, are no text or hold a NUL",
       [](CFakeMedia& m) {
         m.Set(L"Title", L"Song");
         m.Attribute(L"Title").single = FakeValue::Text(std::wstring(L"Song\0Hidden", 11));
         m.Set(L"WM/AlbumTitle", L"Album");
         m.Attribute(L"WM/AlbumTitle").single = FakeValue::Failure();
         m.Attribute(L"Author").values = {FakeValue::Number(), FakeValue::NullText(), FakeValue::Failure(),
                                          FakeValue::Text(L"Singer")};
       },
       {{kTitle, u"Song"}, {kArtist, u"Singer"}}},
      {"text beyond Latin",
       [](CFakeMedia& m) {
         m.Set(L"Title", L"\u591C\u660E\u3051");
         m.Set(L"WM/AlbumArtist", L"Sof\u00EDa");
         m.Set(L"Author", L"\u00C9mile");
       },
       {{kTitle, u"\u591C\u660E\u3051 (Sof\u00EDa)"}, {kAlbumArtist, u"Sof\u00EDa"}, {kArtist, u"\u00C9mile"}}},
      {"other audio",
       [](CFakeMedia& m) {
         m.Set(kMediaClassAttribute, kMediaClassAudio);
         m.Set(L"Title", L"Talk");
       },
       {{kTitle, u"Talk"}}},
      {"the music class with white space around",
       [](CFakeMedia& m) {
         m.Set(kMediaClassAttribute, std::wstring(L" ") + kMediaClassMusic + L" ");
         m.Set(L"WM/AlbumTitle", L"Album");
       },
       {{kAlbumTitle, u"Album"}}},
      {"a video", [](CFakeMedia& m) { m.Set(kMediaClassAttribute, kMediaClassVideo); m.Set(L"Title", L"Clip"); }, {}},
      {"the music class in small letters",
       [](CFakeMedia& m) {
         m.Set(kMediaClassAttribute, L"{d1607dbc-e323-4be2-86a1-48a42a28441e}");
         m.Set(L"Title", L"Song");
       },
       {}},
      {"a media class that cannot be read",
       [](CFakeMedia& m) {
         m.Attribute(kMediaClassAttribute).single = FakeValue::Failure();
         m.Set(L"Title", L"Song");
       },
       {}},
      {"no IWMPMedia3",
       [](CFakeMedia& m) {
         m.SetMedia3Available(false);
         m.Set(L"Title", L"Song");
       },
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pszName);
    CComPtr<CFakeMedia> spRecorded = MakeItem(row);
    CComPtr<CFakeMedia> spImported = MakeItem(row);
    EXPECT_EQ(Recorded(*spRecorded), Expected(row));
    EXPECT_EQ(Imported(*spImported), Expected(row));
    std::vector<std::wstring> importCalls = spImported->Calls();
    std::erase(importCalls, L"getItemInfo(UserPlayCount)");
    EXPECT_EQ(importCalls, spRecorded->Calls());
    EXPECT_EQ(spRecorded->RefCount(), 1);
    EXPECT_EQ(spImported->RefCount(), 1);
  }
}

}  // namespace
}  // namespace tallix
