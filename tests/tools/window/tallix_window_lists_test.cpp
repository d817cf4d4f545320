// The list of values as a details view works: sorted by a click on a
// header and reversed by a second, its rows selected with Ctrl+A and copied
// with Ctrl+C or its context menu in the clipboard's two forms, and the
// window's place, category, sort and widths remembered from one start to the
// next.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "stats/database_file.h"
#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/testing/child_process.h"
#include "tests/tools/window/window_driver.h"
#include "text/wide_text.h"
#include "tools/window/counts_model.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/window/display_text.h"
#include "tools/window/locale_collator.h"
#include "tools/window/rows_clipboard.h"
#include "tools/window/window_ids.h"

namespace tallix::test {
namespace {

enum { kRank, kValue, kPlays };

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

WindowOptions OptionsFor(const std::wstring& file) {
  WindowOptions options;
  options.strDatabasePath = FromWide(file.c_str());
  return options;
}

// More titles than ranks, with equal counts and case that the locale and
// the code units order differently.
std::vector<CComPtr<CFakeMedia>> Plays() {
  std::vector<CComPtr<CFakeMedia>> plays;
  struct Track {
    const wchar_t* pszTitle;
    int nPlays;
  } const tracks[] = {{L"paper boats", 6}, {L"Harbour at Four", 6}, {L"Copper Sky", 5}, {L"Mar\u00E9 Azul", 4},
                      {L"apple", 3},       {L"Banana", 3},          {L"cherry", 2},     {L"Date", 2},
                      {L"elder", 1},       {L"Fig", 1},             {L"grape", 1},      {L"Zebra, \"quoted\"", 1},
                      {L"Two\r\nLines", 1}};
  for (const Track& track : tracks) {
    for (int i = 0; i < track.nPlays; ++i) plays.push_back(Song(track.pszTitle, L"Ann"));
  }
  return plays;
}

// The rows the window should show in `order`: its own model under the
// system's locale, whose rule the native tests check.
std::vector<ShownRow> RowsInOrder(const std::wstring& file, SortOrder order, int category = 0) {
  const CLocaleCollator collator;
  CCountsModel model;
  model.SetCollator(collator);
  model.Load(ReadCountsFile(FromWide(file.c_str())));
  model.SelectCategory(category);
  model.SetSort(order);
  std::vector<ShownRow> rows;
  for (size_t i = 0; i < model.RowCount(); ++i) {
    const WindowRow row = model.Row(i);
    rows.push_back({row.nRank ? std::to_wstring(row.nRank) : L"", Wide(DisplayText(row.strValue)),
                    std::to_wstring(row.nPlays)});
  }
  return rows;
}

// The clipboard's text and its "CSV" bytes, up to their terminators, and
// whether the CSV has its NUL: a reader that takes it as a C string would
// otherwise run past its end.
struct Clipboard {
  std::wstring strText;
  std::string strCsv;
  bool bCsvEnds = false;
};

bool EmptyTheClipboard() {
  if (!::OpenClipboard(nullptr)) return false;
  const bool bEmptied = ::EmptyClipboard() != FALSE;
  ::CloseClipboard();
  return bEmptied;
}

Clipboard ReadClipboard() {
  Clipboard read;
  if (!::OpenClipboard(nullptr)) return read;
  if (HANDLE hText = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* pText = static_cast<const wchar_t*>(::GlobalLock(hText))) {
      read.strText = pText;
      ::GlobalUnlock(hText);
    }
  }
  if (HANDLE hCsv = ::GetClipboardData(::RegisterClipboardFormatW(kCsvClipboardFormat))) {
    if (const auto* pCsv = static_cast<const char*>(::GlobalLock(hCsv))) {
      const size_t size = ::GlobalSize(hCsv);
      read.strCsv.assign(pCsv, strnlen(pCsv, size));
      read.bCsvEnds = read.strCsv.size() < size;
      ::GlobalUnlock(hCsv);
    }
  }
  ::CloseClipboard();
  return read;
}

bool ClipboardHasCsv() { return ::IsClipboardFormatAvailable(::RegisterClipboardFormatW(kCsvClipboardFormat)) != 0; }

std::wstring TabbedText(const std::vector<ShownRow>& rows) {
  std::wstring text = L"Rank\tValue\tPlays\r\n";
  for (const ShownRow& row : rows) text += row.strRank + L"\t" + row.strValue + L"\t" + row.strPlays + L"\r\n";
  return text;
}

// The CSV's records after its header; a quoted field may hold a line break.
std::vector<std::string> CsvRows(const std::string& csv) {
  std::vector<std::string> records;
  std::string record;
  bool bQuoted = false;
  for (size_t i = 0; i < csv.size(); ++i) {
    if (csv[i] == '"') bQuoted = !bQuoted;
    if (!bQuoted && csv.compare(i, 2, "\r\n") == 0) {
      records.push_back(record);
      record.clear();
      ++i;
      continue;
    }
    record += csv[i];
  }
  if (!records.empty()) records.erase(records.begin());
  return records;
}

class TallixWindowLists : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SaveThroughThePlugin(Plays(), m_file)); }

  TempFolder m_folder{L"tallix_window_lists"};
  const std::wstring m_file = m_folder.Path(L"TallixDB.dat");
};

TEST_F(TallixWindowLists, AClickOnAHeaderSortsByItsColumnAndASecondReverses) {
  WindowUnderTest window(OptionsFor(m_file));
  ASSERT_NE(window.Window(), nullptr);
  // The export's order at first, with no arrow.
  EXPECT_EQ(window.Rows(), RowsInOrder(m_file, {}));
  for (int column : {kRank, kValue, kPlays}) EXPECT_EQ(window.SortArrow(column), 0) << column;

  struct Click {
    int nColumn;
    SortOrder order;
    int nArrow;
  } const clicks[] = {
      {kValue, {SortColumn::kValue, false}, HDF_SORTUP},  {kValue, {SortColumn::kValue, true}, HDF_SORTDOWN},
      {kPlays, {SortColumn::kPlays, false}, HDF_SORTDOWN}, {kPlays, {SortColumn::kPlays, true}, HDF_SORTUP},
      {kRank, {SortColumn::kRank, false}, HDF_SORTUP},    {kRank, {SortColumn::kRank, true}, HDF_SORTDOWN},
  };
  for (const Click& click : clicks) {
    const std::vector<ShownRow> expected = RowsInOrder(m_file, click.order);
    window.ClickHeader(click.nColumn);
    EXPECT_TRUE(WindowUnderTest::WaitFor([&] { return window.Rows() == expected; }))
        << "column " << click.nColumn << (click.order.bReversed ? ", reversed" : "");
    for (int column : {kRank, kValue, kPlays}) {
      EXPECT_EQ(window.SortArrow(column), column == click.nColumn ? click.nArrow : 0) << click.nColumn << column;
    }
  }
  // A-Z in the locale: "apple" before "Banana", which the code units order
  // the other way.
  window.ClickHeader(kValue);
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return window.SortArrow(kValue) == HDF_SORTUP; }));
  std::vector<std::wstring> values;
  for (const ShownRow& row : window.Rows()) values.push_back(row.strValue);
  EXPECT_LT(std::find(values.begin(), values.end(), L"apple (Ann)"), std::find(values.begin(), values.end(), L"Banana (Ann)"));

  // The filter keeps the sort, and the sort the filter.
  ASSERT_TRUE(window.Type(L"an"));
  std::vector<ShownRow> filtered;
  for (const ShownRow& row : RowsInOrder(m_file, {SortColumn::kValue, false})) {
    std::wstring folded = row.strValue;
    std::transform(folded.begin(), folded.end(), folded.begin(), [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c + 32 : c; });
    if (folded.find(L"an") != std::wstring::npos) filtered.push_back(row);
  }
  EXPECT_EQ(window.Rows(), filtered);
  window.ClickHeader(kValue);
  std::reverse(filtered.begin(), filtered.end());
  EXPECT_TRUE(WindowUnderTest::WaitFor([&] { return window.Rows() == filtered; }));
}

TEST_F(TallixWindowLists, CtrlAAndCtrlCCopyTheRowsAsTextAndAsTheExportsCsv) {
  WindowUnderTest window(OptionsFor(m_file));
  ASSERT_NE(window.Window(), nullptr);
  HWND hValues = window.Control(IDC_VALUES);
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return window.FocusedControl() == hValues; }));
  const size_t rows = window.Rows().size();
  ASSERT_TRUE(window.PressKey('A', true, [&] {
    return static_cast<size_t>(::SendMessageW(hValues, LVM_GETSELECTEDCOUNT, 0, 0)) == rows;
  }));
  ASSERT_TRUE(EmptyTheClipboard());
  ASSERT_TRUE(window.PressKey('C', true, ClipboardHasCsv));

  // The export of the same rows: tallix-db's, byte for byte.
  const ProcessResult exported =
      RunProcess(BuildPath(TALLIX_DB_EXE), L"export --category title " + Quoted(m_file));
  ASSERT_EQ(exported.dwExitCode, 0u) << exported.strErr;
  Clipboard copied = ReadClipboard();
  EXPECT_EQ(copied.strCsv, exported.strOut);
  EXPECT_TRUE(copied.bCsvEnds);
  EXPECT_EQ(copied.strText, TabbedText(window.Rows()));
  EXPECT_NE(copied.strText.find(L"\tTwo\u240D\u240ALines (Ann)\t1\r\n"), std::wstring::npos);

  // Sorted: the same lines, in the list's order.
  window.ClickHeader(kValue);
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return window.SortArrow(kValue) == HDF_SORTUP; }));
  ASSERT_TRUE(window.PressKey('A', true, [&] {
    return static_cast<size_t>(::SendMessageW(hValues, LVM_GETSELECTEDCOUNT, 0, 0)) == rows;
  }));
  ASSERT_TRUE(EmptyTheClipboard());
  ASSERT_TRUE(window.PressKey('C', true, ClipboardHasCsv));
  copied = ReadClipboard();
  EXPECT_EQ(copied.strText, TabbedText(window.Rows()));
  std::vector<std::string> sortedLines = CsvRows(copied.strCsv);
  std::vector<std::string> exportLines = CsvRows(exported.strOut);
  ASSERT_EQ(sortedLines.size(), rows);
  EXPECT_NE(sortedLines, exportLines);
  std::sort(sortedLines.begin(), sortedLines.end());
  std::sort(exportLines.begin(), exportLines.end());
  EXPECT_EQ(sortedLines, exportLines);

  // In the filter box, Ctrl+A and Ctrl+C are the box's own.
  ASSERT_TRUE(window.Type(L"paper"));
  HWND hFilter = window.Control(IDC_FILTER);
  window.Command(IDM_FIND);  // the focus in the box, its text selected
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return window.FocusedControl() == hFilter; }));
  ASSERT_TRUE(EmptyTheClipboard());
  ASSERT_TRUE(window.PressKey('C', true, [] { return ::IsClipboardFormatAvailable(CF_UNICODETEXT) != 0; }));
  EXPECT_EQ(ReadClipboard().strText, L"paper");
}

// A clipboard that another program holds open: the copy says why, with the
// error of the step that failed, read before its cleanup.
TEST(RowsClipboard, AHeldClipboardGivesTheErrorOfTheFailingStep) {
  std::atomic<bool> bHeld{false}, bRelease{false};
  std::thread holder([&] {
    const HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (hWnd && ::OpenClipboard(hWnd)) {
      bHeld = true;
      while (!bRelease) ::Sleep(5);
      ::CloseClipboard();
    }
    if (hWnd) ::DestroyWindow(hWnd);
    bHeld = true;
  });
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return bHeld.load(); }));
  CopiedRows rows;
  rows.strTabbed = u"Rank\tValue\tPlays";
  rows.strCsv = "category,rank,value,plays\r\n";
  ::SetLastError(ERROR_SUCCESS);
  const DWORD dwError = PutOnClipboard(nullptr, rows);
  bRelease = true;
  holder.join();
  EXPECT_NE(dwError, static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(TallixWindowLists, TheContextMenuOpensAtTheClickAndAtTheFocusedRowAndCopies) {
  WindowUnderTest window(OptionsFor(m_file));
  ASSERT_NE(window.Window(), nullptr);
  HWND hValues = window.Control(IDC_VALUES);

  // A right click selects the row under it and opens the menu there.
  window.RightClickRow(1);
  HMENU hMenu = window.WaitForPopupMenu();
  ASSERT_NE(hMenu, nullptr);
  ASSERT_EQ(::GetMenuItemCount(hMenu), 6);
  EXPECT_EQ(::GetMenuItemID(hMenu, 0), static_cast<UINT>(IDM_COPY));
  EXPECT_EQ(::GetMenuItemID(hMenu, 2), static_cast<UINT>(IDM_SELECT_ALL));
  EXPECT_EQ(::GetMenuItemID(hMenu, 4), static_cast<UINT>(IDM_RENAME));
  EXPECT_EQ(::GetMenuItemID(hMenu, 5), static_cast<UINT>(IDM_REMOVE));
  EXPECT_EQ(::GetMenuState(hMenu, IDM_RENAME, MF_BYCOMMAND) & MF_GRAYED, 0u);  // one row selected
  wchar_t szCopy[64] = {};
  ::GetMenuStringW(hMenu, 0, szCopy, 64, MF_BYPOSITION);
  EXPECT_STREQ(szCopy, L"&Copy\tCtrl+C");
  EXPECT_EQ(::GetMenuState(hMenu, IDM_COPY, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(::SendMessageW(hValues, LVM_GETITEMSTATE, 1, LVIS_SELECTED), LVIS_SELECTED);
  ASSERT_TRUE(EmptyTheClipboard());
  // Copy by its key in the menu.
  HWND hMenuWindow = ::FindWindowW(L"#32768", nullptr);
  ::PostMessageW(hMenuWindow, WM_CHAR, L'c', 1);
  ASSERT_TRUE(WindowUnderTest::WaitFor(ClipboardHasCsv));
  const ShownRow second = window.Rows()[1];
  EXPECT_EQ(ReadClipboard().strText, TabbedText({second}));

  // Shift+F10 or the menu key: at the row that has the focus.
  ::PostMessageW(window.Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hValues), MAKELPARAM(-1, -1));
  ASSERT_NE(window.WaitForPopupMenu(), nullptr);
  RECT row{};
  row.left = LVIR_LABEL;
  ::SendMessageW(hValues, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  POINT corner{row.left, row.bottom};
  ::ClientToScreen(hValues, &corner);
  RECT menu{};
  hMenuWindow = ::FindWindowW(L"#32768", nullptr);
  ::GetWindowRect(hMenuWindow, &menu);
  EXPECT_LE(std::abs(menu.left - corner.x), 2);
  EXPECT_LE(std::abs(menu.top - corner.y), 2);
  ::PostMessageW(hMenuWindow, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_TRUE(WindowUnderTest::WaitFor([&] { return !::IsWindowVisible(hMenuWindow); }));
}

TEST_F(TallixWindowLists, RemembersThePlaceCategorySortAndWidthsAndPutsItOnAMonitorThatIsThere) {
  ::RegDeleteTreeW(HKEY_CURRENT_USER, kTestViewKey);
  WindowOptions options = OptionsFor(m_file);
  options.strViewKey = kTestViewKey;
  const RECT place{60, 50, 760, 550};
  int rankWidth = 0;
  {
    WindowUnderTest window(options);
    ASSERT_NE(window.Window(), nullptr);
    ::SetWindowPos(window.Window(), nullptr, place.left, place.top, place.right - place.left,
                   place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    window.SelectTab(4);
    window.ClickHeader(kPlays);
    window.ClickHeader(kPlays);
    ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return window.SortArrow(kPlays) == HDF_SORTUP; }));
    // The divider between Rank and Value dragged 40 pixels to the right.
    HWND hHeader = reinterpret_cast<HWND>(::SendMessageW(window.Control(IDC_VALUES), LVM_GETHEADER, 0, 0));
    RECT item{};
    ::SendMessageW(hHeader, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    const int y = (item.top + item.bottom) / 2;
    ::PostMessageW(hHeader, WM_MOUSEMOVE, 0, MAKELPARAM(item.right - 1, y));
    ::PostMessageW(hHeader, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.right - 1, y));
    ::PostMessageW(hHeader, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(item.right + 39, y));
    ::PostMessageW(hHeader, WM_LBUTTONUP, 0, MAKELPARAM(item.right + 39, y));
    rankWidth = item.right - item.left + 40;
    ASSERT_TRUE(WindowUnderTest::WaitFor([&] {
      return ::SendMessageW(window.Control(IDC_VALUES), LVM_GETCOLUMNWIDTH, 0, 0) == rankWidth;
    }));
  }
  {
    WindowUnderTest window(options);
    ASSERT_NE(window.Window(), nullptr);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(window.Window(), &placement);
    EXPECT_TRUE(::EqualRect(&placement.rcNormalPosition, &place));
    EXPECT_EQ(window.SelectedTab(), 4);
    EXPECT_EQ(window.SortArrow(kPlays), HDF_SORTUP);
    EXPECT_EQ(window.Rows(), RowsInOrder(m_file, {SortColumn::kPlays, true}, 4));
    EXPECT_EQ(::SendMessageW(window.Control(IDC_VALUES), LVM_GETCOLUMNWIDTH, 0, 0), rankWidth);
  }
  // Its monitor gone: the same size in the middle of the primary monitor.
  options.workAreaOf = [](const RECT&) { return std::optional<RECT>(); };
  {
    WindowUnderTest window(options);
    ASSERT_NE(window.Window(), nullptr);
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(window.Window(), &placement);
    const RECT& normal = placement.rcNormalPosition;
    EXPECT_EQ(normal.right - normal.left, 700);
    EXPECT_EQ(normal.bottom - normal.top, 500);
    EXPECT_EQ(normal.left, work.left + (work.right - work.left - 700) / 2);
    EXPECT_EQ(normal.top, work.top + (work.bottom - work.top - 500) / 2);
  }
  ::RegDeleteTreeW(HKEY_CURRENT_USER, kTestViewKey);
}

}  // namespace
}  // namespace tallix::test
