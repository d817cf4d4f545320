// The properties dialog as the player shows it: through DisplayPropertyPage
// of a plug-in object of TallixServer.dll, in a real window, driven from a
// second thread like a user would.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/ui/property_dialog_fixture.h"
#include "ui/property_dialog_ids.h"

namespace tallix::test {
namespace {

TEST_F(PropertyDialogTest, OpensWithTheDefaultsAndOkKeepsThem) {
  EXPECT_EQ(S_OK, ShowDialog([](CDialogDriver& driver, HWND hDlg) {
    EXPECT_EQ(BST_UNCHECKED, driver.CheckState(hDlg, IDC_MARKBLANK));
    EXPECT_EQ(BST_UNCHECKED, driver.CheckState(hDlg, IDC_SONGSTARTS));
    EXPECT_EQ(BST_CHECKED, driver.CheckState(hDlg, IDC_SONGENDS));
    PressAndWaitUntilClosed(driver, hDlg, IDOK);
  }));
  ExpectShownSettings(BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED);

  CComPtr<CFakeMedia> spSong = MusicItem(L"Song");
  ItemOpened(spSong);
  EXPECT_EQ(0, TitleCount(L"Song"));
  ItemEnded(spSong);
  EXPECT_EQ(1, TitleCount(L"Song"));
  ItemEnded(MusicItem(L""));
  EXPECT_EQ(0, TitleCount(L"<Unknown>"));
}

TEST_F(PropertyDialogTest, SongStartsAndOkCountAPlayWhenTheItemOpens) {
  EXPECT_EQ(S_OK, ShowDialog([](CDialogDriver& driver, HWND hDlg) {
    driver.Click(hDlg, IDC_SONGSTARTS);
    EXPECT_EQ(BST_CHECKED, driver.CheckState(hDlg, IDC_SONGSTARTS));
    EXPECT_EQ(BST_UNCHECKED, driver.CheckState(hDlg, IDC_SONGENDS));
    PressAndWaitUntilClosed(driver, hDlg, IDOK);
  }));

  CComPtr<CFakeMedia> spSong = MusicItem(L"Song");
  ItemOpened(spSong);
  EXPECT_EQ(1, TitleCount(L"Song"));
  ItemEnded(spSong);
  EXPECT_EQ(1, TitleCount(L"Song"));

  ExpectShownSettings(BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED);
}

TEST_F(PropertyDialogTest, MarkBlankAndEnterCountABlankTitleAsUnknown) {
  EXPECT_EQ(S_OK, ShowDialog([](CDialogDriver& driver, HWND hDlg) {
    driver.Click(hDlg, IDC_MARKBLANK);
    EXPECT_EQ(BST_CHECKED, driver.CheckState(hDlg, IDC_MARKBLANK));
    // The check box has the focus, so Enter presses OK, the default button.
    driver.PostKey(VK_RETURN);
    EXPECT_TRUE(driver.WaitUntilGone(hDlg)) << "the dialog stayed open";
  }));

  ItemEnded(MusicItem(L"  "));
  EXPECT_EQ(1, TitleCount(L"<Unknown>"));

  ExpectShownSettings(BST_CHECKED, BST_UNCHECKED, BST_CHECKED);
}

TEST_F(PropertyDialogTest, StoredSettingsAreShownOnReopeningAndANewObjectStartsWithTheDefaults) {
  EXPECT_EQ(S_OK, ShowDialog([](CDialogDriver& driver, HWND hDlg) {
    driver.Click(hDlg, IDC_MARKBLANK);
    driver.Click(hDlg, IDC_SONGSTARTS);
    PressAndWaitUntilClosed(driver, hDlg, IDOK);
  }));
  ExpectShownSettings(BST_CHECKED, BST_CHECKED, BST_UNCHECKED);
  // OK without a change stores the same values again.
  EXPECT_EQ(S_OK, ShowDialog([](CDialogDriver& driver, HWND hDlg) { PressAndWaitUntilClosed(driver, hDlg, IDOK); }));
  ExpectShownSettings(BST_CHECKED, BST_CHECKED, BST_UNCHECKED);

  RestartPlugin();
  ExpectShownSettings(BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED);
}

TEST_F(PropertyDialogTest, CancelEscAndTheCloseBoxDropTheChanges) {
  struct Dismissal {
    const char* pszName;
    void (*pDismiss)(CDialogDriver& driver, HWND hDlg);
  };
  const Dismissal dismissals[] = {
      {"Cancel button", [](CDialogDriver& driver, HWND hDlg) { driver.PostClick(hDlg, IDCANCEL); }},
      {"Esc key", [](CDialogDriver& driver, HWND) { driver.PostKey(VK_ESCAPE); }},
      {"close box", [](CDialogDriver&, HWND hDlg) { ::PostMessageW(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const Dismissal& dismissal : dismissals) {
    SCOPED_TRACE(dismissal.pszName);
    EXPECT_EQ(S_OK, ShowDialog([&](CDialogDriver& driver, HWND hDlg) {
      driver.Click(hDlg, IDC_MARKBLANK);
      driver.Click(hDlg, IDC_SONGSTARTS);
      dismissal.pDismiss(driver, hDlg);
      EXPECT_TRUE(driver.WaitUntilGone(hDlg)) << "the dialog stayed open";
    }));
    ExpectShownSettings(BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED);
  }

  CComPtr<CFakeMedia> spSong = MusicItem(L"Song");
  ItemOpened(spSong);
  EXPECT_EQ(0, TitleCount(L"Song"));
}

TEST_F(PropertyDialogTest, OkWithNeitherChoiceShowsTheErrorUntilOneIsChosen) {
  EXPECT_EQ(S_OK, ShowDialog([](CDialogDriver& driver, HWND hDlg) {
    driver.Click(hDlg, IDC_MARKBLANK);
    driver.SetCheckState(hDlg, IDC_SONGENDS, BST_UNCHECKED);
    ExpectChoiceError(driver, hDlg);
    ExpectChoiceError(driver, hDlg);
    driver.Click(hDlg, IDC_SONGSTARTS);
    PressAndWaitUntilClosed(driver, hDlg, IDOK);
  }));
  ExpectShownSettings(BST_CHECKED, BST_CHECKED, BST_UNCHECKED);
}

TEST_F(PropertyDialogTest, OkWithBothChoicesShowsTheErrorAndStoresNothing) {
  EXPECT_EQ(S_OK, ShowDialog([](CDialogDriver& driver, HWND hDlg) {
    driver.Click(hDlg, IDC_MARKBLANK);
    driver.SetCheckState(hDlg, IDC_SONGSTARTS, BST_CHECKED);
    driver.SetCheckState(hDlg, IDC_SONGENDS, BST_CHECKED);
    ExpectChoiceError(driver, hDlg);
    PressAndWaitUntilClosed(driver, hDlg, IDCANCEL);
  }));
  ExpectShownSettings(BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED);
}

TEST_F(PropertyDialogTest, ClearAnsweredNoChangesNothing) {
  ItemEnded(MusicItem(L"Song"));
  CRefreshEvent refresh;
  ASSERT_TRUE(refresh.IsOpen());
  refresh.WasSet();  // the plug-in object's start-up signal

  EXPECT_EQ(S_OK, ShowDialog([&](CDialogDriver& driver, HWND hDlg) {
    AnswerClear(driver, hDlg, IDNO);
    EXPECT_EQ(1, TitleCount(L"Song"));
    PressAndWaitUntilClosed(driver, hDlg, IDCANCEL);
  }));
  EXPECT_FALSE(refresh.WasSet());
  EXPECT_EQ(1, TitleCount(L"Song"));
}

TEST_F(PropertyDialogTest, ClearAnsweredYesEmptiesEveryListSignalsClientsAndKeepsTheDialogOpen) {
  CComPtr<CFakeMedia> spSong = MusicItem(L"Song");
  spSong->Set(L"WM/AlbumTitle", L"Album")
      .Set(L"WM/AlbumArtist", L"Band")
      .Set(L"WM/Composer", L"Composer")
      .Set(L"Author", L"Artist")
      .Set(L"WM/Genre", L"Rock")
      .Set(L"WM/Language", L"English");
  ItemEnded(spSong);
  ItemEnded(spSong);
  SharedListSnapshot before{};
  ASSERT_TRUE(ReadSharedList(before));
  for (const SharedListBlock& list : before.lists) ASSERT_EQ(2, list.items[0].nCount) << FieldText(list.szTitle);
  CRefreshEvent refresh;
  ASSERT_TRUE(refresh.IsOpen());
  refresh.WasSet();

  EXPECT_EQ(S_OK, ShowDialog([&](CDialogDriver& driver, HWND hDlg) {
    driver.Click(hDlg, IDC_MARKBLANK);
    AnswerClear(driver, hDlg, IDYES);
    EXPECT_TRUE(refresh.WasSet());
    SharedListSnapshot after{};
    ASSERT_TRUE(ReadSharedList(after));
    EXPECT_EQ(0, std::memcmp(&before.header, &after.header, sizeof(after.header)));
    for (size_t nList = 0; nList < TALLIX_LIST_COUNT; ++nList) {
      EXPECT_FALSE(FieldText(after.lists[nList].szTitle).empty());
      EXPECT_EQ(FieldText(before.lists[nList].szTitle), FieldText(after.lists[nList].szTitle));
      for (const SharedListItem& item : after.lists[nList].items) {
        EXPECT_EQ(L"", FieldText(item.szText));
        EXPECT_EQ(0, item.nCount);
      }
    }
    // The controls keep their states.
    EXPECT_EQ(BST_CHECKED, driver.CheckState(hDlg, IDC_MARKBLANK));
    EXPECT_EQ(BST_CHECKED, driver.CheckState(hDlg, IDC_SONGENDS));
    PressAndWaitUntilClosed(driver, hDlg, IDCANCEL);
  }));

  // Cancel undoes neither the clear nor keeps the choices made.
  EXPECT_EQ(0, TitleCount(L"Song (Band)"));
  ExpectShownSettings(BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED);
  // The emptied store is what the plug-in object saves.
  RestartPlugin();
  EXPECT_EQ(0, TitleCount(L"Song (Band)"));
  ItemEnded(spSong);
  EXPECT_EQ(1, TitleCount(L"Song (Band)"));
}

TEST_F(PropertyDialogTest, WebLinkOpensString104AndTheDialogStaysOpen) {
  const std::wstring strAddress = CServerModule::Get().LoadModuleString(104);
  ASSERT_FALSE(strAddress.empty());
  // The prefix opens web addresses with the URL recorder, never a browser.
  std::wstring strRecord(::GetTempPathW(0, nullptr), L'\0');
  ASSERT_FALSE(strRecord.empty());
  strRecord.resize(::GetTempPathW(static_cast<DWORD>(strRecord.size()), strRecord.data()));
  strRecord += L"tallix_url_record.txt";
  ::DeleteFileW(strRecord.c_str());
  ASSERT_TRUE(::SetEnvironmentVariableW(L"TALLIX_URL_RECORD", strRecord.c_str()));

  EXPECT_EQ(S_OK, ShowDialog([&](CDialogDriver& driver, HWND hDlg) {
    EXPECT_EQ(strAddress, driver.ItemText(hDlg, IDC_WEBLINK));
    driver.PostClick(hDlg, IDC_WEBLINK);
    const ULONGLONG nDeadline = ::GetTickCount64() + kWindowWaitMs;
    while (::GetFileAttributesW(strRecord.c_str()) == INVALID_FILE_ATTRIBUTES && ::GetTickCount64() < nDeadline) {
      ::Sleep(50);
    }
    EXPECT_TRUE(driver.IsResponsive(hDlg)) << "the dialog closed";
    PressAndWaitUntilClosed(driver, hDlg, IDCANCEL);
  }));

  // The recorder's move may still hold the record with delete access.
  UniqueFileHandle record(::CreateFileW(strRecord.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(record) << "the web address was not opened";
  std::wstring strCommandLine(4096, L'\0');
  DWORD nRead = 0;
  ASSERT_TRUE(::ReadFile(record.get(), strCommandLine.data(), 4096 * sizeof(wchar_t), &nRead, nullptr));
  strCommandLine.resize(nRead / sizeof(wchar_t));
  EXPECT_NE(std::wstring::npos, strCommandLine.find(L"\"" + strAddress + L"\"")) << strCommandLine;
  ::DeleteFileW(strRecord.c_str());
}

// The child of a dialog with this class and text, or null.
HWND FindChild(HWND hDlg, std::wstring_view className, std::wstring_view text) {
  for (HWND hChild = ::GetWindow(hDlg, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    wchar_t szClass[32] = {};
    ::GetClassNameW(hChild, szClass, 32);
    if (::lstrcmpiW(szClass, std::wstring(className).c_str()) == 0 && CDialogDriver::Text(hChild) == text) {
      return hChild;
    }
  }
  return nullptr;
}

TEST_F(PropertyDialogTest, TheClearNoteFitsItsRectangleInTheDialogFont) {
  EXPECT_EQ(S_OK, ShowDialog([&](CDialogDriver& driver, HWND hDlg) {
    constexpr std::wstring_view kNote = L"Start all counting over from zero (does NOT affect your media)";
    HWND hNote = FindChild(hDlg, L"Static", kNote);
    ASSERT_TRUE(hNote) << "no note beside the Clear button";
    DWORD_PTR nFont = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(hNote, WM_GETFONT, 0, 0, SMTO_ABORTIFHUNG, 5000, &nFont));
    ASSERT_NE(0u, nFont) << "the note has no font of its own";
    RECT rcClient{};
    ASSERT_TRUE(::GetClientRect(hNote, &rcClient));

    // The text as the static control lays it out: wrapped at its width.
    HDC hdc = ::GetDC(hNote);
    ASSERT_TRUE(hdc);
    const HGDIOBJ hOldFont = ::SelectObject(hdc, reinterpret_cast<HFONT>(nFont));
    RECT rcText = {0, 0, rcClient.right, 0};
    const int nHeight = ::DrawTextW(hdc, kNote.data(), static_cast<int>(kNote.size()), &rcText,
                                    DT_CALCRECT | DT_WORDBREAK | DT_LEFT | DT_EXPANDTABS);
    ::SelectObject(hdc, hOldFont);
    ::ReleaseDC(hNote, hdc);
    EXPECT_GT(nHeight, 0);
    EXPECT_LE(rcText.bottom, rcClient.bottom) << "the note needs " << rcText.bottom << " pixels, its rectangle holds "
                                              << rcClient.bottom;
    EXPECT_LE(rcText.right, rcClient.right);
    PressAndWaitUntilClosed(driver, hDlg, IDCANCEL);
  }));
}

TEST_F(PropertyDialogTest, AReleaseFromInsideTheDialogLeavesTheObjectAliveUntilTheDialogCloses) {
  ItemEnded(MusicItem(L"Song"));
  // The player drops its reference while the dialog runs its message loop.
  UniqueHandle shutdown(::OpenEventW(SYNCHRONIZE, FALSE, TALLIX_SHUTDOWN_EVENT_NAME));
  ASSERT_TRUE(shutdown);
  IWMPPluginUI* pPlugin = m_spPlugin.Detach();
  CMessageLoopCall release([&] {
    pPlugin->SetCore(nullptr);
    pPlugin->Release();
  });
  HRESULT hr = E_FAIL;
  ShowWhileDriving([&] { hr = pPlugin->DisplayPropertyPage(m_playerWindow.get()); },
                   [&](CDialogDriver& driver, HWND hDlg) {
                     ASSERT_TRUE(release.Run()) << "the release did not run";
                     EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), ::WaitForSingleObject(shutdown.get(), 0))
                         << "the object went while its dialog ran";
                     // Clear still reaches a living object.
                     AnswerClear(driver, hDlg, IDYES);
                     EXPECT_EQ(0, TitleCount(L"Song"));
                     PressAndWaitUntilClosed(driver, hDlg, IDCANCEL);
                   });
  EXPECT_EQ(S_OK, hr);
  // The last release ran when the dialog closed, and saved the cleared store.
  EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), ::WaitForSingleObject(shutdown.get(), 0));
  RestartPlugin();
  EXPECT_EQ(0, TitleCount(L"Song"));
}

TEST_F(PropertyDialogTest, DisplayPropertyPageGivesOkWhenTheDialogCannotBeCreated) {
  // A window handle that names no window: the dialog cannot get its owner.
  UniqueWindow gone = CreatePlayerWindow(RECT{0, 0, 100, 100}, false);
  HWND hGone = gone.get();
  gone.reset();
  ASSERT_FALSE(::IsWindow(hGone));

  volatile LONG bReturned = FALSE;
  CDialogDriver driver(::GetCurrentThreadId());
  bool bShown = false;
  std::thread guard([&] { bShown = driver.CloseEverything(bReturned); });
  const HRESULT hr = m_spPlugin->DisplayPropertyPage(hGone);
  ::InterlockedExchange(&bReturned, TRUE);
  guard.join();
  EXPECT_EQ(S_OK, hr);
  EXPECT_FALSE(bShown);
}

}  // namespace
}  // namespace tallix::test
