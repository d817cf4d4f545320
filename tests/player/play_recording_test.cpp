// Recording a play through the fake player: which items count, how their
// values are read and cleaned, and what reaches the shared snapshot.
#include <functional>
#include <string>
#include <vector>

#include "tests/player/plugin_fixture.h"

namespace tallix::test {
namespace {

constexpr int kTitle = 0, kAlbumTitle = 1, kAlbumArtist = 2, kComposer = 3, kArtist = 4, kGenre = 5,
              kLanguage = 6;

class RecordingTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    m_spPlugin = CreatePlugin();
    ASSERT_TRUE(m_spPlugin);
    m_spCore = CFakeCore::Create();
    ASSERT_EQ(m_spPlugin->SetCore(m_spCore), S_OK);
    m_spMedia = CFakeMedia::CreateMusic();
  }
  void TearDown() override {
    if (m_spPlugin) {
      EXPECT_EQ(m_spPlugin->SetCore(nullptr), S_OK);
    }
    m_spPlugin = nullptr;
    m_spCore->SetCurrentMedia(nullptr);
    EXPECT_EQ(m_spCore->RefCount(), 1);
    EXPECT_EQ(m_spCore->ConnectionPoint().RefCount(), 1);
    EXPECT_EQ(m_spMedia->RefCount(), 1);
    PluginTest::TearDown();
  }

  CTallixServer& Server() { return *ServerOf(m_spPlugin); }

  // The item ends playing; with the default setting that records it. The
  // recording must give back every reference it took on the fake player.
  void PlayToTheEnd() {
    m_spCore->SetCurrentMedia(m_spMedia);
    const LONG nMediaRefs = m_spMedia->RefCount();
    const LONG nCoreRefs = m_spCore->RefCount();
    m_spCore->FirePlayStateChange(wmppsMediaEnded);
    EXPECT_EQ(m_spMedia->RefCount(), nMediaRefs);
    EXPECT_EQ(m_spCore->RefCount(), nCoreRefs);
  }
  bool SomethingCounted() {
    for (const auto& map : Server().m_pDatabase->m_maps) {
      if (map.begin() != map.end()) return true;
    }
    return false;
  }

  CComPtr<IWMPPluginUI> m_spPlugin;
  CComPtr<CFakeCore> m_spCore;
  CComPtr<CFakeMedia> m_spMedia;
};

// ---- Which items count ----

TEST_F(RecordingTest, OnlyTheTwoAudioClassesCountAsWholeCaseSensitiveTexts) {
  const std::wstring music = kMediaClassMusic;
  struct Case {
    FakeValue mediaClass;
    bool bCounted;
  } const cases[] = {
      {FakeValue::Text(kMediaClassMusic), true},
      {FakeValue::Text(kMediaClassAudio), true},
      {FakeValue::Text(L" \t" + music + L"\r\n "), true},       // white space around is ignored
      {FakeValue::Text(music + std::wstring(L"\0tail", 5)), true},  // the text ends at its NUL
      {FakeValue::Text(kMediaClassVideo), false},
      {FakeValue::Text(L"{d1607dbc-e323-4be2-86a1-48a42a28441e}"), false},  // other letter case
      {FakeValue::Text(music.substr(1)), false},
      {FakeValue::Text(music + L"x"), false},
      {FakeValue::Text(L""), false},
      {FakeValue::NullText(), false},
      {FakeValue::Failure(E_FAIL), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.mediaClass.text));
    Server().m_pDatabase->ClearAll();
    Server().m_pDatabase->m_bDirty = false;
    m_spMedia->Set(L"Title", L"Song");
    m_spMedia->Attribute(kMediaClassAttribute).single = c.mediaClass;
    ScribbleOnBlock();
    PlayToTheEnd();
    EXPECT_EQ(SomethingCounted(), c.bCounted);
    EXPECT_EQ(Server().m_pDatabase->m_bDirty, c.bCounted);
    EXPECT_EQ(BlockStillScribbled(), !c.bCounted) << "the snapshot is rewritten exactly when a play counts";
  }
}

TEST_F(RecordingTest, AnItemWithoutMedia3CountsNothingNotEvenItsTitle) {
  m_spMedia->Set(L"Title", L"Song");
  m_spMedia->SetMedia3Available(false);
  ScribbleOnBlock();
  PlayToTheEnd();
  EXPECT_FALSE(SomethingCounted());
  EXPECT_TRUE(BlockStillScribbled());
  EXPECT_EQ(m_spMedia->Calls(), std::vector<std::wstring>{L"QueryInterface(IWMPMedia3)"});
}

TEST_F(RecordingTest, NoCurrentItemOrAFailingCallCountsNothing) {
  m_spCore->SetCurrentMedia(nullptr);
  m_spCore->FirePlayStateChange(wmppsMediaEnded);
  m_spCore->SetCurrentMedia(m_spMedia);
  m_spCore->SetCurrentMediaResult(E_FAIL);
  m_spCore->FirePlayStateChange(wmppsMediaEnded);
  EXPECT_FALSE(SomethingCounted());
  EXPECT_TRUE(m_spMedia->Calls().empty());
  EXPECT_EQ(m_spCore->Calls().back(), L"get_currentMedia");
}

TEST_F(RecordingTest, WithoutACoreARecordingDoesNothing) {
  ASSERT_EQ(m_spPlugin->SetCore(nullptr), S_OK);
  Server().PlayStateChange(wmppsMediaEnded);
  EXPECT_FALSE(SomethingCounted());
}

// ---- The calls made on the item ----

TEST_F(RecordingTest, ReadsEachAttributeByItsMethodInCategoryOrderWithNoLanguage) {
  m_spMedia->Set(L"Title", L"Song").SetValues(L"WM/AlbumArtist", {L"Band", L"Guest"});
  PlayToTheEnd();
  const std::vector<std::wstring> expected = {
      L"QueryInterface(IWMPMedia3)",
      L"getItemInfo(WM/MediaClassPrimaryID)",
      L"getItemInfo(Title)",
      L"getItemInfo(WM/AlbumTitle)",
      L"getAttributeCountByType(WM/AlbumArtist)",
      L"getItemInfoByType(WM/AlbumArtist,0)",
      L"getItemInfoByType(WM/AlbumArtist,1)",
      L"getAttributeCountByType(WM/Composer)",
      L"getAttributeCountByType(Author)",
      L"getAttributeCountByType(WM/Genre)",
      L"getAttributeCountByType(WM/Language)",
  };
  EXPECT_EQ(m_spMedia->Calls(), expected);
}

// ---- What is counted ----

struct ValuesCase {
  const char* pszName;
  bool bMarkBlank;
  std::function<void(CFakeMedia&)> setUp;
  std::map<int, PublishedCounts> expected;  // lists not named here stay empty
};

void PrintTo(const ValuesCase& c, std::ostream* pOut) { *pOut << c.pszName; }

class RecordedValuesTest : public RecordingTest, public ::testing::WithParamInterface<ValuesCase> {};

TEST_P(RecordedValuesTest, CountsTheCleanedValues) {
  const ValuesCase& c = GetParam();
  Server().m_settings.m_bMarkBlank = c.bMarkBlank;
  c.setUp(*m_spMedia);
  UniqueHandle hRefresh(::OpenEventW(SYNCHRONIZE, FALSE, TALLIX_REFRESH_EVENT_NAME));
  ASSERT_TRUE(hRefresh);
  ::WaitForSingleObject(hRefresh.get(), 0);  // the set of start-up
  PlayToTheEnd();
  for (int i = 0; i < kCategoryCount; ++i) {
    auto it = c.expected.find(i);
    EXPECT_EQ(Published(i), it == c.expected.end() ? PublishedCounts{} : it->second) << "list " << i;
  }
  // A recorded play rewrites the block but never signals the refresh event.
  EXPECT_EQ(::WaitForSingleObject(hRefresh.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

const ValuesCase kValuesCases[] = {
    {"TitleIsTrimmedAndGetsTheAlbumArtist", false,
     [](CFakeMedia& m) { m.Set(L"Title", L"  Song  ").Set(L"WM/AlbumArtist", L"Band"); },
     {{kTitle, {{L"Song (Band)", 1}}}, {kAlbumArtist, {{L"Band", 1}}}}},
    {"EveryAlbumArtistCountsAndTheFirstGoesIntoTheTitle", false,
     [](CFakeMedia& m) { m.Set(L"Title", L"Song").SetValues(L"WM/AlbumArtist", {L"Band", L"Guest"}); },
     {{kTitle, {{L"Song (Band)", 1}}}, {kAlbumArtist, {{L"Band", 1}, {L"Guest", 1}}}}},
    {"ADuplicateValueCountsTwice", false, [](CFakeMedia& m) { m.SetValues(L"WM/Genre", {L"Rock", L"Rock"}); },
     {{kGenre, {{L"Rock", 2}}}}},
    {"EveryCategoryReadsItsOwnAttribute", false,
     [](CFakeMedia& m) {
       m.Set(L"Title", L"T").Set(L"WM/AlbumTitle", L"Al").Set(L"WM/Composer", L"C");
       m.SetValues(L"Author", {L"A1", L"A2"}).Set(L"WM/Genre", L"G").Set(L"WM/Language", L"L");
     },
     {{kTitle, {{L"T", 1}}},
      {kAlbumTitle, {{L"Al", 1}}},
      {kComposer, {{L"C", 1}}},
      {kArtist, {{L"A1", 1}, {L"A2", 1}}},
      {kGenre, {{L"G", 1}}},
      {kLanguage, {{L"L", 1}}}}},
    {"ABlankTitleBecomesTheSuffixAlone", false,
     [](CFakeMedia& m) { m.Set(L"Title", L" \t ").Set(L"WM/AlbumArtist", L"Band"); },
     {{kTitle, {{L" (Band)", 1}}}, {kAlbumArtist, {{L"Band", 1}}}}},
    {"AnUnreadableTitleIsBlank", false,
     [](CFakeMedia& m) {
       m.Set(L"WM/AlbumArtist", L"Band");
       m.Attribute(L"Title").single = FakeValue::Failure(E_FAIL);
     },
     {{kTitle, {{L" (Band)", 1}}}, {kAlbumArtist, {{L"Band", 1}}}}},
    {"ABlankAlbumTitleCountsNothing", false, [](CFakeMedia& m) { m.Set(L"Title", L"Song").Set(L"WM/AlbumTitle", L""); },
     {{kTitle, {{L"Song", 1}}}}},
    {"ABlankFirstAlbumArtistGivesNoSuffix", false,
     [](CFakeMedia& m) { m.Set(L"Title", L"Song").SetValues(L"WM/AlbumArtist", {L"  ", L"Band"}); },
     {{kTitle, {{L"Song", 1}}}, {kAlbumArtist, {{L"Band", 1}}}}},
    {"AFailingAlbumArtistCountGivesNoSuffix", false,
     [](CFakeMedia& m) {
       m.Set(L"Title", L"Song").Set(L"WM/AlbumArtist", L"Band");
       m.Attribute(L"WM/AlbumArtist").hrCount = E_FAIL;
     },
     {{kTitle, {{L"Song", 1}}}}},
    {"TextsEndAtTheirFirstNul", false,
     [](CFakeMedia& m) {
       m.Set(L"Title", std::wstring(L"Song\0hidden", 11)).Set(L"WM/AlbumArtist", std::wstring(L" Band \0x", 8));
     },
     {{kTitle, {{L"Song (Band)", 1}}}, {kAlbumArtist, {{L"Band", 1}}}}},
    {"NonTextAndFailingValuesAreBlank", false,
     [](CFakeMedia& m) {
       m.Attribute(L"WM/Composer").values = {FakeValue::Number(), FakeValue::Failure(E_FAIL),
                                             FakeValue::NullText(), FakeValue::Object(), FakeValue::Text(L"Bach")};
     },
     {{kComposer, {{L"Bach", 1}}}}},
    {"ACountBeyondTheValuesReadsFailingValues", false,
     [](CFakeMedia& m) {
       m.Set(L"WM/Genre", L"Jazz");
       m.Attribute(L"WM/Genre").nCount = 3;
     },
     {{kGenre, {{L"Jazz", 1}}}}},
    {"ANegativeCountReadsNothing", true,
     [](CFakeMedia& m) {
       m.Set(L"Title", L"T").Set(L"WM/AlbumTitle", L"Al").Set(L"WM/Genre", L"Jazz");
       m.Attribute(L"WM/Genre").nCount = -1;
     },
     {{kTitle, {{L"T", 1}}}, {kAlbumTitle, {{L"Al", 1}}}}},
    {"MarkBlankCountsABlankTitleAsUnknownWithoutSuffix", true,
     [](CFakeMedia& m) { m.Set(L"Title", L"").Set(L"WM/AlbumTitle", L"Al").Set(L"WM/AlbumArtist", L"Band"); },
     {{kTitle, {{L"<Unknown>", 1}}}, {kAlbumTitle, {{L"Al", 1}}}, {kAlbumArtist, {{L"Band", 1}}}}},
    {"MarkBlankCountsUnreadableSingleValuesAsUnknown", true,
     [](CFakeMedia& m) {
       m.Attribute(L"Title").single = FakeValue::Failure(E_FAIL);
       m.Attribute(L"WM/AlbumTitle").single = FakeValue::NullText();
     },
     {{kTitle, {{L"<Unknown>", 1}}}, {kAlbumTitle, {{L"<Unknown>", 1}}}}},
    {"MarkBlankCountsABlankAlbumArtistAndDropsTheSuffix", true,
     [](CFakeMedia& m) {
       m.Set(L"Title", L"Song").Set(L"WM/AlbumTitle", L"Al").SetValues(L"WM/AlbumArtist", {L"Band", L" "});
     },
     {{kTitle, {{L"Song", 1}}}, {kAlbumTitle, {{L"Al", 1}}}, {kAlbumArtist, {{L"Band", 1}, {L"<Unknown>", 1}}}}},
    {"MarkBlankCountsOnlyValuesThePlayerReports", true,
     [](CFakeMedia& m) { m.Set(L"Title", L"Song").Set(L"WM/AlbumTitle", L"Al").SetValues(L"WM/Genre", {}); },
     {{kTitle, {{L"Song", 1}}}, {kAlbumTitle, {{L"Al", 1}}}}},
    {"MarkBlankCountsNonTextAndFailingValuesAsUnknown", true,
     [](CFakeMedia& m) {
       m.Set(L"Title", L"Song").Set(L"WM/AlbumTitle", L"Al");
       m.Attribute(L"WM/Language").values = {FakeValue::Number(), FakeValue::Failure(E_FAIL),
                                             FakeValue::Object(), FakeValue::Text(L"en")};
     },
     {{kTitle, {{L"Song", 1}}}, {kAlbumTitle, {{L"Al", 1}}}, {kLanguage, {{L"<Unknown>", 3}, {L"en", 1}}}}},
    {"MarkBlankWithAFailingCountCountsNothingThere", true,
     [](CFakeMedia& m) {
       m.Set(L"Title", L"Song").Set(L"WM/AlbumTitle", L"Al").Set(L"WM/AlbumArtist", L"Band");
       m.Attribute(L"WM/AlbumArtist").hrCount = E_FAIL;
     },
     {{kTitle, {{L"Song", 1}}}, {kAlbumTitle, {{L"Al", 1}}}}},
};

INSTANTIATE_TEST_SUITE_P(Values, RecordedValuesTest, ::testing::ValuesIn(kValuesCases),
                         [](const ::testing::TestParamInfo<ValuesCase>& info) { return info.param.pszName; });

// ---- When a play counts ----

TEST_F(RecordingTest, TheTrackWhenSettingChoosesTheEventThatCounts) {
  struct Case {
    int32_t nTrackWhen;
    bool bOpenEvent;
    LONG nNewState;
    bool bCounted;
  } const cases[] = {
      {0, true, wmposMediaOpen, true},     {0, false, wmppsMediaEnded, false}, {1, false, wmppsMediaEnded, true},
      {1, true, wmposMediaOpen, false},    {2, true, wmposMediaOpen, false},   {2, false, wmppsMediaEnded, false},
      {-1, true, wmposMediaOpen, false},   {-1, false, wmppsMediaEnded, false}, {0, true, wmposMediaOpening, false},
      {0, false, wmposMediaOpen, false},   {1, false, wmppsPlaying, false},    {1, true, wmppsMediaEnded, false},
  };
  m_spMedia->Set(L"Title", L"Song");
  m_spCore->SetCurrentMedia(m_spMedia);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "track when " << c.nTrackWhen << (c.bOpenEvent ? " open " : " play ")
                                      << c.nNewState);
    Server().m_settings.m_nTrackWhen = c.nTrackWhen;
    m_spCore->ClearCalls();
    if (c.bOpenEvent) {
      m_spCore->FireOpenStateChange(c.nNewState);
    } else {
      m_spCore->FirePlayStateChange(c.nNewState);
    }
    EXPECT_EQ(m_spCore->Calls(), c.bCounted ? std::vector<std::wstring>{L"get_currentMedia"}
                                            : std::vector<std::wstring>{});
  }
}

TEST_F(RecordingTest, AWholePlayCountsOnceUnderEitherSetting) {
  m_spMedia->Set(L"Title", L"Song");
  for (int32_t nTrackWhen : {0, 1}) {
    Server().m_settings.m_nTrackWhen = nTrackWhen;
    m_spCore->PlayItem(m_spMedia);
  }
  EXPECT_EQ(Published(kTitle), (PublishedCounts{{L"Song", 2}}));
}

TEST_F(RecordingTest, NoOtherEventRecords) {
  m_spMedia->Set(L"Title", L"Song");
  m_spCore->SetCurrentMedia(m_spMedia);
  m_spCore->ClearCalls();
  for (int32_t nTrackWhen : {0, 1}) {
    Server().m_settings.m_nTrackWhen = nTrackWhen;
    IWMPEvents& events = Server();
    events.AudioLanguageChange(wmposMediaOpen);
    events.StatusChange();
    events.ScriptCommand(nullptr, nullptr);
    events.NewStream();
    events.Disconnect(wmppsMediaEnded);
    events.Buffering(VARIANT_TRUE);
    events.Error();
    events.Warning(wmposMediaOpen, wmppsMediaEnded, nullptr);
    events.EndOfStream(wmppsMediaEnded);
    events.PositionChange(0, 1);
    events.MarkerHit(wmposMediaOpen);
    events.DurationUnitChange(wmppsMediaEnded);
    events.CdromMediaChange(0);
    events.PlaylistChange(nullptr, wmplcUnknown);
    events.CurrentPlaylistChange(wmplcUnknown);
    events.CurrentPlaylistItemAvailable(nullptr);
    events.MediaChange(m_spMedia);
    events.CurrentMediaItemAvailable(nullptr);
    events.CurrentItemChange(m_spMedia);
    events.MediaCollectionChange();
    events.MediaCollectionAttributeStringAdded(nullptr, nullptr);
    events.MediaCollectionAttributeStringRemoved(nullptr, nullptr);
    events.MediaCollectionAttributeStringChanged(nullptr, nullptr, nullptr);
    events.PlaylistCollectionChange();
    events.PlaylistCollectionPlaylistAdded(nullptr);
    events.PlaylistCollectionPlaylistRemoved(nullptr);
    events.PlaylistCollectionPlaylistSetAsDeleted(nullptr, VARIANT_TRUE);
    events.ModeChange(nullptr, VARIANT_TRUE);
    events.MediaError(m_spMedia);
    events.OpenPlaylistSwitch(m_spMedia);
    events.DomainChange(nullptr);
    events.SwitchedToPlayerApplication();
    events.SwitchedToControl();
    events.PlayerDockedStateChange();
    events.PlayerReconnect();
    events.Click(1, 0, 0, 0);
    events.DoubleClick(1, 0, 0, 0);
    events.KeyDown(13, 0);
    events.KeyPress(13);
    events.KeyUp(13, 0);
    events.MouseDown(1, 0, 0, 0);
    events.MouseMove(1, 0, 0, 0);
    events.MouseUp(1, 0, 0, 0);
  }
  EXPECT_TRUE(m_spCore->Calls().empty());
  EXPECT_TRUE(m_spMedia->Calls().empty());
}

}  // namespace
}  // namespace tallix::test
