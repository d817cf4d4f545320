// The plug-in object's start and stop as a client sees them: the first
// snapshot from the database file, the named signals, the server mutex, and
// the save at the last release.
#include <cstring>
#include <string>

#include "stats/database_file.h"
#include "stats/database_path.h"
#include "tests/player/plugin_fixture.h"
#include "text/wide_text.h"

namespace tallix::test {
namespace {

class LifecycleTest : public PluginTest {
 protected:
  // Counts `nPlays` plays of one music item in a new object and lets it go.
  void RunObjectThatPlays(int nPlays) {
    CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
    CComPtr<CFakeCore> spCore = CFakeCore::Create();
    CComPtr<CFakeMedia> spMedia = CFakeMedia::CreateMusic();
    spMedia->Set(L"Title", L"Song").Set(L"WM/AlbumArtist", L"Band");
    ASSERT_EQ(spPlugin->SetCore(spCore), S_OK);
    for (int i = 0; i < nPlays; ++i) spCore->PlayItem(spMedia);
    ASSERT_EQ(spPlugin->SetCore(nullptr), S_OK);
  }
  static DWORD Poll(const UniqueHandle& h) { return ::WaitForSingleObject(h.get(), 0); }
};

TEST_F(LifecycleTest, TheFirstSnapshotHoldsTheCountsOfTheDatabaseFile) {
  RunObjectThatPlays(2);
  ASSERT_TRUE(DatabaseFileExists());
  std::memset(&Block(), 0, sizeof(Block()));  // forget what the first object published

  CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
  EXPECT_EQ(Block().header.nListCount, 7u);
  EXPECT_EQ(Block().header.nItemsPerList, 10u);
  EXPECT_EQ(Block().header.nCharsPerText, 40u);
  EXPECT_STREQ(Block().lists[0].szTitle, L"Title");
  EXPECT_STREQ(Block().lists[6].szTitle, L"Language");
  EXPECT_EQ(Published(0), (PublishedCounts{{L"Song (Band)", 2}}));
  EXPECT_EQ(Published(2), (PublishedCounts{{L"Band", 2}}));

  spPlugin = nullptr;
  EXPECT_EQ(Published(0), (PublishedCounts{{L"Song (Band)", 2}})) << "the block keeps its last snapshot";
}

TEST_F(LifecycleTest, TheLastReleaseSavesOnlyWhatChanged) {
  RunObjectThatPlays(0);
  EXPECT_FALSE(DatabaseFileExists()) << "an unchanged store writes nothing";

  RunObjectThatPlays(1);
  EXPECT_TRUE(DatabaseFileExists());

  {
    CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();  // loads the file, changes nothing
    DeleteDatabaseFile();
  }
  EXPECT_FALSE(DatabaseFileExists());
}

TEST_F(LifecycleTest, RefreshIsSetOnceAtStartAndShutdownOnceAtTheLastRelease) {
  UniqueHandle hRefresh(::CreateEventW(nullptr, FALSE, FALSE, TALLIX_REFRESH_EVENT_NAME));
  UniqueHandle hShutdown(::CreateEventW(nullptr, FALSE, FALSE, TALLIX_SHUTDOWN_EVENT_NAME));
  ASSERT_TRUE(hRefresh && hShutdown);

  CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
  EXPECT_EQ(Poll(hRefresh), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(Poll(hRefresh), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(Poll(hShutdown), static_cast<DWORD>(WAIT_TIMEOUT));

  spPlugin = nullptr;
  EXPECT_EQ(Poll(hShutdown), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(Poll(hRefresh), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(LifecycleTest, TheSignalsExistOnlyWhileTheObjectLives) {
  {
    CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
    for (const wchar_t* pszName : {TALLIX_REFRESH_EVENT_NAME, TALLIX_SHUTDOWN_EVENT_NAME}) {
      EXPECT_TRUE(UniqueHandle(::OpenEventW(SYNCHRONIZE, FALSE, pszName))) << pszName;
    }
    EXPECT_TRUE(UniqueHandle(::OpenMutexW(SYNCHRONIZE, FALSE, TALLIX_SERVER_MUTEX_NAME)));
  }
  // Closed at final release: with no other holder, the names are gone.
  EXPECT_FALSE(UniqueHandle(::OpenEventW(SYNCHRONIZE, FALSE, TALLIX_REFRESH_EVENT_NAME)));
  EXPECT_FALSE(UniqueHandle(::OpenEventW(SYNCHRONIZE, FALSE, TALLIX_SHUTDOWN_EVENT_NAME)));
  EXPECT_FALSE(UniqueHandle(::OpenMutexW(SYNCHRONIZE, FALSE, TALLIX_SERVER_MUTEX_NAME)));
}

TEST_F(LifecycleTest, WithoutAUsableBlockPlaysAreStillCountedAndSaved) {
  // A client holds a smaller object of the block's name: the plug-in cannot
  // map its 6452 bytes and runs on without its output.
  m_pClientView.reset();
  UniqueHandle hSmallBlock(
      ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, TALLIX_SHARED_LIST_NAME));
  ASSERT_TRUE(hSmallBlock);
  {
    CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
    ASSERT_TRUE(spPlugin);
    EXPECT_EQ(ServerOf(spPlugin)->m_pSharedList->GetView(), nullptr);
    CComPtr<CFakeCore> spCore = CFakeCore::Create();
    CComPtr<CFakeMedia> spMedia = CFakeMedia::CreateMusic();
    spMedia->Set(L"Title", L"Song");
    ASSERT_EQ(spPlugin->SetCore(spCore), S_OK);
    spCore->PlayItem(spMedia);
    EXPECT_TRUE(ServerOf(spPlugin)->m_pDatabase->m_bDirty);
    ASSERT_EQ(spPlugin->SetCore(nullptr), S_OK);
  }
  EXPECT_TRUE(DatabaseFileExists());
  hSmallBlock.reset();

  // The next object, with the block back, publishes the saved play.
  m_pClientView = std::make_unique<CSharedList>(TALLIX_SHARED_LIST_NAME, false);
  m_pClientView->Open();
  ASSERT_NE(m_pClientView->GetView(), nullptr);
  CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
  EXPECT_EQ(Published(0), (PublishedCounts{{L"Song", 1}}));
}

TEST_F(LifecycleTest, APlayerThatLetsGoFromInsideARecordingCallStillHasThePlaySaved) {
  // The player's own call during which it drops the plug-in: on the core, or
  // on the item for a single or a multiple value.
  for (const std::wstring call : {L"get_currentMedia", L"getItemInfo(Title)", L"getItemInfoByType(WM/Genre,0)"}) {
    SCOPED_TRACE(call);
    DeleteDatabaseFile();
    CComPtr<CFakeCore> spCore = CFakeCore::Create();
    CComPtr<CFakeMedia> spMedia = CFakeMedia::CreateMusic();
    spMedia->Set(L"Title", L"Song").Set(L"WM/Genre", L"Rock");
    spCore->SetCurrentMedia(spMedia);
    IWMPPluginUI* pPlugin = CreatePlugin().Detach();
    ASSERT_TRUE(pPlugin);
    ASSERT_EQ(pPlugin->SetCore(spCore), S_OK);
    UniqueHandle hShutdown(::OpenEventW(SYNCHRONIZE, FALSE, TALLIX_SHUTDOWN_EVENT_NAME));
    ASSERT_TRUE(hShutdown);

    bool bReleased = false;
    const auto releaseOnce = [&](const std::wstring& made) {
      if (bReleased || made != call) return;
      bReleased = true;
      pPlugin->SetCore(nullptr);
      pPlugin->Release();
    };
    spCore->SetCallHook(releaseOnce);
    spMedia->SetCallHook(releaseOnce);
    // The event goes to the player's own pointer, without a reference of the
    // call's own: nothing but the object itself keeps it alive.
    static_cast<IWMPEvents*>(ServerOf(pPlugin))->PlayStateChange(wmppsMediaEnded);
    spCore->SetCallHook(nullptr);
    spMedia->SetCallHook(nullptr);
    ASSERT_TRUE(bReleased);
    EXPECT_EQ(Poll(hShutdown), static_cast<DWORD>(WAIT_OBJECT_0)) << "the object outlived the recording";

    // The object went once the play was recorded, and saved it.
    CComPtr<IWMPPluginUI> spNext = CreatePlugin();
    EXPECT_EQ(Published(0), (PublishedCounts{{L"Song", 1}}));
    EXPECT_EQ(Published(5), (PublishedCounts{{L"Rock", 1}}));
    EXPECT_EQ(spCore->RefCount(), 1);
    EXPECT_EQ(spMedia->RefCount(), 2);
  }
}

// A client that waits for the shutdown event, and reads the database file
// the moment it fires.
struct ShutdownWatcher {
  UniqueHandle hShutdown{::OpenEventW(SYNCHRONIZE, FALSE, TALLIX_SHUTDOWN_EVENT_NAME)};
  UniqueHandle hHolding{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  DWORD dwWaitDuringHold = WAIT_FAILED;
  DWORD dwWait = WAIT_FAILED;
  CPlayDatabase seen;

  // The file is held for a moment first, as a scanner holds it: the save
  // waits for it, so that a shutdown signalled before the save would fire
  // while the file still holds the old counts.
  static DWORD WINAPI Run(void* pParameter) {
    auto& self = *static_cast<ShutdownWatcher*>(pParameter);
    const CSharedString strPath = GetDatabasePath();
    {
      UniqueFileHandle hold(::CreateFileW(AsWide(strPath), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
      ::SetEvent(self.hHolding.get());
      self.dwWaitDuringHold = ::WaitForSingleObject(self.hShutdown.get(), 300);
    }
    self.dwWait = self.dwWaitDuringHold == WAIT_OBJECT_0 ? WAIT_OBJECT_0
                                                         : ::WaitForSingleObject(self.hShutdown.get(), 10000);
    if (self.dwWait == WAIT_OBJECT_0) LoadDatabaseFile(self.seen, strPath);
    return 0;
  }
};

TEST_F(LifecycleTest, WhenTheShutdownEventFiresTheNewCountsAreAlreadyInTheFile) {
  RunObjectThatPlays(1);
  CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
  CComPtr<CFakeCore> spCore = CFakeCore::Create();
  CComPtr<CFakeMedia> spMedia = CFakeMedia::CreateMusic();
  spMedia->Set(L"Title", L"Song").Set(L"WM/AlbumArtist", L"Band");
  ASSERT_EQ(spPlugin->SetCore(spCore), S_OK);
  spCore->PlayItem(spMedia);
  ASSERT_EQ(spPlugin->SetCore(nullptr), S_OK);

  ShutdownWatcher watcher;
  ASSERT_TRUE(watcher.hShutdown);
  UniqueHandle hThread(::CreateThread(nullptr, 0, &ShutdownWatcher::Run, &watcher, 0, nullptr));
  ASSERT_TRUE(hThread);
  ASSERT_EQ(::WaitForSingleObject(watcher.hHolding.get(), 5000), static_cast<DWORD>(WAIT_OBJECT_0));
  spPlugin = nullptr;
  ASSERT_EQ(::WaitForSingleObject(hThread.get(), 15000), static_cast<DWORD>(WAIT_OBJECT_0));

  EXPECT_EQ(watcher.dwWaitDuringHold, static_cast<DWORD>(WAIT_TIMEOUT)) << "shutdown was signalled before the save";
  ASSERT_EQ(watcher.dwWait, static_cast<DWORD>(WAIT_OBJECT_0));
  ASSERT_EQ(watcher.seen.m_lists[0].GetCount(), 1);
  EXPECT_EQ(watcher.seen.m_lists[0].GetAt(0).nCount, 2);
}

// The player's thread, played by a thread of the test: it creates the object,
// lets it go when told, and ends when told.
struct PlayerThread {
  UniqueHandle hCreated{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  UniqueHandle hRelease{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  UniqueHandle hReleased{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  UniqueHandle hEnd{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};

  static DWORD WINAPI Run(void* pParameter) {
    auto& self = *static_cast<PlayerThread*>(pParameter);
    {
      CComPtr<IWMPPluginUI> spPlugin;
      CTallixServer::CreateInstance(nullptr, __uuidof(IWMPPluginUI), reinterpret_cast<void**>(&spPlugin));
      ::SetEvent(self.hCreated.get());
      ::WaitForSingleObject(self.hRelease.get(), INFINITE);
    }
    ::SetEvent(self.hReleased.get());
    ::WaitForSingleObject(self.hEnd.get(), INFINITE);
    return 0;
  }
};

TEST_F(LifecycleTest, TheMutexIsHeldByTheCreatingThreadAndAbandonedWhenItEnds) {
  PlayerThread player;
  UniqueHandle hThread(::CreateThread(nullptr, 0, &PlayerThread::Run, &player, 0, nullptr));
  ASSERT_TRUE(hThread);
  ASSERT_EQ(::WaitForSingleObject(player.hCreated.get(), 5000), static_cast<DWORD>(WAIT_OBJECT_0));

  UniqueHandle hMutex(::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, TALLIX_SERVER_MUTEX_NAME));
  ASSERT_TRUE(hMutex);
  EXPECT_EQ(::WaitForSingleObject(hMutex.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));

  // The object closes its handle without releasing the mutex: the creating
  // thread still owns it.
  ::SetEvent(player.hRelease.get());
  ASSERT_EQ(::WaitForSingleObject(player.hReleased.get(), 5000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(::WaitForSingleObject(hMutex.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));

  ::SetEvent(player.hEnd.get());
  ASSERT_EQ(::WaitForSingleObject(hThread.get(), 5000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(::WaitForSingleObject(hMutex.get(), 0), static_cast<DWORD>(WAIT_ABANDONED));
  ::ReleaseMutex(hMutex.get());
}

}  // namespace
}  // namespace tallix::test
