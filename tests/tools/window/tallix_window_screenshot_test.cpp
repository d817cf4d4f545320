// Pictures of the Tallix window for a person to look at, at the DPI of the
// prefix (its LogPixels), in screenshots/ of the test build: the window on a
// file the plug-in saved, sorted by Value, with the live view of a plug-in
// object that is still counting (tallix-window-<dpi>dpi.png); the list's
// context menu (tallix-window-menu-<dpi>dpi.png); sorted by Rank with a
// selected row while the list has no focus (tallix-window-rank-<dpi>dpi.png);
// and the confirmation of
// the start from the player's counts (tallix-window-confirmation-<dpi>dpi.png).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/library_import/fake_library_registration.h"
#include "tests/tools/testing/child_process.h"
#include "tests/tools/testing/plugin_host.h"
#include "tests/tools/window/window_driver.h"
#include "tests/ui/screenshot.h"
#include "text/wide_text.h"
#include "tools/window/dpi_support.h"
#include "tools/window/import_confirmation_dialog.h"
#include "tools/window/window_ids.h"

namespace tallix::test {
namespace {

constexpr char kScreenshotDir[] = TALLIX_SCREENSHOT_DIR;  // a Unix path

std::vector<CComPtr<CFakeMedia>> Library() {
  std::vector<CComPtr<CFakeMedia>> plays;
  struct Track {
    const wchar_t* pszTitle;
    const wchar_t* pszArtist;
    const wchar_t* pszGenre;
    int nPlays;
  } const tracks[] = {
      {L"Paper Lanterns", L"The Glass Orchard", L"Indie Folk", 8},
      {L"Harbour at Four", L"The Glass Orchard", L"Indie Folk", 6},
      {L"Copper Sky", L"Tobias Wren", L"Synth Pop", 4},
      {L"Mar\u00E9 Azul", L"Sof\u00EDa Amaral", L"Bossa Nova", 4},
      {L"A Very Long Night on the Eastern Ring Road (Extended Mix)", L"Tobias Wren", L"Synth Pop", 3},
      {L"Saltwind", L"The Glass Orchard", L"Indie Folk", 2},
      {L"Chanson du Quai", L"Lucie Marchand", L"Chanson", 2},
      {L"\u6708\u306E\u5149", L"Haruka Sato", L"J-Pop", 1},
      {L"Bedroom Demo No. 3", L"Marla Quinn", L"Lo-Fi", 1},
  };
  for (const Track& track : tracks) {
    for (int i = 0; i < track.nPlays; ++i) plays.push_back(Song(track.pszTitle, track.pszArtist, {track.pszGenre}));
  }
  return plays;
}

TEST(TallixWindowScreenshot, AtThePrefixDpi) {
  // Run by window_at_dpi.sh, which sets the DPI first.
  const char* pszExpected = std::getenv("TALLIX_EXPECTED_DPI");
  if (!pszExpected) GTEST_SKIP() << "run at a DPI of its own";
  TempFolder folder(L"tallix_window_screenshot");
  const std::wstring file = folder.Path(L"TallixDB.dat");
  ASSERT_TRUE(SaveThroughThePlugin(Library(), file));

  PluginHost host;  // the player, counting on
  ASSERT_TRUE(host.IsRunning());
  host.Play(Song(L"Copper Sky", L"Tobias Wren"));
  host.Play(Song(L"Copper Sky", L"Tobias Wren"));
  host.Play(Song(L"Saltwind", L"The Glass Orchard"));

  WindowOptions options;
  options.strDatabasePath = FromWide(file.c_str());
  WindowUnderTest window(std::move(options));
  ASSERT_NE(window.Window(), nullptr);
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return window.Rows(IDC_LIVE).size() == 2; }));

  const UINT dpi = WindowDpi(window.Window());
  EXPECT_EQ(dpi, static_cast<UINT>(std::atoi(pszExpected)));
  // The layout and the font follow the DPI: an 8-point font or larger, a
  // filter box as tall as a line of it and more, and a window within the
  // screen's work area.
  LOGFONTW font{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(window.Control(IDC_VALUES), WM_GETFONT, 0, 0)), sizeof font,
               &font);
  EXPECT_GE(std::abs(font.lfHeight), static_cast<LONG>(8 * dpi / 72));
  RECT filter{};
  ::GetWindowRect(window.Control(IDC_FILTER), &filter);
  EXPECT_GT(filter.bottom - filter.top, std::abs(font.lfHeight));
  RECT frame{}, work{};
  ::GetWindowRect(window.Window(), &frame);
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_LE(frame.right - frame.left, work.right - work.left);
  EXPECT_LE(frame.bottom - frame.top, work.bottom - work.top);

  // Sorted by Value, A to Z, and everything painted.
  window.ClickHeader(1);
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return window.SortArrow(1) == HDF_SORTUP; }));
  window.Command(IDM_REFRESH);
  window.Sync();
  ::RedrawWindow(window.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ::Sleep(500);
  const std::wstring suffix = std::to_wstring(dpi) + L"dpi.png";
  EXPECT_TRUE(SaveScreenshot(kScreenshotDir, L"tallix-window-" + suffix));

  // The context menu of the third row.
  window.RightClickRow(2);
  ASSERT_NE(window.WaitForPopupMenu(), nullptr);
  ::Sleep(300);
  EXPECT_TRUE(SaveScreenshot(kScreenshotDir, L"tallix-window-menu-" + suffix));
  ::PostMessageW(::FindWindowW(L"#32768", nullptr), WM_KEYDOWN, VK_ESCAPE, 1);
  window.Sync();

  // Sorted by Rank, its arrow beside the title, and a selected row while
  // the filter has the focus: the inactive selection, with its bar.
  window.ClickHeader(0);
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return window.SortArrow(0) == HDF_SORTUP; }));
  window.OnWindowThread([&] {
    LVITEMW item{};
    item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(window.Control(IDC_VALUES), LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&item));
    ::SetFocus(window.Control(IDC_FILTER));
    ::RedrawWindow(window.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  });
  ::Sleep(500);
  EXPECT_TRUE(SaveScreenshot(kScreenshotDir, L"tallix-window-rank-" + suffix));
  host.Release();
  DeleteDatabaseFile();
}

TEST(TallixWindowScreenshot, TheConfirmationAtThePrefixDpi) {
  const char* pszExpected = std::getenv("TALLIX_EXPECTED_DPI");
  if (!pszExpected) GTEST_SKIP() << "run at a DPI of its own";
  const FakeLibraryRegistration registration(BuildPath(TALLIX_FAKE_LIBRARY_DLL));
  ASSERT_TRUE(registration.IsRegistered());
  TempFolder folder(L"tallix_window_confirmation");
  WindowOptions options;
  options.strDatabasePath = FromWide(folder.Path(L"TallixDB.dat").c_str());
  WindowUnderTest window(std::move(options));
  ASSERT_NE(window.Window(), nullptr);
  window.Command(IDM_IMPORT_LIBRARY);
  HWND hDialog = window.WaitForDialog(kImportConfirmationTitle);
  ASSERT_NE(hDialog, nullptr);
  ::RedrawWindow(hDialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ::Sleep(500);
  EXPECT_TRUE(SaveScreenshot(kScreenshotDir, L"tallix-window-confirmation-" + std::to_wstring(WindowDpi(window.Window())) +
                                                 L"dpi.png"));
  ::PostMessageW(hDialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace
}  // namespace tallix::test
