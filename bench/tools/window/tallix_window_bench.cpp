// The Tallix window on a heavy user's database file (200 thousand records)
// under Wine, against the plug-in's own load of the same file in the same
// run: the first full paint of the window, a keystroke in the filter box over
// the title category, the window's memory against the plug-in's store, and
// the processor time of the live view while a plug-in object lives.
//
// Memory is measured in child processes of this program, one for the store
// and one for the window, so that neither reuses what the other freed.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/win32/bench_clock.h"
#include "bench/win32/heavy_users_file.h"
#include "snapshot/tallix_list.h"
#include "stats/database_file.h"
#include "text/wide_text.h"
#include "tools/block/block_reader.h"
#include "tools/block/player_watch.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/library_import/library_import.h"
#include "tools/window/locale_collator.h"
#include "tools/window/main_window.h"
#include "tools/window/window_ids.h"
#include "win32/unique_handle.h"

namespace {

using namespace tallix;
using bench::Now;

constexpr int kRounds = 7;
constexpr DWORD kIdleMs = 5000;

template <typename Work>
double BestSeconds(Work&& work) {
  return bench::BestSeconds(kRounds, work);
}

// The process's committed private memory, walked region by region (Wine's
// process counters do not report it).
SIZE_T PrivateBytes() {
  SIZE_T total = 0;
  MEMORY_BASIC_INFORMATION info{};
  for (const char* p = nullptr; ::VirtualQuery(p, &info, sizeof info) == sizeof info;
       p = static_cast<const char*>(info.BaseAddress) + info.RegionSize) {
    if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) total += info.RegionSize;
  }
  return total;
}

void DrainMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// Opens the window on the file and paints all of it; the seconds it took.
double OpenAndPaint(CMainWindow& window) {
  const double start = Now();
  HWND hWnd = window.Create(::GetModuleHandleW(nullptr), SW_SHOWNORMAL);
  ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  return Now() - start;
}

// A window that remembers nothing: each one opens as at a first start, in
// the export's order, whatever the one before it was left with.
WindowOptions OptionsFor(const CSharedString& database) {
  WindowOptions options;
  options.strDatabasePath = database;
  options.strViewKey.clear();
  return options;
}

double ThreadCpuSeconds() {
  FILETIME creation, exit, kernel, user;
  ::GetThreadTimes(::GetCurrentThread(), &creation, &exit, &kernel, &user);
  auto seconds = [](const FILETIME& t) {
    return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
  };
  return seconds(kernel) + seconds(user);
}

// The child's part: the memory that the store or the window takes, in KiB,
// as the exit code.
int MeasureMemory(const std::wstring& what, const CSharedString& database) {
  const SIZE_T before = PrivateBytes();
  if (what == L"store") {
    auto pDb = std::make_unique<CPlayDatabase>();
    LoadDatabaseFile(*pDb, database);
    return static_cast<int>((PrivateBytes() - before) / 1024);
  }
  CMainWindow window(OptionsFor(database));
  OpenAndPaint(window);
  if (what == L"filtered") {
    HWND hWnd = ::FindWindowW(kMainWindowClass, nullptr);
    ::SetWindowTextW(::GetDlgItem(hWnd, IDC_FILTER), L"m");
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  DrainMessages();
  return static_cast<int>((PrivateBytes() - before) / 1024);
}

DWORD ChildMemory(const wchar_t* pszWhat, const CSharedString& database) {
  wchar_t szSelf[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, szSelf, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(szSelf) + L"\" --memory " + pszWhat + L" \"" +
                         std::wstring(AsWide(database)) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return 0;
  }
  UniqueHandle hProcess(process.hProcess);
  UniqueHandle hThread(process.hThread);
  DWORD code = 0;
  if (::WaitForSingleObject(hProcess.get(), 120000) == WAIT_OBJECT_0) ::GetExitCodeProcess(hProcess.get(), &code);
  return code;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  CMainWindow::RegisterWindowClass(::GetModuleHandleW(nullptr));
  if (argc == 4 && std::wcscmp(argv[1], L"--memory") == 0) return MeasureMemory(argv[2], FromWide(argv[3]));

  const bench::HeavyUsersFile heavy(L"tallix_window_bench");
  if (!heavy.IsWritten()) {
    std::printf("could not write %ls\n", AsWide(heavy.Database()));
    return 1;
  }
  const CSharedString& database = heavy.Database();
  {
    CMainWindow probe(OptionsFor(database));
    if (!probe.Create(::GetModuleHandleW(nullptr), SW_SHOWNORMAL)) {
      std::printf("no window can be opened here (is there an X display?)\n");
      return 1;
    }
  }
  DrainMessages();

  // The plug-in's own load, and the window's first full paint.
  const double load = heavy.PluginLoadSeconds(kRounds);
  const double paint = BestSeconds([&] {
    CMainWindow window(OptionsFor(database));
    const double seconds = OpenAndPaint(window);
    return seconds;
  });
  DrainMessages();
  // The window's model of the file: read whole, decoded by the plug-in's
  // reader, the first screen of titles in the export's order.
  const double model = BestSeconds([&] {
    const double start = Now();
    CCountsModel counts;
    counts.Load(ReadCountsFile(database));
    for (size_t i = 0; i < 40; ++i) counts.Row(i);
    return Now() - start;
  });
  // The same window on no file: what the window system costs, whatever the file.
  const CSharedString nothing = heavy.Path(L"none.dat");
  const double empty = BestSeconds([&] {
    CMainWindow window(OptionsFor(nothing));
    const double seconds = OpenAndPaint(window);
    return seconds;
  });
  DrainMessages();

  // Keystrokes in the filter box over the 120 thousand titles, each applied
  // and the list painted: a first letter scans every title, each further one
  // the matches so far, a deleted one every title again.
  double firstKey = 0, nextKeys = 0, deleteKey = 0, listPart = 0, modelKey = 0;
  size_t matches = 0;
  {
    CMainWindow window(OptionsFor(database));
    HWND hWnd = window.Create(::GetModuleHandleW(nullptr), SW_SHOWNORMAL);
    HWND hFilter = ::GetDlgItem(hWnd, IDC_FILTER);
    auto type = [&](const wchar_t* pszText) {
      const double start = Now();
      ::SetWindowTextW(hFilter, pszText);
      // What the keystroke made invalid painted: the box, the list, the count.
      ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      return Now() - start;
    };
    const wchar_t* const word[] = {L"m", L"mi", L"mid", L"midn", L"midni", L"midnig", L"midnigh", L"midnight"};
    firstKey = BestSeconds([&] {
      type(L"");
      return type(word[0]);
    });
    nextKeys = BestSeconds([&] {
      type(L"");
      type(word[0]);
      double worst = 0;
      for (size_t i = 1; i < std::size(word); ++i) worst = std::max(worst, type(word[i]));
      return worst;
    });
    deleteKey = BestSeconds([&] {
      type(L"midnight");
      return type(L"midnigh");
    });
    matches = static_cast<size_t>(::SendMessageW(::GetDlgItem(hWnd, IDC_VALUES), LVM_GETITEMCOUNT, 0, 0));
    // The list control's own part of a keystroke: a new count of rows, painted.
    HWND hList = ::GetDlgItem(hWnd, IDC_VALUES);
    listPart = BestSeconds([&] {
      ::SendMessageW(hList, LVM_SETITEMCOUNT, 120000, 0);
      ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      const double start = Now();
      ::SendMessageW(hList, LVM_SETITEMCOUNT, matches, 0);
      ::InvalidateRect(hList, nullptr, TRUE);
      ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      return Now() - start;
    });
    ::DestroyWindow(hWnd);
  }
  DrainMessages();

  // The filter itself, in the window's model: a first letter over every title.
  {
    CCountsModel model;
    model.Load(ReadCountsFile(database));
    model.SetFilter(u"x");
    modelKey = BestSeconds([&] {
      model.SetFilter(u"");
      const double start = Now();
      model.SetFilter(u"m");
      return Now() - start;
    });
  }

  // The sort of the titles in the window's model, by each column: the first
  // sort of the category, which orders every title by the user's locale
  // once, and a sort after it (the reverse, another column), each with the
  // first screen of rows.
  struct ColumnSort {
    const char* pszName;
    SortColumn column;
    double first = 0, again = 0;
  } sorts[] = {{"Rank", SortColumn::kRank}, {"Value", SortColumn::kValue}, {"Plays", SortColumn::kPlays}};
  size_t titles = 0;
  double collation = 0;
  {
    const CLocaleCollator collator;
    CCountsModel model;
    model.SetCollator(collator);
    model.Load(ReadCountsFile(database));
    titles = model.RowCount();
    auto sortBy = [&](SortOrder order) {
      const double start = Now();
      model.SetSort(order);
      for (size_t i = 0; i < 40; ++i) model.Row(i);
      return Now() - start;
    };
    for (ColumnSort& sort : sorts) {
      sort.first = BestSeconds([&] {
        model.SetSort({});
        model.Load(ReadCountsFile(database));  // the titles' order in the locale forgotten
        return sortBy({sort.column, false});
      });
      sort.again = BestSeconds([&] {
        sortBy({sort.column, false});
        return sortBy({sort.column, true});
      });
    }
    collation = BestSeconds([&] {
      const double start = Now();
      CollateValues(model.Database().m_maps[0], collator);
      return Now() - start;
    });
  }

  // The same sorts in the window, a click on each header applied and the
  // list painted: right after the window opened (the click makes the
  // locale's order itself, or waits for the thread that makes it a moment
  // after the file is read), and once that order is there. And the list
  // control's own cost: a new count of rows without a paint, for few rows and
  // for every title, a paint of the rows in view, and a change of every
  // row's state.
  double clickFirst = 0, setCount1k = 0, setCountAll = 0, listPaint = 0, selectAll = 0, deselectAll = 0;
  double clicks[3] = {};
  int rowsInView = 0;
  {
    auto click = [&](HWND hWnd, int column) {
      HWND hList = ::GetDlgItem(hWnd, IDC_VALUES);
      NMLISTVIEW notice{};
      notice.hdr = {hList, IDC_VALUES, LVN_COLUMNCLICK};
      notice.iItem = -1;
      notice.iSubItem = column;
      const double start = Now();
      ::SendMessageW(hWnd, WM_NOTIFY, IDC_VALUES, reinterpret_cast<LPARAM>(&notice));
      ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      return Now() - start;
    };
    clickFirst = BestSeconds([&] {
      CMainWindow window(OptionsFor(database));
      HWND hWnd = window.Create(::GetModuleHandleW(nullptr), SW_SHOWNORMAL);
      const double seconds = click(hWnd, 1);
      ::DestroyWindow(hWnd);
      DrainMessages();
      return seconds;
    });
    CMainWindow window(OptionsFor(database));
    HWND hWnd = window.Create(::GetModuleHandleW(nullptr), SW_SHOWNORMAL);
    const DWORD end = ::GetTickCount() + 3000;  // the locale's order made meanwhile
    for (DWORD now = ::GetTickCount(); now < end; now = ::GetTickCount()) {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
      DrainMessages();
    }
    for (int column = 0; column < 3; ++column) {
      clicks[column] = BestSeconds([&] { return click(hWnd, column); });
    }
    HWND hList = ::GetDlgItem(hWnd, IDC_VALUES);
    const LRESULT all = ::SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0);
    auto setCount = [&](WPARAM count) {
      const double start = Now();
      ::SendMessageW(hList, LVM_SETITEMCOUNT, count, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
      return Now() - start;
    };
    setCount1k = BestSeconds([&] {
      setCount(static_cast<WPARAM>(all));
      return setCount(1000);
    });
    setCountAll = BestSeconds([&] {
      setCount(1000);
      return setCount(static_cast<WPARAM>(all));
    });
    // A change of every row's state at once: all selected (Ctrl+A), and the
    // selection and the focus taken from every row, which Wine's list
    // control does row by row.
    auto allRows = [&](UINT state, UINT mask) {
      LVITEMW item{};
      item.state = state;
      item.stateMask = mask;
      const double start = Now();
      ::SendMessageW(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
      return Now() - start;
    };
    // Seconds each under Wine: measured once.
    allRows(0, LVIS_SELECTED);
    selectAll = allRows(LVIS_SELECTED, LVIS_SELECTED);
    deselectAll = allRows(0, LVIS_SELECTED | LVIS_FOCUSED);
    rowsInView = static_cast<int>(::SendMessageW(hList, LVM_GETCOUNTPERPAGE, 0, 0));
    listPaint = BestSeconds([&] {
      const double start = Now();
      ::InvalidateRect(hList, nullptr, TRUE);
      ::UpdateWindow(hList);
      return Now() - start;
    });
    ::DestroyWindow(hWnd);
    DrainMessages();
  }

  // The live view while a plug-in object lives: its mutex and its block, as
  // the plug-in creates them, and the window idle for a few seconds.
  double idleCpu = 0;
  {
    UniqueHandle mutex(::CreateMutexW(nullptr, TRUE, TALLIX_SERVER_MUTEX_NAME));
    UniqueHandle mapping(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                              TALLIX_SHARED_LIST_SIZE, TALLIX_SHARED_LIST_NAME));
    CMainWindow window(OptionsFor(database));
    HWND hWnd = window.Create(::GetModuleHandleW(nullptr), SW_SHOWNORMAL);
    DrainMessages();
    const double cpuStart = ThreadCpuSeconds();
    const DWORD end = ::GetTickCount() + kIdleMs;
    for (DWORD now = ::GetTickCount(); now < end; now = ::GetTickCount()) {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
      DrainMessages();
    }
    idleCpu = ThreadCpuSeconds() - cpuStart;
    ::DestroyWindow(hWnd);
    DrainMessages();
  }
  // One look at the player, as the live view takes it a few times a second:
  // is the plug-in there, a consistent copy of its block, its lists.
  double look = 0;
  {
    UniqueHandle mutex(::CreateMutexW(nullptr, TRUE, TALLIX_SERVER_MUTEX_NAME));
    UniqueHandle mapping(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                              TALLIX_SHARED_LIST_SIZE, TALLIX_SHARED_LIST_NAME));
    CPlayerWatch watch;
    constexpr int kLooks = 10000;
    look = BestSeconds([&] {
      const double start = Now();
      for (int i = 0; i < kLooks; ++i) {
        const PlayerLook seen = watch.Look();
        if (!seen.bLives) return 1e9;
        if (seen.snapshot) ReadBlock(*seen.snapshot);
      }
      return (Now() - start) / kLooks;
    });
  }

  const DWORD storeKiB = ChildMemory(L"store", database);
  const DWORD windowKiB = ChildMemory(L"window", database);
  const DWORD filteredKiB = ChildMemory(L"filtered", database);

  std::printf("plug-in load %.1f ms; window's first full paint %.1f ms: %.2f x load (at most 1.5); the same "
              "window on no file %.1f ms, so the file adds %.1f ms: %.2f x load; of that, the window's model of the file "
              "%.1f ms: %.2f x load\n",
              load * 1e3, paint * 1e3, paint / load, empty * 1e3, (paint - empty) * 1e3, (paint - empty) / load,
              model * 1e3, model / load);
  std::printf("filter over 120000 titles: first key %.1f ms, each further key at most %.1f ms, a deleted key "
              "%.1f ms (%zu titles match \"midnigh\"; at most 30 ms); of a key, the filter itself %.1f ms and the "
              "list control's new count and paint %.1f ms\n",
              firstKey * 1e3, nextKeys * 1e3, deleteKey * 1e3, matches, modelKey * 1e3, listPart * 1e3);
  for (const ColumnSort& sort : sorts) {
    std::printf("sort of %zu titles by %s: the category's first sort %.1f ms, a sort after it %.1f ms (at most 30 ms)\n",
                titles, sort.pszName, sort.first * 1e3, sort.again * 1e3);
  }
  std::printf("the titles in the user's locale's order, once per category: %.1f ms\n", collation * 1e3);
  std::printf("in the window, a click on a header, applied and painted: Rank %.1f ms, Value %.1f ms, Plays %.1f ms "
              "(at most 30 ms); right after the window opened, before the locale's order is made on its own "
              "thread, %.1f ms\n",
              clicks[0] * 1e3, clicks[1] * 1e3, clicks[2] * 1e3, clickFirst * 1e3);
  std::printf("Wine's list view: a new count of rows without a paint %.2f ms for 1000 rows, %.2f ms for %zu; a "
              "paint of the %d rows in view %.1f ms, %.2f ms a row; every row selected %.1f ms; the selection and "
              "the focus taken from every row %.1f ms, %.2f us a row\n",
              setCount1k * 1e3, setCountAll * 1e3, titles, rowsInView, listPaint * 1e3,
              rowsInView > 0 ? listPaint * 1e3 / rowsInView : 0.0, selectAll * 1e3, deselectAll * 1e3,
              titles ? deselectAll * 1e6 / static_cast<double>(titles) : 0.0);
  std::printf("memory: plug-in's store %lu KiB, window %lu KiB: %.2f x the store (at most 1.5); with the titles "
              "filtered %lu KiB: %.2f x the store\n",
              static_cast<unsigned long>(storeKiB), static_cast<unsigned long>(windowKiB),
              storeKiB ? static_cast<double>(windowKiB) / storeKiB : 0.0, static_cast<unsigned long>(filteredKiB),
              storeKiB ? static_cast<double>(filteredKiB) / storeKiB : 0.0);
  std::printf("live view idle with a plug-in object living: %.1f ms of the window thread's processor time in "
              "%.0f s; one look at the player %.1f us, %.4f %% of a processor at two looks a second\n",
              idleCpu * 1e3, kIdleMs / 1e3, look * 1e6, look * 2 * 100);

  return 0;
}
