// The Tallix window switching to a period under Wine, over a heavy year of
// history beside the file: 1,000 sessions of about 350 values each, spread
// over the last year. A choice in the Period control, the period's plays
// summed and listed, and the window painted (target: under 200 ms).
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "bench/win32/bench_clock.h"
#include "bench/win32/heavy_year_history.h"
#include "text/wide_text.h"
#include "tools/history/history_path.h"
#include "tools/history/history_store.h"
#include "tools/history/local_time.h"
#include "tools/window/main_window.h"
#include "tools/window/period_plays.h"
#include "tools/window/window_ids.h"

namespace {

using namespace tallix;
using bench::Now;

constexpr int kRounds = 5;
constexpr int kSessions = bench::kHeavyYearSessions;
constexpr int kValuesPerSession = bench::kHeavyYearValuesPerSession;
constexpr HistoryTicks kDay = 24ull * 3600 * 10000000;

void DrainMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// The sessions of the last year, the newest now.
void WriteHeavyYear(const std::wstring& path) {
  CHistoryStore store(AsView(path.c_str()), true);
  CHistoryTransaction transaction(store);
  const HistoryTicks now = TicksNow();
  store.SetStart({now - 366 * kDay, 0, std::string()});
  HistoryTicks from = now - 366 * kDay;
  for (int session = 0; session < kSessions; ++session) {
    const HistoryTicks to = now - static_cast<HistoryTicks>(kSessions - 1 - session) * 365 * kDay / kSessions;
    store.AddRecord(from, to, bench::HeavyYearSession(session));
    from = to;
  }
  transaction.Commit();
}

int PeriodIndex(NamedPeriod period) {
  for (size_t i = 0; i < std::size(kWindowPeriods); ++i) {
    if (kWindowPeriods[i] == period) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

int wmain() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  CMainWindow::RegisterWindowClass(::GetModuleHandleW(nullptr));

  wchar_t temp[MAX_PATH + 1] = {};
  ::GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"tallix_window_period_bench";
  ::CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring database = folder + L"\\TallixDB.dat";
  const std::wstring history(AsWide(HistoryPathFor(AsView(database.c_str()))));
  ::DeleteFileW(history.c_str());
  WriteHeavyYear(history);

  WindowOptions options;
  options.strDatabasePath = FromWide(database.c_str());
  options.strViewKey.clear();
  options.strWatcherPath = folder + L"\\no-watcher.exe";  // none started
  CMainWindow window(options);
  HWND hWnd = window.Create(::GetModuleHandleW(nullptr), SW_SHOWNORMAL);
  if (!hWnd) {
    std::printf("no window can be opened here (is there an X display?)\n");
    return 1;
  }
  DrainMessages();
  HWND hPeriod = ::GetDlgItem(hWnd, IDC_PERIOD);
  auto choose = [&](NamedPeriod period) {
    const double start = Now();
    ::SendMessageW(hPeriod, CB_SETCURSEL, static_cast<WPARAM>(PeriodIndex(period)), 0);
    ::SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(IDC_PERIOD, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hPeriod));
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return Now() - start;
  };
  // How many of the sessions a period holds depends on today's date: each
  // figure says it.
  CHistoryStore reader(AsView(history.c_str()), false);
  const std::vector<HistoryRecordInfo> records = reader.Records();
  struct Switch {
    NamedPeriod period;
    double seconds;
    int nSessions;
  } switches[] = {{NamedPeriod::kLastYear, 0, 0},
                  {NamedPeriod::kThisYear, 0, 0},
                  {NamedPeriod::kLast30Days, 0, 0},
                  {NamedPeriod::kAllTime, 0, 0}};
  for (Switch& s : switches) {
    const Period period = PeriodOf(s.period, LocalToday());
    for (const HistoryRecordInfo& record : records) {
      const std::optional<LocalDate> end = LocalDateOf(record.nTo);
      if (end && Contains(period, *end) && s.period != NamedPeriod::kAllTime) ++s.nSessions;
    }
    s.seconds = bench::BestSeconds(kRounds, [&] {
      choose(s.period == NamedPeriod::kAllTime ? NamedPeriod::kToday : NamedPeriod::kAllTime);
      DrainMessages();
      return choose(s.period);
    });
  }
  // Of that, the history's sums alone, without the window: all the sessions.
  const double sums = bench::BestSeconds(kRounds, [&] {
    const double start = Now();
    CHistoryStore store(AsView(history.c_str()), false);
    const Period year = {AddDays(LocalToday(), -366), LocalToday()};
    const CPlayDatabase plays = PeriodPlays(store, year, [](HistoryTicks ticks) { return LocalDateOf(ticks); });
    return Now() - start;
  });
  ::DestroyWindow(hWnd);
  DrainMessages();
  ::DeleteFileW(history.c_str());
  ::RemoveDirectoryW(folder.c_str());

  std::printf("the window switching to a period of a history of %d sessions of %d values over the last year "
              "(target under 200 ms), chosen, summed, listed and painted:",
              kSessions, kValuesPerSession);
  for (const Switch& s : switches) {
    std::printf(" %ls %.1f ms (%d sessions);", AsWide(PeriodName(s.period)), s.seconds * 1e3, s.nSessions);
  }
  std::printf(" of a switch, the history's sums of all %d sessions %.1f ms\n", kSessions, sums * 1e3);
  return 0;
}
