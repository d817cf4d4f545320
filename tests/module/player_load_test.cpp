// The plug-in as the player loads it: by class id through COM, from the
// registration that regsvr32 wrote (player_load_test.sh runs regsvr32 before
// this program and removes the registration after it). The plays it records
// are read back from the shared block by name, as a client reads them.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <string>

#include "com/com_ptr.h"
#include "player/tallix_server_clsid.h"
#include "player/wmp_plugin_ui.h"
#include "player_standin/fake_player.h"
#include "snapshot/tallix_list.h"
#include "stats/database_path.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

void DeleteDatabaseFile() {
  const CSharedString path = GetDatabasePath();
  if (!path.IsEmpty()) ::DeleteFileW(reinterpret_cast<const wchar_t*>(path.GetData()));
}

std::wstring TextOf(const TallixTextUnit* pText) {
  std::wstring text(pText, TALLIX_CHARS_PER_TEXT);
  return text.substr(0, text.find(L'\0'));
}

class PlayerLoadTest : public ::testing::Test {
 protected:
  // A fresh start: no counts from earlier runs.
  void SetUp() override {
    ASSERT_EQ(m_hrCom, S_OK);
    DeleteDatabaseFile();
  }
  void TearDown() override {
    DeleteDatabaseFile();
    if (SUCCEEDED(m_hrCom)) ::CoUninitialize();
  }

  // The player's thread is a single-threaded apartment.
  HRESULT m_hrCom = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
};

TEST_F(PlayerLoadTest, ThePlayerCreatesThePlugInByClassIdAndItsPlaysReachTheSharedBlock) {
  ASSERT_EQ(::GetModuleHandleW(L"TallixServer.dll"), nullptr);
  CComPtr<IWMPPluginUI> spPlugin;
  ASSERT_EQ(::CoCreateInstance(CLSID_TallixServer, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWMPPluginUI),
                               reinterpret_cast<void**>(&spPlugin)),
            S_OK);
  EXPECT_NE(::GetModuleHandleW(L"TallixServer.dll"), nullptr);

  CComPtr<CFakeCore> spCore = CFakeCore::Create();
  CComPtr<CFakeMedia> spMedia = CFakeMedia::CreateMusic();
  const LONG nCoreRefs = spCore->RefCount();
  const LONG nMediaRefs = spMedia->RefCount();
  spMedia->Set(L"Title", L"Night Drive").Set(L"WM/AlbumArtist", L"The Testers").Set(L"Author", L"Ana Lyst");
  ASSERT_EQ(spPlugin->SetCore(spCore), S_OK);
  spCore->PlayItem(spMedia);

  // A client opens the block by name and keeps it past the plug-in's end.
  UniqueHandle hMapping(::OpenFileMappingW(FILE_MAP_READ, FALSE, TALLIX_SHARED_LIST_NAME));
  ASSERT_TRUE(hMapping);
  UniqueMappedView view(::MapViewOfFile(hMapping.get(), FILE_MAP_READ, 0, 0, TALLIX_SHARED_LIST_SIZE));
  ASSERT_TRUE(view);
  UniqueHandle hShutdown(::OpenEventW(SYNCHRONIZE, FALSE, TALLIX_SHUTDOWN_EVENT_NAME));
  ASSERT_TRUE(hShutdown);
  EXPECT_EQ(::WaitForSingleObject(hShutdown.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));

  EXPECT_EQ(spPlugin->SetCore(nullptr), S_OK);
  spPlugin.Release();
  EXPECT_EQ(::WaitForSingleObject(hShutdown.get(), 0), WAIT_OBJECT_0);
  spCore->SetCurrentMedia(nullptr);  // the core's own reference
  EXPECT_EQ(spCore->RefCount(), nCoreRefs);
  EXPECT_EQ(spMedia->RefCount(), nMediaRefs);

  const auto* pSnapshot = static_cast<const SharedListSnapshot*>(view.get());
  EXPECT_EQ(pSnapshot->header.nListCount, 7u);
  const SharedListBlock& titles = pSnapshot->lists[0];
  EXPECT_EQ(TextOf(titles.szTitle), L"Title");
  EXPECT_EQ(TextOf(titles.items[0].szText), L"Night Drive (The Testers)");
  EXPECT_EQ(titles.items[0].nCount, 1);
  const SharedListBlock& artists = pSnapshot->lists[4];
  EXPECT_EQ(TextOf(artists.szTitle), L"Artist");
  EXPECT_EQ(TextOf(artists.items[0].szText), L"Ana Lyst");
  EXPECT_EQ(artists.items[0].nCount, 1);

  // With nothing alive the module says it may go, and COM lets it go.
  ::CoFreeUnusedLibrariesEx(0, 0);
  EXPECT_EQ(::GetModuleHandleW(L"TallixServer.dll"), nullptr);
}

}  // namespace
}  // namespace tallix
