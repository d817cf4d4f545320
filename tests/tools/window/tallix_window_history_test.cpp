// The window's Period control over a history beside the file: each period's
// list against `tallix-db history --csv` for the same days, the control
// without a history, the watcher started when the history is on and none
// runs, and pictures of the control at the prefix's DPI.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/testing/child_process.h"
#include "tests/tools/window/window_driver.h"
#include "tests/ui/screenshot.h"
#include "text/wide_text.h"
#include "tools/formats/utf8.h"
#include "tools/history/history_path.h"
#include "tools/history/history_periods.h"
#include "tools/history/history_store.h"
#include "tools/history/local_time.h"
#include "tools/window/dpi_support.h"
#include "tools/history/history_setting.h"
#include "tools/window/history_watcher_start.h"
#include "tools/window/period_plays.h"
#include "tools/window/status_text.h"
#include "tools/window/window_ids.h"

namespace tallix::test {
namespace {

constexpr char kScreenshotDir[] = TALLIX_SCREENSHOT_DIR;  // a Unix path
// Where these tests keep the history on or off: not the user's key.
constexpr wchar_t kTestHistoryKey[] = L"Software\\Tallix\\HistoryTest";
constexpr HistoryTicks kDay = 24ull * 3600 * 10000000;

using PlayRows = std::vector<std::pair<std::wstring, std::wstring>>;  // value, plays

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

std::wstring DateText(LocalDate date) {
  wchar_t text[16];
  swprintf(text, 16, L"%04d-%02d-%02d", date.nYear, date.nMonth, date.nDay);
  return text;
}

// `tallix-db history --csv` for the category Title over the period's days,
// as (value, plays) in A-to-Z order; the values hold no comma or quote.
PlayRows HistoryRows(const std::wstring& file, NamedPeriod named) {
  const Period period = PeriodOf(named, LocalToday());
  std::wstring args = L"history --csv --category Title";
  if (period.from) args += L" --from " + DateText(*period.from);
  if (period.to) args += L" --to " + DateText(*period.to);
  const ProcessResult result = RunProcess(BuildPath(TALLIX_DB_EXE), args + L" \"" + file + L"\"");
  EXPECT_EQ(result.dwExitCode, 0u) << result.strErr;
  PlayRows rows;
  size_t start = result.strOut.find("\r\n") + 2;  // after the header
  for (size_t end; (end = result.strOut.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = result.strOut.substr(start, end - start);
    const size_t first = line.find(','), last = line.rfind(',');
    std::u16string value;
    size_t nBadOffset = 0;
    AppendUtf16FromUtf8(value, line.substr(first + 1, last - first - 1), nBadOffset);
    rows.emplace_back(Wide(value),
                      std::wstring(line.begin() + static_cast<std::ptrdiff_t>(last) + 1, line.end()));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

PlayRows Shown(const WindowUnderTest& window) {
  PlayRows rows;
  for (const ShownRow& row : window.Rows()) rows.emplace_back(row.strValue, row.strPlays);
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Chooses a period as a user's choice in the box reaches the window: the
// box's selection and its notification in one step of the window's thread,
// so that no timer of the window (a new reading of the history, which sets
// the box again) comes between them.
void ChoosePeriod(const WindowUnderTest& window, int index) {
  HWND hPeriod = window.Control(IDC_PERIOD);
  HWND hWindow = window.Window();
  EXPECT_TRUE(window.OnWindowThread([&] {
    ::SendMessageW(hPeriod, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(hWindow, WM_COMMAND, MAKEWPARAM(IDC_PERIOD, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hPeriod));
  }));
  window.Sync();
}

void SetHistory(bool bOn) { ASSERT_TRUE(SetHistoryEnabled(kTestHistoryKey, bOn)); }

bool WatcherRuns() { return HistoryWatcherRuns(); }

void StopWatchers() {
  RunProcess(BuildPath(TALLIX_HISTORY_EXE), L"--stop");
  WindowUnderTest::WaitFor([] { return !WatcherRuns(); });
}

class TallixWindowHistory : public ::testing::Test {
 protected:
  TallixWindowHistory() : m_folder(L"tallix_window_history") {}

  void SetUp() override {
    StopWatchers();
    ASSERT_FALSE(WatcherRuns());
    m_file = m_folder.Path(L"TallixDB.dat");
    ASSERT_TRUE(SaveThroughThePlugin({Song(L"Paper Lanterns", L"The Glass Orchard")}, m_file));
  }
  void TearDown() override { StopWatchers(); }

  // Saves of the last year and more, newest now: each period takes another part.
  void WriteHistory() {
    CHistoryStore store(HistoryPathFor(AsView(m_file.c_str())), true);
    CHistoryTransaction transaction(store);
    const HistoryTicks now = TicksNow();
    store.SetStart({now - 800 * kDay, 0, std::string()});
    struct Save {
      int nDaysAgo;
      std::vector<std::pair<std::u16string, int>> titles;
    } const saves[] = {
        {700, {{u"Paper Lanterns", 9}}},
        {400, {{u"Harbour at Four", 3}, {u"Copper Sky", 2}}},
        {40, {{u"Copper Sky", 4}, {u"Mar\u00E9 Azul", 1}}},
        {20, {{u"Saltwind", 2}}},
        {3, {{u"Paper Lanterns", 1}, {u"Saltwind", 1}}},
        {0, {{u"Paper Lanterns", 2}, {u"Chanson du Quai", 5}}},
    };
    HistoryTicks from = now - 800 * kDay;
    for (const Save& save : saves) {
      PlayRecord record;
      for (const auto& [title, plays] : save.titles) record.gained[0].push_back({CSharedString(title), plays});
      record.gained[4].push_back({CSharedString(u"Tobias Wren"), 1});
      const HistoryTicks to = now - static_cast<HistoryTicks>(save.nDaysAgo) * kDay;
      store.AddRecord(from, to, record);
      from = to;
    }
    transaction.Commit();
  }

  WindowOptions Options(bool bWithWatcher) const {
    WindowOptions options;
    options.strDatabasePath = FromWide(m_file.c_str());
    options.strHistoryKey = kTestHistoryKey;
    options.strWatcherPath = bWithWatcher ? BuildPath(TALLIX_HISTORY_EXE) : m_folder.Path(L"no-such-program.exe");
    return options;
  }

  TempFolder m_folder;
  std::wstring m_file;
};

TEST_F(TallixWindowHistory, EachPeriodListsWhatTallixDbHistoryGivesForItsDays) {
  WriteHistory();
  SetHistory(true);
  WindowUnderTest window(Options(false));
  ASSERT_NE(window.Window(), nullptr);
  EXPECT_TRUE(::IsWindowEnabled(window.Control(IDC_PERIOD)));
  EXPECT_EQ(window.Text(IDC_PERIOD), L"All Time");
  const PlayRows counts = Shown(window);  // All Time: the file's own counts
  EXPECT_EQ(counts.size(), 1u);
  const std::optional<LocalDate> since = LocalDateOf(TicksNow() - 800 * kDay);
  ASSERT_TRUE(since);
  EXPECT_EQ(window.StatusPart(3).rfind(L"History since ", 0), 0u) << window.StatusPart(3);
  EXPECT_NE(window.StatusPart(3).find(std::to_wstring(since->nYear)), std::wstring::npos);

  window.Type(L"a");  // a filter, kept by every period
  for (size_t i = 1; i < std::size(kWindowPeriods); ++i) {
    const NamedPeriod period = kWindowPeriods[i];
    ChoosePeriod(window, static_cast<int>(i));
    EXPECT_EQ(window.Text(IDC_PERIOD), Wide(PeriodName(period)));
    PlayRows expected = HistoryRows(m_file, period);
    expected.erase(std::remove_if(expected.begin(), expected.end(),
                                  [](const auto& row) { return row.first.find_first_of(L"aA") == std::wstring::npos; }),
                   expected.end());
    EXPECT_EQ(Shown(window), expected) << Wide(PeriodName(period));
  }
  // Today's save is in the list: the table compares more than empty lists.
  ChoosePeriod(window, 7);
  EXPECT_FALSE(Shown(window).empty());
  window.ClearFilter();
  // A save the watcher records while a period is shown comes into its list.
  {
    CHistoryStore store(HistoryPathFor(AsView(m_file.c_str())), false);
    PlayRecord record;
    record.gained[0].push_back({CSharedString(u"Saltwind"), 6});
    const HistoryTicks now = TicksNow();
    store.AddRecord(now - 1, now, record);
  }
  EXPECT_TRUE(WindowUnderTest::WaitFor([&] {
    const PlayRows rows = Shown(window);
    return std::find(rows.begin(), rows.end(), std::pair<std::wstring, std::wstring>(L"Saltwind", L"6")) != rows.end();
  }));
  window.SelectTab(4);
  EXPECT_EQ(Shown(window), (PlayRows{{L"Tobias Wren", L"1"}}));
  ChoosePeriod(window, 0);
  window.SelectTab(0);
  EXPECT_EQ(Shown(window), counts);
}

TEST_F(TallixWindowHistory, WithoutAHistoryTheControlSaysHowToTurnOneOn) {
  struct Case {
    bool bOn;
    std::u16string text;
  } const cases[] = {{false, NoHistoryText(false)}, {true, NoHistoryText(true)}};
  for (const Case& c : cases) {
    SetHistory(c.bOn);
    WindowUnderTest window(Options(false));
    ASSERT_NE(window.Window(), nullptr);
    EXPECT_EQ(window.Text(IDC_PERIOD), Wide(c.text));
    EXPECT_FALSE(::IsWindowEnabled(window.Control(IDC_PERIOD)));
    EXPECT_EQ(window.StatusPart(3), L"");
    EXPECT_EQ(window.Rows().size(), 1u);
  }
  EXPECT_EQ(NoHistoryText(false), u"No history: turn it on in View, Keep a History of My Plays");
}

TEST_F(TallixWindowHistory, TheWatcherStartsWhenTheHistoryIsOnAndNoneRuns) {
  SetHistory(false);
  {
    WindowUnderTest window(Options(true));
    ASSERT_NE(window.Window(), nullptr);
    ::Sleep(1500);
    EXPECT_FALSE(WatcherRuns());
    // Turned on in the window: the watcher starts, and its history begins.
    window.Command(IDM_KEEP_HISTORY);
    EXPECT_TRUE(WindowUnderTest::WaitFor([] { return WatcherRuns(); }));
    EXPECT_TRUE(HistoryEnabled(kTestHistoryKey));
    const std::wstring history(AsWide(HistoryPathFor(AsView(m_file.c_str()))));
    EXPECT_TRUE(WindowUnderTest::WaitFor([&] { return ::GetFileAttributesW(history.c_str()) != INVALID_FILE_ATTRIBUTES; }));
    // The window sees the new history by itself, without F5.
    EXPECT_TRUE(WindowUnderTest::WaitFor([&] { return window.Text(IDC_PERIOD) == L"All Time"; }));
    // Turned off: the watcher is asked to end.
    window.Command(IDM_KEEP_HISTORY);
    EXPECT_TRUE(WindowUnderTest::WaitFor([] { return !WatcherRuns(); }));
    EXPECT_FALSE(HistoryEnabled(kTestHistoryKey));
  }
  SetHistory(true);
  {
    WindowUnderTest window(Options(true));
    ASSERT_NE(window.Window(), nullptr);
    EXPECT_TRUE(WindowUnderTest::WaitFor([] { return WatcherRuns(); }));
  }
  // A second window finds the running watcher and starts no other.
  HWND hFirst = ::FindWindowW(kHistoryWatcherClass, nullptr);
  {
    WindowUnderTest window(Options(true));
    ASSERT_NE(window.Window(), nullptr);
    ::Sleep(1500);
    EXPECT_EQ(::FindWindowExW(nullptr, hFirst, kHistoryWatcherClass, nullptr), nullptr);
  }
}

TEST_F(TallixWindowHistory, ScreenshotsAtThePrefixDpi) {
  const char* pszExpected = std::getenv("TALLIX_EXPECTED_DPI");
  if (!pszExpected) GTEST_SKIP() << "run at a DPI of its own";
  SetHistory(false);
  {
    WindowUnderTest window(Options(false));
    ASSERT_NE(window.Window(), nullptr);
    ::RedrawWindow(window.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::Sleep(500);
    const std::wstring dpi = std::to_wstring(WindowDpi(window.Window()));
    EXPECT_TRUE(SaveScreenshot(kScreenshotDir, L"tallix-window-no-history-" + dpi + L"dpi.png"));
  }
  WriteHistory();
  WindowUnderTest window(Options(false));
  ASSERT_NE(window.Window(), nullptr);
  ChoosePeriod(window, 1);  // This Year
  window.OnWindowThread([&] {
    ::SetFocus(window.Control(IDC_PERIOD));
    ::SendMessageW(window.Control(IDC_PERIOD), CB_SHOWDROPDOWN, TRUE, 0);
  });
  ::Sleep(500);
  const std::wstring dpi = std::to_wstring(WindowDpi(window.Window()));
  EXPECT_TRUE(SaveScreenshot(kScreenshotDir, L"tallix-window-period-" + dpi + L"dpi.png"));
  window.OnWindowThread([&] { ::SendMessageW(window.Control(IDC_PERIOD), CB_SHOWDROPDOWN, FALSE, 0); });
}

}  // namespace
}  // namespace tallix::test
