// The list of values as a person moves through it: type-ahead, Sort By from
// the keyboard, each category's own place, the place kept when the player
// closes and after an action, no reading under an open dialog, and the Help
// menu's guide and About box.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "stats/database_path.h"
#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/testing/child_process.h"
#include "tests/tools/testing/plugin_host.h"
#include "tests/tools/window/window_driver.h"
#include "text/wide_text.h"
#include "tools/local_time/local_time_text.h"
#include "tools/window/help_actions.h"
#include "tools/window/window_ids.h"
#include "win32/unique_handle.h"

namespace tallix::test {
namespace {

enum { kRank, kValue, kPlays };

// Longer than the list control waits between two keys of one search.
constexpr DWORD kTypeAheadPauseMs = 1200;

WindowOptions OptionsFor(const std::wstring& file, UINT nPollMs = 500) {
  WindowOptions options;
  options.strDatabasePath = FromWide(file.c_str());
  options.nPollMs = nPollMs;
  return options;
}

// Titles of one artist, each played its own number of times: the export's
// order is theirs, most played first.
std::vector<CComPtr<CFakeMedia>> TitlesPlayed(const std::vector<std::pair<std::wstring, int>>& titles) {
  std::vector<CComPtr<CFakeMedia>> plays;
  for (const auto& [title, count] : titles) {
    for (int i = 0; i < count; ++i) plays.push_back(Song(title, L"Ann", {L"Folk"}));
  }
  return plays;
}

// The user's own file as the player saved it after these plays, for a
// window that sees the player's next save. (Each player of the tests starts
// from no file, and its save holds its own plays only.)
bool SaveAsTheUsersFile(const std::vector<CComPtr<CFakeMedia>>& plays, const TempFolder& folder) {
  const std::wstring saved = folder.Path(L"saved.dat");
  return SaveThroughThePlugin(plays, saved) && ::CopyFileW(saved.c_str(), AsWide(GetDatabasePath()), FALSE);
}

// A player that plays these and saves: the file then holds these plays. The
// window's watch (every 50 ms in these tests) sees it running first.
std::unique_ptr<PluginHost> PlayAndSave(const std::vector<CComPtr<CFakeMedia>>& plays) {
  auto host = std::make_unique<PluginHost>();
  if (!host->IsRunning()) return nullptr;
  for (const CComPtr<CFakeMedia>& spMedia : plays) host->Play(spMedia);
  ::Sleep(500);
  host->Release();
  return host;  // deletes the file when it goes
}

std::wstring ValueAt(const WindowUnderTest& window, int row) {
  const std::vector<ShownRow> rows = window.Rows();
  return row >= 0 && static_cast<size_t>(row) < rows.size() ? rows[static_cast<size_t>(row)].strValue : L"(none)";
}

// Selects and focuses one row, as a click on it does.
void ClickRow(const WindowUnderTest& window, int row) {
  HWND hList = window.Control(IDC_VALUES);
  window.OnWindowThread([&] {
    ::SetFocus(hList);
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    LVITEMW item{};
    item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    ::SendMessageW(hList, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
  });
}

// Scrolls the list so that `row` is at its top.
void ScrollTo(const WindowUnderTest& window, int row) {
  HWND hList = window.Control(IDC_VALUES);
  window.OnWindowThread([&] {
    RECT item{};
    item.left = LVIR_BOUNDS;
    ::SendMessageW(hList, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    const int top = static_cast<int>(::SendMessageW(hList, LVM_GETTOPINDEX, 0, 0));
    ::SendMessageW(hList, LVM_SCROLL, 0, (row - top) * (item.bottom - item.top));
  });
}

// The state of a menu item after the window readied its menu, as it does
// when the menu opens.
UINT MenuItemState(const WindowUnderTest& window, HMENU hPopup, UINT nId) {
  window.OnWindowThread([&] { ::SendMessageW(window.Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup), 0); });
  return ::GetMenuState(hPopup, nId, MF_BYCOMMAND);
}

std::wstring MenuItemText(HMENU hMenu, UINT nId) {
  wchar_t szText[128] = {};
  ::GetMenuStringW(hMenu, nId, szText, 128, MF_BYCOMMAND);
  return szText;
}

class TallixWindowView : public testing::Test {
 protected:
  TempFolder m_folder{L"tallix_window_view"};
  std::wstring m_file = m_folder.Path(L"TallixDB.dat");
};

TEST_F(TallixWindowView, TypingTheStartOfAValueFocusesItFromTheFocusOnWrappingAndCycling) {
  // Rows: 0 Banana, 1 apple, 2 Bandana, 3 cherry, 4 Blue, 5 Zed; rank 1 to 6.
  ASSERT_TRUE(SaveThroughThePlugin(
      TitlesPlayed({{L"Banana", 6}, {L"apple", 5}, {L"Bandana", 4}, {L"cherry", 3}, {L"Blue", 2}, {L"Zed", 1}}), m_file));
  WindowUnderTest window(OptionsFor(m_file));
  ASSERT_NE(window.Window(), nullptr);
  ASSERT_EQ(ValueAt(window, 4), L"Blue (Ann)");
  ClickRow(window, 0);
  struct Typing {
    const char* pszWhat;
    std::wstring strTyped;
    int nFocused;  // afterwards, and the one selected row
  } const typings[] = {
      {"a match, any case", L"CH", 3},
      {"a wrap past the end", L"ap", 1},
      {"a text that grows past the first match", L"bando", 2},
      {"a repeated letter steps through its values", L"b", 4},
      {"twice more: past the end and on", L"bb", 2},
      {"the rank is no value", L"5", 2},
      {"no match leaves the focus", L"x", 2},
  };
  for (const Typing& typing : typings) {
    SCOPED_TRACE(typing.pszWhat);
    ::Sleep(kTypeAheadPauseMs);  // a search of its own
    ASSERT_TRUE(window.TypeInList(typing.strTyped));
    EXPECT_EQ(window.FocusedRow(), typing.nFocused) << ValueAt(window, window.FocusedRow());
    EXPECT_EQ(window.SelectedRows(), std::vector<int>{typing.nFocused});
  }
}

TEST_F(TallixWindowView, SortByFromTheKeyboardAndTheMenuShowsTheOrder) {
  ASSERT_TRUE(SaveThroughThePlugin(TitlesPlayed({{L"Banana", 3}, {L"apple", 2}, {L"cherry", 1}}), m_file));
  WindowUnderTest window(OptionsFor(m_file));
  ASSERT_NE(window.Window(), nullptr);
  HMENU hView = ::GetSubMenu(::GetMenu(window.Window()), 2);
  HMENU hSortBy = nullptr;
  for (int i = 0; i < ::GetMenuItemCount(hView) && !hSortBy; ++i) {
    wchar_t szText[64] = {};
    ::GetMenuStringW(hView, static_cast<UINT>(i), szText, 64, MF_BYPOSITION);
    if (std::wstring(szText) == L"&Sort By") hSortBy = ::GetSubMenu(hView, i);
  }
  ASSERT_NE(hSortBy, nullptr);
  // The export's order: no column is the sort's, and there is nothing to reverse.
  EXPECT_EQ(MenuItemState(window, hSortBy, IDM_SORT_REVERSE) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));

  struct Key {
    UINT nKey;
    bool bShift;  // with Ctrl
    int nColumn, nArrow;
    UINT nChecked;
    bool bReversed;
    std::vector<std::wstring> values;
  } const keys[] = {
      {'2', false, kValue, HDF_SORTUP, IDM_SORT_VALUE, false, {L"apple (Ann)", L"Banana (Ann)", L"cherry (Ann)"}},
      {'R', true, kValue, HDF_SORTDOWN, IDM_SORT_VALUE, true,
       {L"cherry (Ann)", L"Banana (Ann)", L"apple (Ann)"}},
      {'3', false, kPlays, HDF_SORTDOWN, IDM_SORT_PLAYS, false, {L"Banana (Ann)", L"apple (Ann)", L"cherry (Ann)"}},
      {'R', true, kPlays, HDF_SORTUP, IDM_SORT_PLAYS, true,
       {L"cherry (Ann)", L"apple (Ann)", L"Banana (Ann)"}},
      {'1', false, kRank, HDF_SORTUP, IDM_SORT_RANK, false, {L"Banana (Ann)", L"apple (Ann)", L"cherry (Ann)"}},
  };
  for (const Key& key : keys) {
    SCOPED_TRACE(static_cast<char>(key.nKey));
    auto sorted = [&] { return window.SortArrow(key.nColumn) == key.nArrow; };
    EXPECT_TRUE(key.bShift ? window.PressKey(key.nKey, {VK_CONTROL, VK_SHIFT}, sorted)
                           : window.PressKey(key.nKey, true, sorted));
    std::vector<std::wstring> values;
    for (const ShownRow& row : window.Rows()) values.push_back(row.strValue);
    EXPECT_EQ(values, key.values);
    for (UINT nId : {IDM_SORT_RANK, IDM_SORT_VALUE, IDM_SORT_PLAYS}) {
      EXPECT_EQ((MenuItemState(window, hSortBy, nId) & MF_CHECKED) != 0, nId == key.nChecked) << nId;
    }
    EXPECT_EQ((MenuItemState(window, hSortBy, IDM_SORT_REVERSE) & MF_CHECKED) != 0, key.bReversed);
  }
}

std::vector<std::pair<std::wstring, int>> ManyTitles(int count) {
  std::vector<std::pair<std::wstring, int>> titles;
  for (int i = 0; i < count; ++i) titles.emplace_back(L"Song " + std::to_wstring(100 + i), 1 + (count - i) / 7);
  return titles;
}

TEST_F(TallixWindowView, EachCategoryKeepsItsOwnSelectionAndPlace) {
  ASSERT_TRUE(SaveThroughThePlugin(TitlesPlayed(ManyTitles(80)), m_file));
  WindowUnderTest window(OptionsFor(m_file));
  ASSERT_NE(window.Window(), nullptr);
  ScrollTo(window, 30);
  ClickRow(window, 35);
  const int top = window.TopRow();
  ASSERT_GT(top, 0);
  const std::wstring selected = ValueAt(window, 35);

  // Artist, seen for the first time: nothing selected there, whatever row
  // was selected in Title.
  window.SelectTab(4);
  EXPECT_TRUE(window.SelectedRows().empty());
  EXPECT_EQ(window.TopRow(), 0);
  ClickRow(window, 0);
  window.SelectTab(0);
  EXPECT_EQ(window.SelectedRows(), std::vector<int>{35});
  EXPECT_EQ(window.FocusedRow(), 35);
  EXPECT_EQ(window.TopRow(), top);
  EXPECT_EQ(ValueAt(window, 35), selected);
  // Ctrl+Tab as well.
  EXPECT_TRUE(window.PressKey(VK_TAB, true, [&] { return window.SelectedTab() == 1; }));
  EXPECT_TRUE(window.SelectedRows().empty());
  window.SelectTab(4);
  EXPECT_EQ(window.SelectedRows(), std::vector<int>{0});
}

TEST_F(TallixWindowView, ThePlayersSaveIsReadOnceAndKeepsTheSelectionAndPlace) {
  // The user's own file, which the player saves.
  const std::wstring file = AsWide(GetDatabasePath());
  ASSERT_TRUE(SaveAsTheUsersFile(TitlesPlayed(ManyTitles(80)), m_folder));
  WindowUnderTest window(OptionsFor(file, 50));
  ASSERT_NE(window.Window(), nullptr);
  ScrollTo(window, 40);
  ClickRow(window, 45);
  const std::wstring top = ValueAt(window, window.TopRow());
  const std::wstring selected = ValueAt(window, 45);
  ASSERT_TRUE(window.OnWindowThread([&] { window.Main()->ShowDoneText(u"Removed 1 value"); }));
  EXPECT_EQ(window.StatusPart(0), L"Removed 1 value");

  // A new value at the top moves every row down by one.
  std::vector<CComPtr<CFakeMedia>> plays = TitlesPlayed(ManyTitles(80));
  for (int i = 0; i < 30; ++i) plays.push_back(Song(L"Aardvark", L"Ann"));
  const std::unique_ptr<PluginHost> host = PlayAndSave(plays);
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return window.Rows().size() == 81; }));
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return window.Text(IDC_LIVE_HEADING) == L"The player is not running."; }));
  window.Sync();
  EXPECT_EQ(ValueAt(window, 0), L"Aardvark (Ann)");
  ASSERT_EQ(window.SelectedRows().size(), 1u);
  EXPECT_EQ(ValueAt(window, window.SelectedRows()[0]), selected);
  EXPECT_EQ(ValueAt(window, window.FocusedRow()), selected);
  EXPECT_EQ(ValueAt(window, window.TopRow()), top);
  // The save replaced what the window had said.
  EXPECT_NE(window.StatusPart(0).find(L"TallixDB.dat"), std::wstring::npos);
  DeleteDatabaseFile();
}

TEST_F(TallixWindowView, AnActionsValueIsSelectedAfterTheReadingThatFollows) {
  ASSERT_TRUE(SaveThroughThePlugin(TitlesPlayed(ManyTitles(80)), m_file));
  WindowUnderTest window(OptionsFor(m_file));
  ASSERT_NE(window.Window(), nullptr);
  ClickRow(window, 2);
  ASSERT_TRUE(window.OnWindowThread([&] { window.Main()->SelectValueAfterReading(u"Song 170 (Ann)"); }));
  window.Command(IDM_REFRESH);
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return window.FocusedRow() != 2; }));
  ASSERT_EQ(window.SelectedRows().size(), 1u);
  EXPECT_EQ(ValueAt(window, window.SelectedRows()[0]), L"Song 170 (Ann)");
  EXPECT_EQ(window.FocusedRow(), window.SelectedRows()[0]);
  // Scrolled into view.
  EXPECT_GT(window.TopRow(), 0);
  EXPECT_LE(window.TopRow(), window.FocusedRow());
}

TEST_F(TallixWindowView, ASaveDuringTheRenameDialogIsReadOnlyAfterItCloses) {
  const std::wstring file = AsWide(GetDatabasePath());
  ASSERT_TRUE(SaveAsTheUsersFile(TitlesPlayed({{L"Banana", 3}, {L"apple", 2}}), m_folder));
  WindowUnderTest window(OptionsFor(file, 50));
  ASSERT_NE(window.Window(), nullptr);
  ClickRow(window, 0);
  window.Command(IDM_RENAME);
  const HWND hDialog = window.WaitForDialog(L"Rename or Merge");
  ASSERT_NE(hDialog, nullptr);

  const std::unique_ptr<PluginHost> host = PlayAndSave(TitlesPlayed({{L"Banana", 3}, {L"apple", 2}, {L"cherry", 1}}));
  ASSERT_NE(host, nullptr);
  // Many polls' time: the list stays as the dialog found it.
  ::Sleep(600);
  EXPECT_EQ(window.Rows().size(), 2u);
  ::PostMessageW(hDialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(WindowUnderTest::WaitFor([&] { return window.Rows().size() == 3; }));
  DeleteDatabaseFile();
}

TEST_F(TallixWindowView, HelpOpensTheGuideBesideTheProgramAndAboutIsTitledAboutTallix) {
  ASSERT_TRUE(SaveThroughThePlugin(TitlesPlayed({{L"Banana", 1}}), m_file));
  const std::wstring record = m_folder.Path(L"url_record.txt");
  ASSERT_TRUE(::SetEnvironmentVariableW(L"TALLIX_URL_RECORD", record.c_str()));
  WindowUnderTest window(OptionsFor(m_file));
  ASSERT_NE(window.Window(), nullptr);
  EXPECT_TRUE(window.PressKey(VK_F1, false, [&] { return Exists(record); }));
  const std::string bytes = ReadBytes(record).value_or("");
  const std::wstring opened(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
  EXPECT_NE(opened.find(kGuideFileName), std::wstring::npos) << std::string(opened.begin(), opened.end());
  const std::wstring guide = GuidePath();
  EXPECT_TRUE(Exists(guide)) << std::string(guide.begin(), guide.end());
  ::SetEnvironmentVariableW(L"TALLIX_URL_RECORD", nullptr);

  window.Command(IDM_ABOUT);
  const HWND hAbout = window.WaitForDialog(kAboutBoxTitle);
  ASSERT_NE(hAbout, nullptr);
  ::PostMessageW(hAbout, WM_COMMAND, IDOK, 0);
}

TEST_F(TallixWindowView, CtrlZInTheFilterBoxUndoesItsTypingAndTheMenuSaysSo) {
  ASSERT_TRUE(SaveThroughThePlugin(TitlesPlayed({{L"Banana", 1}}), m_file));
  WindowUnderTest window(OptionsFor(m_file));
  ASSERT_NE(window.Window(), nullptr);
  HMENU hEdit = ::GetSubMenu(::GetMenu(window.Window()), 1);
  // No change of the window's to undo yet.
  EXPECT_EQ(MenuItemState(window, hEdit, IDM_UNDO) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(MenuItemText(hEdit, IDM_UNDO), L"&Undo\tCtrl+Z");
  window.PressKey('F', true, [&] { return window.FocusedControl() == window.Control(IDC_FILTER); });
  ASSERT_TRUE(window.Type(L"ban"));
  EXPECT_EQ(MenuItemState(window, hEdit, IDM_UNDO) & MF_GRAYED, 0u);
  EXPECT_EQ(MenuItemText(hEdit, IDM_UNDO), L"&Undo Typing\tCtrl+Z");
  EXPECT_TRUE(window.PressKey('Z', true, [&] { return window.Text(IDC_FILTER).empty(); }));
}

// Run by the test of its own that sets the time zone (TZ) and the locale of
// the Wine process: New York's, in US English.
TEST_F(TallixWindowView, TimesAreShownInTheLocalZoneOfTheirDayAndTheUsersFormat) {
  const char* pszZone = std::getenv("TALLIX_EXPECTED_ZONE");
  if (!pszZone) GTEST_SKIP() << "run in a time zone of its own";
  ASSERT_TRUE(SaveThroughThePlugin(TitlesPlayed({{L"Banana", 1}}), m_file));
  WindowUnderTest window(OptionsFor(m_file));
  ASSERT_NE(window.Window(), nullptr);
  struct Moment {
    int nYear, nMonth, nDay, nHour, nMinute;
    const wchar_t* pszShown;
  } const moments[] = {
      {2027, 1, 3, 14, 15, L"Saved 1/3/2027 9:15 AM"},     // Eastern Standard Time
      {2027, 7, 4, 16, 30, L"Saved 7/4/2027 12:30 PM"},    // and its summer time
      {2026, 12, 31, 23, 59, L"Saved 12/31/2026 6:59 PM"},
  };
  for (const Moment& m : moments) {
    const std::optional<uint64_t> ticks = FileTicksOfUtc(m.nYear, m.nMonth, m.nDay, m.nHour, m.nMinute, 0);
    ASSERT_TRUE(ticks);
    {
      UniqueFileHandle file(::CreateFileW(m_file.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      ASSERT_TRUE(file);
      const FILETIME written{static_cast<DWORD>(*ticks), static_cast<DWORD>(*ticks >> 32)};
      ASSERT_TRUE(::SetFileTime(file.get(), nullptr, nullptr, &written));
    }
    window.Command(IDM_REFRESH);
    EXPECT_TRUE(WindowUnderTest::WaitFor([&] { return window.StatusPart(1) == m.pszShown; }))
        << std::string(window.StatusPart(1).begin(), window.StatusPart(1).end());
  }
  // A list of backups shows the seconds.
  EXPECT_EQ(LocalDateTimeText(FileTicksOfUtc(2027, 1, 3, 14, 15, 7).value_or(0), Seconds::kShown),
            u"1/3/2027 9:15:07 AM");
  EXPECT_EQ(LocalDateTimeText(0), u"");
}

}  // namespace
}  // namespace tallix::test
