#include "tools/window/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "stats/categories.h"
#include "stats/database_path.h"
#include "text/wide_text.h"
#include "tools/block/block_reader.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/counts_file/whole_file.h"
#include "tools/formats/number_text.h"
#include "tools/history/history_path.h"
#include "tools/history/local_time.h"
#include "tools/local_time/local_time_text.h"
#include "tools/window/display_text.h"
#include "tools/window/dpi_support.h"
#include "tools/window/help_actions.h"
#include "tools/window/history_watcher_start.h"
#include "tools/window/period_plays.h"
#include "tools/window/rows_clipboard.h"
#include "tools/window/status_text.h"
#include "tools/window/type_ahead.h"
#include "tools/window/window_ids.h"
#include "tools/window/window_message.h"
#include "win32/com_apartment.h"
#include "win32/gdi_owners.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace tallix {

namespace {

constexpr UINT_PTR kPollTimer = 1;
// The locale's order is made a moment after the file was read, so that it
// does not slow the first paint.
constexpr UINT_PTR kCollateTimer = 2;
constexpr UINT kCollateDelayMs = 300;
constexpr UINT kCollatedMessage = WM_APP + 1;  // the background's order is made
constexpr wchar_t kFilterLabel[] = L"Fil&ter:";
constexpr wchar_t kPeriodLabel[] = L"&Period:";
// The period box's list, dropped: room for every period.
constexpr int kPeriodListLines = 9;
constexpr wchar_t kRankTitle[] = L"Rank";

enum ValueColumn { kRankColumn, kValueColumn, kPlaysColumn, kBarColumn };

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// Copies a text into a list control's buffer, cut to fit.
void CopyToBuffer(std::wstring_view text, wchar_t* pBuffer, int nCapacity) {
  if (!pBuffer || nCapacity <= 0) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(nCapacity - 1));
  std::copy_n(text.data(), n, pBuffer);
  pBuffer[n] = L'\0';
}

std::wstring WindowText(HWND hWnd) {
  const int length = ::GetWindowTextLengthW(hWnd);
  std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
  const int copied = ::GetWindowTextW(hWnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(std::max(copied, 0)));
  return text;
}

void AddColumn(HWND hList, int index, const wchar_t* pszTitle, int format) {
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM | LVCF_WIDTH;
  column.fmt = format;
  column.cx = 0;  // ApplyColumnWidths sets them
  column.pszText = const_cast<wchar_t*>(pszTitle);
  column.iSubItem = index;
  ::SendMessageW(hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

HWND CreateChild(HWND hParent, const wchar_t* pszClass, const wchar_t* pszText, DWORD style, int nId,
                 DWORD exStyle = 0) {
  return ::CreateWindowExW(exStyle, pszClass, pszText, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, hParent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), nullptr, nullptr);
}

// The work area of the system's monitor that holds `rect`.
std::optional<RECT> SystemWorkAreaOf(const RECT& rect) {
  HMONITOR hMonitor = ::MonitorFromRect(&rect, MONITOR_DEFAULTTONULL);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!hMonitor || !::GetMonitorInfoW(hMonitor, &info)) return std::nullopt;
  return info.rcWork;
}

ScreenRect ToScreenRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// Which way the header's arrow points: up for the order that starts at the
// smallest (rank 1, A), down for the one that starts at the largest.
int SortArrow(SortOrder order, int column) {
  const int sorted = order.column == SortColumn::kRank    ? kRankColumn
                     : order.column == SortColumn::kValue ? kValueColumn
                     : order.column == SortColumn::kPlays ? kPlaysColumn
                                                          : -1;
  if (column != sorted) return 0;
  const bool bLargestFirst = (order.column == SortColumn::kPlays) != order.bReversed;
  return bLargestFirst ? HDF_SORTDOWN : HDF_SORTUP;
}

}  // namespace

CMainWindow::CMainWindow(WindowOptions options) : m_options(std::move(options)) {
  m_strPath = m_options.strDatabasePath.IsEmpty() ? GetDatabasePath() : m_options.strDatabasePath;
  if (!m_options.workAreaOf) m_options.workAreaOf = SystemWorkAreaOf;
  m_counts.SetCollator(m_collator);
}

CMainWindow::~CMainWindow() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
}

bool CMainWindow::RegisterWindowClass(HINSTANCE hInstance) {
  WNDCLASSEXW windowClass{};
  if (::GetClassInfoExW(hInstance, kMainWindowClass, &windowClass)) return true;
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = hInstance;
  windowClass.hIcon = ::LoadIconW(hInstance, MAKEINTRESOURCEW(IDI_TALLIX));
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kMainWindowClass;
  return ::RegisterClassExW(&windowClass) != 0;
}

HWND CMainWindow::Create(HINSTANCE hInstance, int nCmdShow) {
  int cx = 0, cy = 0;
  DefaultWindowSize(static_cast<int>(WindowDpi(nullptr)), cx, cy);
  // Never larger than the screen leaves room for.
  RECT work{};
  if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
    cx = std::min<int>(cx, work.right - work.left);
    cy = std::min<int>(cy, work.bottom - work.top);
  }
  // The remembered category, sort and widths, for the controls as they are made.
  const RegistryView remembered = m_options.strViewKey.empty() ? RegistryView() : ReadRegistryView(m_options.strViewKey);
  m_view = ChooseView(remembered.stored);
  m_hAccelerators = ::LoadAcceleratorsW(hInstance, MAKEINTRESOURCEW(IDR_MAIN_ACCELERATORS));
  // The menu is the window's once the window exists, and goes with it.
  UniqueMenu menu(::LoadMenuW(hInstance, MAKEINTRESOURCEW(IDR_MAIN_MENU)));
  ::CreateWindowExW(WS_EX_CONTROLPARENT, kMainWindowClass, kMainWindowTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                    CW_USEDEFAULT, CW_USEDEFAULT, cx, cy, nullptr, menu.get(), hInstance, this);
  if (!m_hWnd) return nullptr;
  menu.release();
  RestorePlacement(remembered.placement, nCmdShow);
  ::ShowWindow(m_hWnd, nCmdShow);
  ::UpdateWindow(m_hWnd);
  return m_hWnd;
}

bool CMainWindow::HandleKeyboardMessage(MSG& msg) {
  if (!m_hWnd || (msg.hwnd != m_hWnd && !::IsChild(m_hWnd, msg.hwnd))) return false;
  if (m_hAccelerators && ::TranslateAcceleratorW(m_hWnd, m_hAccelerators, &msg)) return true;
  return ::IsDialogMessageW(m_hWnd, &msg) != FALSE;
}

void CMainWindow::ShowDoneText(std::u16string text) {
  m_strDoneText = std::move(text);
  if (m_hWnd) ShowStatus();
}

void CMainWindow::SelectValueAfterReading(std::u16string value) { m_selectAfterReading = std::move(value); }

LRESULT CALLBACK CMainWindow::WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_NCCREATE) {
    auto* pSelf = static_cast<CMainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    pSelf->m_hWnd = hWnd;
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pSelf));
  }
  auto* pSelf = reinterpret_cast<CMainWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  if (!pSelf) return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
  // A failed creation ends the creation (-1); anything else failed is done with.
  return GuardMessage(hWnd, nMessage == WM_CREATE ? -1 : 0,
                      [&] { return pSelf->HandleMessage(nMessage, wParam, lParam); });
}

LRESULT CMainWindow::HandleMessage(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  switch (nMessage) {
    case WM_CREATE: return OnCreate();
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_NCDESTROY:
      ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
      m_hWnd = nullptr;
      ::PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      ::SendMessageW(Child(IDC_STATUS), WM_SIZE, 0, 0);
      UpdateView(kSizeChanged);
      return 0;
    case WM_ACTIVATE: OnActivate(wParam); return 0;
    case WM_COMMAND: OnCommand(wParam, lParam); return 0;
    case WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_TIMER:
      if (wParam == kPollTimer) {
        if (InModal()) {
          // Only watched: a player that comes and goes meanwhile leaves its
          // save to be read afterwards.
          m_bSavedMeanwhile |= m_watch.Look().bSaved;
          m_bPollMissed = true;
        } else {
          UpdateView(PollPlayer() | PollHistory());
        }
      }
      if (wParam == kCollateTimer) {
        ::KillTimer(m_hWnd, kCollateTimer);
        m_collating.Start(m_counts.Shown(), m_counts.Category(), m_collator, m_hWnd, kCollatedMessage);
      }
      return 0;
    case WM_DPICHANGED: OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_SETTINGCHANGE:
      ApplyFonts();
      UpdateView(kMetricsChanged);
      break;
    case WM_SYSCOLORCHANGE: OnSysColorChange(); return 0;
    case WM_INITMENUPOPUP: OnInitMenuPopup(reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_ENTERMENULOOP: EnterModal(); return 0;
    case WM_EXITMENULOOP: LeaveModal(); return 0;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_CONTEXTMENU: OnContextMenu(reinterpret_cast<HWND>(wParam), lParam); return 0;
    case kCollatedMessage:
      // A run that a new reading of the file replaced says nothing.
      if (wParam == m_collating.RunNumber() && m_collating.IsRunning()) TakeCollations();
      return 0;
    default: break;
  }
  return ::DefWindowProcW(m_hWnd, nMessage, wParam, lParam);
}

LRESULT CMainWindow::OnCreate() {
  m_nDpi = WindowDpi(m_hWnd);
  CreateControls();
  // Asked for once: a selection of all rows brings a notice per row.
  m_hValuesHeader = reinterpret_cast<HWND>(::SendMessageW(Child(IDC_VALUES), LVM_GETHEADER, 0, 0));
  LoadIcons();
  ApplyFonts();
  // What the window remembered: its category, sort and column widths.
  m_counts.SelectCategory(m_view.nCategory);
  ::SendMessageW(Child(IDC_TABS), TCM_SETCURSEL, static_cast<WPARAM>(m_counts.Category()), 0);
  m_counts.SetSort(m_view.sort);
  m_columnWidths = m_view.columnWidths;
  ShowSortArrows();
  UpdateView(PollPlayer() | ReadFile() | kEverything);
  StartWatcherIfWanted();
  m_hFocus = Child(IDC_VALUES);
  ::SetFocus(m_hFocus);
  ::SetTimer(m_hWnd, kPollTimer, m_options.nPollMs, nullptr);
  return 0;
}

void CMainWindow::CreateControls() {
  HWND hTabs = CreateChild(m_hWnd, WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPSIBLINGS, IDC_TABS);
  for (int c = 0; c < kCategoryCount; ++c) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(AsWide(kCategories[static_cast<size_t>(c)].pszTitle));
    ::SendMessageW(hTabs, TCM_INSERTITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
  }
  CreateChild(m_hWnd, WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, IDC_NOTICE);
  CreateChild(m_hWnd, WC_STATICW, kPeriodLabel, SS_LEFT, IDC_PERIOD_LABEL);
  CreateChild(m_hWnd, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, IDC_PERIOD);
  CreateChild(m_hWnd, WC_STATICW, kFilterLabel, SS_LEFT, IDC_FILTER_LABEL);
  HWND hFilter = CreateChild(m_hWnd, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, IDC_FILTER, WS_EX_CLIENTEDGE);
  ::SendMessageW(hFilter, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(L"Type to filter"));
  ::SendMessageW(hFilter, EM_LIMITTEXT, 256, 0);
  CreateChild(m_hWnd, WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, IDC_MATCHES);

  HWND hValues = CreateChild(m_hWnd, WC_LISTVIEWW, L"",
                             WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, IDC_VALUES,
                             WS_EX_CLIENTEDGE);
  ::SendMessageW(hValues, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
  AddColumn(hValues, kRankColumn, kRankTitle, LVCFMT_RIGHT);
  AddColumn(hValues, kValueColumn, L"Value", LVCFMT_LEFT);
  AddColumn(hValues, kPlaysColumn, L"Plays", LVCFMT_RIGHT);
  AddColumn(hValues, kBarColumn, L"", LVCFMT_LEFT);

  CreateChild(m_hWnd, WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, IDC_LIVE_HEADING);
  HWND hLive = CreateChild(m_hWnd, WC_LISTVIEWW, L"",
                           WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, IDC_LIVE,
                           WS_EX_CLIENTEDGE);
  ::SendMessageW(hLive, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
  AddColumn(hLive, kRankColumn, kRankTitle, LVCFMT_RIGHT);
  AddColumn(hLive, kValueColumn, L"Value", LVCFMT_LEFT);
  AddColumn(hLive, kPlaysColumn, L"Plays", LVCFMT_RIGHT);

  CreateChild(m_hWnd, STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP, IDC_STATUS);
}

void CMainWindow::OnDestroy() {
  ::KillTimer(m_hWnd, kPollTimer);
  ::KillTimer(m_hWnd, kCollateTimer);
  m_collating.Cancel();
  RememberView();
}

// Where the focus was is where it comes back when the window is active again.
void CMainWindow::OnActivate(WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND hFocus = ::GetFocus();
    if (hFocus && ::IsChild(m_hWnd, hFocus)) m_hFocus = hFocus;
  } else if (m_hFocus && ::IsWindow(m_hFocus)) {
    ::SetFocus(m_hFocus);
  }
}

void CMainWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int nId = LOWORD(wParam);
  if (lParam != 0) {
    // From a control.
    if (nId == IDC_PERIOD && HIWORD(wParam) == CBN_SELCHANGE) {
      SelectPeriod(static_cast<int>(::SendMessageW(Child(IDC_PERIOD), CB_GETCURSEL, 0, 0)));
      return;
    }
    if (nId == IDC_FILTER && HIWORD(wParam) == EN_CHANGE) {
      const std::wstring filter = WindowText(Child(IDC_FILTER));
      m_counts.SetFilter(AsView(filter.data(), filter.size()));
      UpdateView(kFilterChanged);
    }
    return;
  }
  switch (nId) {
    case IDM_EXPORT: RunAction(ExportCountsToFile); break;
    case IDM_REPORT: RunAction(OpenListeningReport); break;
    case IDM_IMPORT_LIBRARY: RunAction(StartFromPlayerCounts); break;
    case IDM_OPEN_FOLDER: RunAction(OpenDatabaseFolder); break;
    case IDM_ADD_FROM_FILE: RunCuration(AddCountsFromFile); break;
    case IDM_RESTORE_BACKUP: RunCuration(RestoreABackup); break;
    case IDM_RENAME: RunCuration(RenameOrMergeValue); break;
    case IDM_REMOVE: RunCuration(RemoveValues); break;
    // In the filter box, the box's own undo.
    case IDM_UNDO:
      if (::GetFocus() == Child(IDC_FILTER)) {
        ::SendMessageW(Child(IDC_FILTER), EM_UNDO, 0, 0);
      } else {
        RunCuration(UndoLastChange);
      }
      break;
    case IDM_EXIT: ::DestroyWindow(m_hWnd); break;
    case IDM_FIND: FocusFilter(); break;
    case IDM_REFRESH: UpdateView(PollPlayer() | ReadFile() | kLiveChanged); break;
    case IDM_NEXT_TAB: SwitchTab(1); break;
    case IDM_PREVIOUS_TAB: SwitchTab(-1); break;
    case IDM_KEEP_HISTORY: ToggleHistory(); break;
    case IDM_WEB_SITE: RunAction(OpenWebSite); break;
    case IDM_GUIDE: RunAction(OpenTallixGuide); break;
    case IDM_ABOUT: RunAction(ShowAboutBox); break;
    case IDM_SORT_RANK: ApplySort({SortColumn::kRank, false}); break;
    case IDM_SORT_VALUE: ApplySort({SortColumn::kValue, false}); break;
    case IDM_SORT_PLAYS: ApplySort({SortColumn::kPlays, false}); break;
    case IDM_SORT_REVERSE:
      if (m_counts.Sort().column != SortColumn::kExportOrder) {
        ApplySort({m_counts.Sort().column, !m_counts.Sort().bReversed});
      }
      break;
    // In the filter box, the box's own text.
    case IDM_COPY:
      if (::GetFocus() == Child(IDC_FILTER)) {
        ::SendMessageW(Child(IDC_FILTER), WM_COPY, 0, 0);
      } else {
        CopySelectedRows();
      }
      break;
    case IDM_SELECT_ALL:
      if (::GetFocus() == Child(IDC_FILTER)) {
        ::SendMessageW(Child(IDC_FILTER), EM_SETSEL, 0, -1);
      } else {
        SelectAllRows();
      }
      break;
    // Escape: the filter is cleared first, as in a search box.
    case IDCANCEL:
      if (::GetFocus() == Child(IDC_FILTER) && !m_counts.Filter().empty()) ::SetWindowTextW(Child(IDC_FILTER), L"");
      break;
    default: break;
  }
}

LRESULT CMainWindow::OnNotify(const NMHDR& header) {
  // The list's header tells of its columns' widths.
  if (header.hwndFrom == m_hValuesHeader) {
    OnValuesHeaderNotify(*reinterpret_cast<const NMHEADERW*>(&header));
    return 0;
  }
  switch (header.idFrom) {
    case IDC_TABS:
      if (header.code == TCN_SELCHANGE) {
        ShowCategory(static_cast<int>(::SendMessageW(Child(IDC_TABS), TCM_GETCURSEL, 0, 0)));
      }
      return 0;
    case IDC_VALUES:
      if (header.code == LVN_GETDISPINFOW) {
        return OnValuesDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
      }
      if (header.code == NM_CUSTOMDRAW) {
        return OnValuesCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
      }
      if (header.code == LVN_ODFINDITEMW) return OnValuesFindItem(*reinterpret_cast<const NMLVFINDITEMW*>(&header));
      if (header.code == LVN_COLUMNCLICK) SortByColumn(reinterpret_cast<const NMLISTVIEW*>(&header)->iSubItem);
      if (header.code == LVN_KEYDOWN && reinterpret_cast<const NMLVKEYDOWN*>(&header)->wVKey == VK_DELETE) {
        ::PostMessageW(m_hWnd, WM_COMMAND, IDM_REMOVE, 0);
      }
      return 0;
    default: return 0;
  }
}

void CMainWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
  m_nDpi = dpi;
  LoadIcons();
  ApplyFonts();
  ::SetWindowPos(m_hWnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateView(kMetricsChanged);
}

void CMainWindow::OnSysColorChange() {
  for (int nId : {IDC_TABS, IDC_VALUES, IDC_LIVE, IDC_STATUS}) ::SendMessageW(Child(nId), WM_SYSCOLORCHANGE, 0, 0);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CMainWindow::OnInitMenuPopup(HMENU hMenu) {
  const OfferedActions offered = Offered();
  const UINT exportState = offered.bExport ? MF_ENABLED : MF_GRAYED;
  ::EnableMenuItem(hMenu, IDM_EXPORT, MF_BYCOMMAND | exportState);
  ::EnableMenuItem(hMenu, IDM_REPORT, MF_BYCOMMAND | exportState);
  // Always enabled: when it cannot run, it says why.
  ::EnableMenuItem(hMenu, IDM_IMPORT_LIBRARY, MF_BYCOMMAND | MF_ENABLED);
  const bool bInFilter = ::GetFocus() == Child(IDC_FILTER);
  HWND hValues = Child(IDC_VALUES);
  const bool bSelected = ::SendMessageW(hValues, LVM_GETSELECTEDCOUNT, 0, 0) > 0;
  ::EnableMenuItem(hMenu, IDM_COPY, MF_BYCOMMAND | (bInFilter || bSelected ? MF_ENABLED : MF_GRAYED));
  ::EnableMenuItem(hMenu, IDM_SELECT_ALL,
                   MF_BYCOMMAND | (bInFilter || m_counts.RowCount() > 0 ? MF_ENABLED : MF_GRAYED));
  // The changes of the counts are enabled whenever there is something to
  // change: when they cannot run, they say why.
  const auto selected = ::SendMessageW(hValues, LVM_GETSELECTEDCOUNT, 0, 0);
  ::EnableMenuItem(hMenu, IDM_RENAME, MF_BYCOMMAND | (selected == 1 ? MF_ENABLED : MF_GRAYED));
  ::EnableMenuItem(hMenu, IDM_REMOVE, MF_BYCOMMAND | (selected > 0 ? MF_ENABLED : MF_GRAYED));
  // In the filter box, Ctrl+Z is the box's own undo of its typing: the menu
  // says which undo runs.
  const bool bUndo = bInFilter ? ::SendMessageW(Child(IDC_FILTER), EM_CANUNDO, 0, 0) != 0 : !m_undo.empty();
  const std::wstring undo = bInFilter        ? L"&Undo Typing\tCtrl+Z"
                           : m_undo.empty() ? L"&Undo\tCtrl+Z"
                                            : L"&Undo " + Wide(MenuItemText(m_undo.back().strNote)) + L"\tCtrl+Z";
  ::ModifyMenuW(hMenu, IDM_UNDO, MF_BYCOMMAND | MF_STRING | (bUndo ? MF_ENABLED : MF_GRAYED), IDM_UNDO, undo.c_str());
  ::CheckMenuItem(hMenu, IDM_KEEP_HISTORY,
                  MF_BYCOMMAND | (HistoryEnabled(m_options.strHistoryKey) ? MF_CHECKED : MF_UNCHECKED));
  // The order shown: a bullet at its column, a check at Reverse.
  const SortOrder sort = m_counts.Sort();
  const UINT sorted = sort.column == SortColumn::kRank    ? IDM_SORT_RANK
                      : sort.column == SortColumn::kValue ? IDM_SORT_VALUE
                      : sort.column == SortColumn::kPlays ? IDM_SORT_PLAYS
                                                          : 0;
  for (UINT nId : {IDM_SORT_RANK, IDM_SORT_VALUE, IDM_SORT_PLAYS}) {
    ::CheckMenuItem(hMenu, nId, MF_BYCOMMAND | MF_UNCHECKED);
  }
  if (sorted) ::CheckMenuRadioItem(hMenu, IDM_SORT_RANK, IDM_SORT_PLAYS, sorted, MF_BYCOMMAND);
  ::CheckMenuItem(hMenu, IDM_SORT_REVERSE, MF_BYCOMMAND | (sort.bReversed ? MF_CHECKED : MF_UNCHECKED));
  ::EnableMenuItem(hMenu, IDM_SORT_REVERSE, MF_BYCOMMAND | (sorted ? MF_ENABLED : MF_GRAYED));
}

// The list's context menu: at the pointer for a right click; for Shift+F10
// and the menu key, at the row that has the focus.
void CMainWindow::OnContextMenu(HWND hWnd, LPARAM lParam) {
  HWND hValues = Child(IDC_VALUES);
  if (hWnd != hValues) return;
  POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (at.x == -1 && at.y == -1) {
    RECT row{};
    row.left = LVIR_LABEL;
    const auto focused = static_cast<int>(::SendMessageW(hValues, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    RECT client{};
    ::GetClientRect(hValues, &client);
    if (focused >= 0 &&
        ::SendMessageW(hValues, LVM_GETITEMRECT, static_cast<WPARAM>(focused), reinterpret_cast<LPARAM>(&row)) &&
        row.bottom > client.top && row.top < client.bottom) {
      at = {row.left, row.bottom};
    } else {
      at = {client.left, client.top};
    }
    ::ClientToScreen(hValues, &at);
  }
  const HINSTANCE hInstance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(m_hWnd, GWLP_HINSTANCE));
  const UniqueMenu menu(::LoadMenuW(hInstance, MAKEINTRESOURCEW(IDR_VALUES_MENU)));
  if (HMENU hPopup = menu ? ::GetSubMenu(menu.get(), 0) : nullptr) {
    ::TrackPopupMenu(hPopup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
  }
}

// A width a person gave a column by dragging its divider is kept, and
// remembered at 96 DPI.
void CMainWindow::OnValuesHeaderNotify(const NMHEADERW& header) {
  if (header.hdr.code != HDN_ENDTRACKW && header.hdr.code != HDN_DIVIDERDBLCLICKW) return;
  HWND hValues = Child(IDC_VALUES);
  RememberedWidths widths{};
  const int columns[] = {kRankColumn, kValueColumn, kPlaysColumn};
  for (size_t i = 0; i < widths.size(); ++i) {
    int cx = static_cast<int>(::SendMessageW(hValues, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(columns[i]), 0));
    if (header.hdr.code == HDN_ENDTRACKW && header.iItem == columns[i] && header.pitem &&
        (header.pitem->mask & HDI_WIDTH)) {
      cx = header.pitem->cxy;
    }
    widths[i] = ::MulDiv(cx, 96, static_cast<int>(m_nDpi));
  }
  m_columnWidths = widths;
}

// Type-ahead: the list control gathers the letters and asks for the row;
// the value as shown is what a person types, never the rank.
LRESULT CMainWindow::OnValuesFindItem(const NMLVFINDITEMW& find) {
  if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz) return -1;
  const size_t rows = m_counts.RowCount();
  HWND hValues = Child(IDC_VALUES);
  const auto focused = static_cast<int>(::SendMessageW(hValues, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  const bool bPartial = (find.lvfi.flags & LVFI_PARTIAL) != 0;
  const StartsWith startsWith = [&](size_t row, std::u16string_view typed) {
    const std::u16string shown = DisplayText(m_counts.Row(row).strValue);
    if (bPartial ? shown.size() < typed.size() : shown.size() != typed.size()) return false;
    // As the list control matches its own items: the user's locale, case ignored.
    return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, AsWide(shown), static_cast<int>(typed.size()),
                            AsWide(typed), static_cast<int>(typed.size())) == CSTR_EQUAL;
  };
  const std::optional<size_t> found =
      FindTypedRow(AsView(find.lvfi.psz), static_cast<size_t>(std::max(find.iStart, 0)),
                   focused >= 0 ? std::optional<size_t>(static_cast<size_t>(focused)) : std::nullopt, rows, startsWith);
  return found ? static_cast<LRESULT>(*found) : -1;
}

void CMainWindow::OnGetMinMaxInfo(MINMAXINFO& info) {
  int cx = 0, cy = 0;
  MinimumWindowSize(static_cast<int>(m_nDpi), cx, cy);
  info.ptMinTrackSize.x = cx;
  info.ptMinTrackSize.y = cy;
}

// The actions ---------------------------------------------------------------------

OfferedActions CMainWindow::Offered() const { return OfferedActionsFor(m_counts.Kind(), m_live.PluginLives()); }

void CMainWindow::RunAction(AfterAction (*action)(const ActionContext&)) {
  const ActionContext context{m_hWnd, m_nDpi, m_counts, m_strPath, Offered()};
  EnterModal();
  const AfterAction after = action(context);
  if (after == AfterAction::kReadFileAgain && m_hWnd) UpdateView(PollPlayer() | ReadFile());
  LeaveModal();
}

void CMainWindow::RunCuration(AfterAction (*action)(const CurationContext&)) {
  const ActionContext window{m_hWnd, m_nDpi, m_counts, m_strPath, Offered()};
  ChangeFeedback feedback;
  const CurationContext context{window, SelectedValues(), m_undo, feedback};
  EnterModal();
  const AfterAction after = action(context);
  // The changed value stays selected (the merged-into one after a merge),
  // and the status line says what was done or undone.
  if (!feedback.strSelect.empty()) SelectValueAfterReading(feedback.strSelect);
  if (after == AfterAction::kReadFileAgain && m_hWnd) UpdateView(PollPlayer() | ReadFile());
  if (!feedback.strDone.empty() && m_hWnd) ShowDoneText(DisplayText(feedback.strDone));
  LeaveModal();
}

void CMainWindow::EnterModal() { ++m_nModalDepth; }

void CMainWindow::LeaveModal() {
  if (m_nModalDepth > 0) --m_nModalDepth;
  if (InModal() || !m_bPollMissed || !m_hWnd) return;
  m_bPollMissed = false;
  UpdateView(PollPlayer());
}

bool CMainWindow::InModal() const { return m_nModalDepth > 0 || MessageOpen(); }

std::vector<std::u16string> CMainWindow::SelectedValues() {
  std::vector<std::u16string> values;
  HWND hValues = Child(IDC_VALUES);
  const size_t count = m_counts.RowCount();
  for (auto i = static_cast<int>(::SendMessageW(hValues, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
       i >= 0 && static_cast<size_t>(i) < count;
       i = static_cast<int>(::SendMessageW(hValues, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) {
    values.emplace_back(m_counts.Entry(static_cast<size_t>(i)).pValue->strValue.View());
  }
  return values;
}

void CMainWindow::FocusFilter() {
  HWND hFilter = Child(IDC_FILTER);
  ::SetFocus(hFilter);
  ::SendMessageW(hFilter, EM_SETSEL, 0, -1);
}

void CMainWindow::SortByColumn(int column) {
  const SortColumn clicked = column == kRankColumn    ? SortColumn::kRank
                             : column == kValueColumn ? SortColumn::kValue
                             : column == kPlaysColumn ? SortColumn::kPlays
                                                      : SortColumn::kExportOrder;
  if (clicked == SortColumn::kExportOrder) return;  // the bars' column
  ApplySort(ClickedSort(m_counts.Sort(), clicked));
}

// The selected values stay selected in their new rows, and the list shows
// the focused one (or its top), as Explorer does after a sort.
void CMainWindow::ApplySort(SortOrder order) {
  if (m_collating.IsRunning()) TakeCollations();
  HWND hValues = Child(IDC_VALUES);
  ListPlace place = TakeListPlace(hValues, m_counts);
  place.top.reset();
  place.nTopRow = 0;
  m_counts.SetSort(order);
  ShowSortArrows();
  UpdateView(kRowOrderChanged);
  ::SendMessageW(hValues, LVM_ENSUREVISIBLE, 0, FALSE);
  PutListPlace(hValues, m_counts, place);
}

void CMainWindow::TakeCollations() {
  if (std::optional<Collations> collations = m_collating.Finish()) m_counts.SetCollations(std::move(*collations));
}

void CMainWindow::ShowSortArrows() {
  HWND hHeader = m_hValuesHeader;
  for (int column : {kRankColumn, kValueColumn, kPlaysColumn}) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    if (!::SendMessageW(hHeader, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item))) continue;
    const int format = (item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN)) | SortArrow(m_counts.Sort(), column);
    if (format == item.fmt) continue;
    item.fmt = format;
    ::SendMessageW(hHeader, HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
  }
}

void CMainWindow::CopySelectedRows() {
  HWND hValues = Child(IDC_VALUES);
  std::vector<ValueRow> rows;
  const size_t count = m_counts.RowCount();
  for (auto i = static_cast<int>(::SendMessageW(hValues, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
       i >= 0 && static_cast<size_t>(i) < count;
       i = static_cast<int>(::SendMessageW(hValues, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) {
    rows.push_back(m_counts.Entry(static_cast<size_t>(i)));
  }
  if (rows.empty()) return;
  if (const DWORD dwError = PutOnClipboard(m_hWnd, CopyRows(m_counts.Category(), rows)); dwError != ERROR_SUCCESS) {
    ShowMessage(m_hWnd, L"The rows could not be put on the clipboard (error " + Wide(DecimalText(dwError)) + L").",
                MB_OK | MB_ICONERROR);
  }
}

void CMainWindow::SelectAllRows() {
  LVITEMW all{};
  all.state = LVIS_SELECTED;
  all.stateMask = LVIS_SELECTED;
  ::SendMessageW(Child(IDC_VALUES), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&all));
}

// The remembered place, on a monitor that is still there; a window that was
// maximized opens maximized when the system asked for a normal window.
void CMainWindow::RestorePlacement(const std::optional<WINDOWPLACEMENT>& remembered, int& nCmdShow) {
  if (!remembered) return;
  WINDOWPLACEMENT placement = *remembered;
  const RECT& normal = placement.rcNormalPosition;
  if (normal.right - normal.left <= 0 || normal.bottom - normal.top <= 0) return;
  RECT primary{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &primary, 0);
  const std::optional<RECT> area = m_options.workAreaOf(normal);
  const ScreenRect placed = PlaceOnMonitor(ToScreenRect(normal),
                                           area ? std::optional<ScreenRect>(ToScreenRect(*area)) : std::nullopt,
                                           ToScreenRect(primary));
  placement.rcNormalPosition = {placed.left, placed.top, placed.right, placed.bottom};
  const bool bMaximized = placement.showCmd == SW_SHOWMAXIMIZED ||
                          (placement.showCmd == SW_SHOWMINIMIZED && (placement.flags & WPF_RESTORETOMAXIMIZED));
  placement.length = sizeof placement;
  placement.flags = 0;
  placement.showCmd = SW_HIDE;
  ::SetWindowPlacement(m_hWnd, &placement);
  if (bMaximized && (nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOWDEFAULT)) nCmdShow = SW_SHOWMAXIMIZED;
}

void CMainWindow::RememberView() {
  if (m_options.strViewKey.empty()) return;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!::GetWindowPlacement(m_hWnd, &placement)) return;
  WriteRegistryView(m_options.strViewKey, placement, m_counts.Category(), m_counts.Sort(), m_columnWidths);
}

void CMainWindow::SwitchTab(int step) {
  HWND hTabs = Child(IDC_TABS);
  const int current = static_cast<int>(::SendMessageW(hTabs, TCM_GETCURSEL, 0, 0));
  const int next = ((current + step) % kCategoryCount + kCategoryCount) % kCategoryCount;
  ::SendMessageW(hTabs, TCM_SETCURSEL, static_cast<WPARAM>(next), 0);
  ShowCategory(next);
}

void CMainWindow::ShowCategory(int category) {
  if (category == m_counts.Category()) return;
  HWND hValues = Child(IDC_VALUES);
  m_categoryPlaces[static_cast<size_t>(m_counts.Category())] = TakeListPlace(hValues, m_counts);
  m_counts.SelectCategory(category);
  UpdateView(kCategoryChanged);
  const std::optional<ListPlace>& place = m_categoryPlaces[static_cast<size_t>(m_counts.Category())];
  PutListPlace(hValues, m_counts, place.value_or(ListPlace()));
}

ViewChange CMainWindow::ReadFile() {
  m_collating.Cancel();
  // The place in the list by value, put back once the rows are shown; an
  // action's value in place of it.
  if (m_selectAfterReading) {
    m_placeAfterReading = PlaceOfValue(std::move(*m_selectAfterReading));
    m_selectAfterReading.reset();
  } else if (!m_placeAfterReading) {
    m_placeAfterReading = TakeListPlace(Child(IDC_VALUES), m_counts);
  }
  m_counts.Load(ReadCountsFile(m_strPath));
  ReadHistory();
  ::SetTimer(m_hWnd, kCollateTimer, kCollateDelayMs, nullptr);
  return kFileChanged;
}

void CMainWindow::ReadHistory() {
  m_historyWrite = HistoryWriteTime();
  m_historyStarted.reset();
  m_bHistoryUnreadable = false;
  std::optional<CPlayDatabase> plays;
  try {
    CHistoryStore store(HistoryPathFor(FullPath(m_strPath).View()), false);
    if (const std::optional<HistoryStart> start = store.GetStart()) m_historyStarted = start->nStarted;
    if (m_period != NamedPeriod::kAllTime) {
      plays = PeriodPlays(store, PeriodOf(m_period, LocalToday()), [](HistoryTicks ticks) { return LocalDateOf(ticks); });
    }
  } catch (const CHistoryMissing&) {
    m_period = NamedPeriod::kAllTime;
  } catch (const CHistoryError&) {
    // A history SQLite cannot read (locked past its wait, damaged): the
    // counts are shown, and the control says so.
    m_bHistoryUnreadable = true;
    m_period = NamedPeriod::kAllTime;
  }
  m_counts.ShowPlays(std::move(plays));
  ShowPeriodControl();
}

void CMainWindow::ShowPeriodControl() {
  HWND hPeriod = Child(IDC_PERIOD);
  ::SendMessageW(hPeriod, CB_RESETCONTENT, 0, 0);
  const bool bHistory = m_historyStarted.has_value();
  if (bHistory) {
    for (NamedPeriod period : kWindowPeriods) {
      ::SendMessageW(hPeriod, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(AsWide(PeriodName(period))));
    }
    const auto* pChosen = std::find(std::begin(kWindowPeriods), std::end(kWindowPeriods), m_period);
    ::SendMessageW(hPeriod, CB_SETCURSEL, static_cast<WPARAM>(pChosen - std::begin(kWindowPeriods)), 0);
  } else {
    const std::u16string text = m_bHistoryUnreadable ? std::u16string(u"The history cannot be read")
                                                     : NoHistoryText(HistoryEnabled(m_options.strHistoryKey));
    ::SendMessageW(hPeriod, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
    ::SendMessageW(hPeriod, CB_SETCURSEL, 0, 0);
  }
  ::EnableWindow(hPeriod, bHistory);
}

void CMainWindow::SelectPeriod(int index) {
  if (!m_historyStarted || index < 0 || index >= static_cast<int>(std::size(kWindowPeriods))) return;
  const NamedPeriod period = kWindowPeriods[index];
  if (period == m_period) return;
  m_period = period;
  UpdateView(ShowHistoryAgain());
}

ViewChange CMainWindow::ShowHistoryAgain() {
  m_collating.Cancel();
  m_placeAfterReading = TakeListPlace(Child(IDC_VALUES), m_counts);
  ReadHistory();
  ::SetTimer(m_hWnd, kCollateTimer, kCollateDelayMs, nullptr);
  return kFileChanged;
}

std::optional<uint64_t> CMainWindow::HistoryWriteTime() const {
  const std::u16string path = HistoryPathFor(FullPath(m_strPath).View());
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(AsWide(path), GetFileExInfoStandard, &data)) return std::nullopt;
  return (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// The watcher records a save a moment after the player wrote it, and makes
// the history when it first runs: a history written since it was read is
// read again when a period shows it or it came or went.
ViewChange CMainWindow::PollHistory() {
  const std::optional<uint64_t> written = HistoryWriteTime();
  if (written == m_historyWrite) return kNoViewChange;
  if (m_period == NamedPeriod::kAllTime && written.has_value() == m_historyWrite.has_value()) {
    m_historyWrite = written;
    return kNoViewChange;
  }
  return ShowHistoryAgain();
}

void CMainWindow::ToggleHistory() {
  const bool bOn = !HistoryEnabled(m_options.strHistoryKey);
  if (!SetHistoryEnabled(m_options.strHistoryKey, bOn)) return;
  // Off: nothing more is recorded; what was kept stays readable.
  if (bOn) {
    StartWatcherIfWanted();
  } else {
    CloseHistoryWatchers();
  }
  ShowPeriodControl();
}

void CMainWindow::StartWatcherIfWanted() {
  if (!HistoryEnabled(m_options.strHistoryKey)) return;
  const std::wstring program = m_options.strWatcherPath.empty() ? WatcherBesideThisProgram() : m_options.strWatcherPath;
  const std::wstring database =
      m_options.strDatabasePath.IsEmpty() ? std::wstring() : std::wstring(AsWide(FullPath(m_strPath)));
  StartHistoryWatcher(program, database);
}

// One look at the player. When a plug-in object has saved (it does on its
// way out), the file is read again.
ViewChange CMainWindow::PollPlayer() {
  PlayerLook look = m_watch.Look();
  std::optional<BlockSnapshot> snapshot;
  if (look.bLives && look.snapshot) snapshot = ReadBlock(*look.snapshot);
  ViewChange changes = kNoViewChange;
  if (look.bLives != m_live.PluginLives()) changes |= kPresenceChanged;
  if (m_live.Update(look.bLives, snapshot)) changes |= kLiveChanged;
  // A plug-in object's end is seen twice, by its shutdown event and by its
  // going; the file is read again only when the save changed it.
  const bool bSaved = look.bSaved || std::exchange(m_bSavedMeanwhile, false);
  if (bSaved && FileChangedSinceReading()) {
    m_strDoneText.clear();
    changes |= ReadFile();
  }
  return changes;
}

bool CMainWindow::FileChangedSinceReading() const {
  const CountsFile& read = m_counts.File();
  if (read.state == CountsFileState::kUnreadable) return true;
  WIN32_FILE_ATTRIBUTE_DATA now{};
  if (!::GetFileAttributesExW(AsWide(m_strPath), GetFileExInfoStandard, &now)) {
    return read.state != CountsFileState::kMissing;
  }
  const uint64_t size = (static_cast<uint64_t>(now.nFileSizeHigh) << 32) | now.nFileSizeLow;
  const FileTicks written =
      (static_cast<uint64_t>(now.ftLastWriteTime.dwHighDateTime) << 32) | now.ftLastWriteTime.dwLowDateTime;
  return read.state == CountsFileState::kMissing || size != read.nSize || written != read.nLastWrite;
}

// What the controls show ----------------------------------------------------------

void CMainWindow::UpdateView(ViewChange changes) {
  if (!m_hWnd) return;
  HWND hValues = Child(IDC_VALUES);
  // A list control resized or given new column widths with many rows may
  // take time for each of them: a new file's rows come after the layout.
  if (Touches(changes, kFileChanged)) ::SendMessageW(hValues, LVM_SETITEMCOUNT, 0, 0);
  if (Touches(changes, kFileChanged | kPresenceChanged | kSizeChanged | kMetricsChanged) && ShowNotice()) {
    changes |= kSizeChanged;
  }
  if (Touches(changes, kSizeChanged | kMetricsChanged)) ApplyLayout();
  if (Touches(changes, kFileChanged | kSizeChanged | kMetricsChanged)) ShowStatus();
  if (Touches(changes, kFileChanged | kCategoryChanged | kFilterChanged | kRowOrderChanged)) ShowRows(changes);
  if (Touches(changes, kFileChanged) && m_placeAfterReading) {
    PutListPlace(hValues, m_counts, *m_placeAfterReading);
    m_placeAfterReading.reset();
  }
  if (Touches(changes, kLiveChanged | kPresenceChanged | kCategoryChanged)) ShowLiveList();
}

void CMainWindow::ShowRows(ViewChange changes) {
  HWND hValues = Child(IDC_VALUES);
  // A new count costs Wine's list control as much as a paint: the same rows
  // in another order keep theirs.
  if (static_cast<size_t>(::SendMessageW(hValues, LVM_GETITEMCOUNT, 0, 0)) != m_counts.RowCount()) {
    ::SendMessageW(hValues, LVM_SETITEMCOUNT, m_counts.RowCount(), 0);
  }
  if (Touches(changes, kFileChanged | kCategoryChanged)) ::SendMessageW(hValues, LVM_ENSUREVISIBLE, 0, FALSE);
  ::InvalidateRect(hValues, nullptr, TRUE);
  ::SetWindowTextW(Child(IDC_MATCHES), Wide(m_counts.MatchText()).c_str());
}

void CMainWindow::ShowLiveList() {
  const int category = m_counts.Category();
  ::SetWindowTextW(Child(IDC_LIVE_HEADING), Wide(m_live.Heading(category)).c_str());
  HWND hLive = Child(IDC_LIVE);
  ::SendMessageW(hLive, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(hLive, LVM_DELETEALLITEMS, 0, 0);
  if (const SnapshotList* pList = m_live.List(category)) {
    int row = 0;
    for (const SnapshotEntry& entry : pList->entries) {
      const std::wstring rank = Wide(DecimalText(entry.nRank));
      const std::wstring text = Wide(DisplayText(entry.strText));
      const std::wstring plays = Wide(DecimalText(entry.nCount));
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = row;
      item.pszText = const_cast<wchar_t*>(rank.c_str());
      item.iItem = static_cast<int>(::SendMessageW(hLive, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
      item.iSubItem = kValueColumn;
      item.pszText = const_cast<wchar_t*>(text.c_str());
      ::SendMessageW(hLive, LVM_SETITEMTEXTW, static_cast<WPARAM>(item.iItem), reinterpret_cast<LPARAM>(&item));
      item.iSubItem = kPlaysColumn;
      item.pszText = const_cast<wchar_t*>(plays.c_str());
      ::SendMessageW(hLive, LVM_SETITEMTEXTW, static_cast<WPARAM>(item.iItem), reinterpret_cast<LPARAM>(&item));
      ++row;
    }
  }
  ::SendMessageW(hLive, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(hLive, nullptr, TRUE);
}

void CMainWindow::ShowStatus() {
  HWND hStatus = Child(IDC_STATUS);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  StatusParts parts = ComputeStatusParts(client.right, static_cast<int>(m_nDpi), m_historyStarted.has_value());
  ::SendMessageW(hStatus, SB_SETPARTS, static_cast<WPARAM>(parts.count), reinterpret_cast<LPARAM>(parts.edges));
  const std::u16string& first = m_strDoneText.empty() ? m_counts.Path() : m_strDoneText;
  ::SendMessageW(hStatus, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Wide(first).c_str()));
  const std::u16string saved = SavedText(LocalDateTimeText(m_counts.File().nLastWrite));
  ::SendMessageW(hStatus, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(Wide(saved).c_str()));
  ::SendMessageW(hStatus, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(Wide(StateWords(m_counts.Kind())).c_str()));
  if (m_historyStarted) {
    const std::u16string since = HistorySinceText(LocalDateText(*m_historyStarted));
    ::SendMessageW(hStatus, SB_SETTEXTW, 3, reinterpret_cast<LPARAM>(Wide(since).c_str()));
  }
}

bool CMainWindow::ShowNotice() {
  const std::wstring notice =
      Wide(NoticeText(m_counts, m_live.PluginLives(), Offered().startFromPlayer == ChangeRefusal::kNone));
  HWND hNotice = Child(IDC_NOTICE);
  ::SetWindowTextW(hNotice, notice.c_str());
  // Lines the text takes at the notice's width (it wraps).
  int lines = 0;
  if (!notice.empty()) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    RECT bounds{0, 0, NoticeTextWidth(client.right, static_cast<int>(m_nDpi)), 0};
    const WindowDc dc(m_hWnd);
    const SelectedObject font(dc.get(), m_boldFont.get());
    ::DrawTextW(dc.get(), notice.c_str(), static_cast<int>(notice.size()), &bounds,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    lines = std::max(1, static_cast<int>((bounds.bottom + m_metrics.nLineHeight - 1) / m_metrics.nLineHeight));
  }
  // Shown or hidden with the layout it changes.
  if (lines == m_nNoticeLines) return false;
  m_nNoticeLines = lines;
  return true;
}

LRESULT CMainWindow::OnValuesDisplayInfo(NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
  if (!(item.mask & LVIF_TEXT) || item.iItem < 0) return 0;
  const WindowRow row = m_counts.Row(static_cast<size_t>(item.iItem));
  switch (item.iSubItem) {
    case kRankColumn:
      CopyToBuffer(row.nRank > 0 ? Wide(DecimalText(row.nRank)) : std::wstring(), item.pszText, item.cchTextMax);
      break;
    case kValueColumn: CopyToBuffer(Wide(DisplayText(row.strValue)), item.pszText, item.cchTextMax); break;
    case kPlaysColumn: CopyToBuffer(Wide(DecimalText(row.nPlays)), item.pszText, item.cchTextMax); break;
    default: CopyToBuffer(L"", item.pszText, item.cchTextMax); break;
  }
  return 0;
}

// The bar of each row, drawn over its empty last column in the system's
// highlight colour, so that it follows high contrast.
LRESULT CMainWindow::OnValuesCustomDraw(NMLVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPOSTPAINT: {
      const auto index = static_cast<size_t>(draw.nmcd.dwItemSpec);
      if (index >= m_counts.RowCount()) return CDRF_DODEFAULT;
      RECT cell{};
      cell.top = kBarColumn;
      cell.left = LVIR_BOUNDS;
      if (!::SendMessageW(draw.nmcd.hdr.hwndFrom, LVM_GETSUBITEMRECT, index, reinterpret_cast<LPARAM>(&cell))) {
        return CDRF_DODEFAULT;
      }
      const int inset = BarInset(static_cast<int>(m_nDpi));
      const double fraction = m_counts.Row(index).fBar;
      const int width = static_cast<int>(std::lround((cell.right - cell.left - 2 * inset) * fraction));
      if (width <= 0) return CDRF_DODEFAULT;
      const bool bSelected =
          ::SendMessageW(draw.nmcd.hdr.hwndFrom, LVM_GETITEMSTATE, index, LVIS_SELECTED) & LVIS_SELECTED;
      // A selected row's bar takes the row's text colour: the highlight's
      // while the list has the focus, the button face's text (the inactive
      // selection) while it has not.
      const bool bActive = ::GetFocus() == draw.nmcd.hdr.hwndFrom;
      const int colour = !bSelected ? COLOR_HIGHLIGHT : bActive ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT;
      RECT bar{cell.left + inset, cell.top + inset, cell.left + inset + width, cell.bottom - inset};
      ::FillRect(draw.nmcd.hdc, &bar, ::GetSysColorBrush(colour));
      return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
  }
}

void CMainWindow::ApplyFonts() {
  LOGFONTW font = MessageFontForDpi(m_nDpi);
  UniqueGdiObject normal(::CreateFontIndirectW(&font));
  font.lfWeight = FW_BOLD;
  UniqueGdiObject bold(::CreateFontIndirectW(&font));

  TEXTMETRICW metrics{};
  SIZE label{};
  {
    const WindowDc dc(m_hWnd);
    const SelectedObject selected(dc.get(), normal.get());
    ::GetTextMetricsW(dc.get(), &metrics);
    // The period's and the filter's boxes line up after the wider label.
    SIZE period{};
    ::GetTextExtentPoint32W(dc.get(), L"Filter:", 7, &label);
    ::GetTextExtentPoint32W(dc.get(), L"Period:", 7, &period);
    label.cx = std::max(label.cx, period.cx);
    SIZE rank{};
    ::GetTextExtentPoint32W(dc.get(), kRankTitle, static_cast<int>(std::size(kRankTitle) - 1), &rank);
    m_nRankTitleWidth = rank.cx;
  }
  m_metrics.nDpi = static_cast<int>(m_nDpi);
  m_metrics.nLineHeight = metrics.tmHeight + metrics.tmExternalLeading;
  m_metrics.nLabelWidth = LabelWidth(label.cx, m_metrics.nDpi);
  for (int nId : {IDC_TABS, IDC_PERIOD_LABEL, IDC_PERIOD, IDC_FILTER_LABEL, IDC_FILTER, IDC_MATCHES, IDC_VALUES,
                  IDC_LIVE_HEADING, IDC_LIVE, IDC_STATUS}) {
    ::SendMessageW(Child(nId), WM_SETFONT, reinterpret_cast<WPARAM>(normal.get()), FALSE);
  }
  ::SendMessageW(Child(IDC_NOTICE), WM_SETFONT, reinterpret_cast<WPARAM>(bold.get()), FALSE);
  int padX = 0, padY = 0;
  TabPadding(m_metrics.nDpi, padX, padY);
  ::SendMessageW(Child(IDC_TABS), TCM_SETPADDING, 0, MAKELPARAM(padX, padY));
  // The controls hold the new fonts now: the old ones may go.
  m_font = std::move(normal);
  m_boldFont = std::move(bold);
  ::SendMessageW(Child(IDC_STATUS), WM_SIZE, 0, 0);
  RECT status{};
  ::GetWindowRect(Child(IDC_STATUS), &status);
  m_metrics.nStatusHeight = status.bottom - status.top;
}

void CMainWindow::ApplyColumnWidths() {
  const int dpi = static_cast<int>(m_nDpi);
  const int scrollbar = ::GetSystemMetrics(SM_CXVSCROLL);
  auto fit = [&](HWND hList, bool bWithBar) {
    RECT client{};
    ::GetClientRect(hList, &client);
    ColumnWidths widths = ComputeColumnWidths(client.right, scrollbar, dpi, bWithBar, m_nRankTitleWidth);
    if (bWithBar && m_columnWidths) {
      widths.nRank = ScaleForDpi((*m_columnWidths)[0], dpi);
      widths.nValue = ScaleForDpi((*m_columnWidths)[1], dpi);
      widths.nPlays = ScaleForDpi((*m_columnWidths)[2], dpi);
    }
    // Only what changes: each change makes the control go over its rows.
    auto width = [&](int column, int cx) {
      if (::SendMessageW(hList, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0) != cx) {
        ::SendMessageW(hList, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), cx);
      }
    };
    width(kRankColumn, widths.nRank);
    width(kValueColumn, widths.nValue);
    width(kPlaysColumn, widths.nPlays);
    if (bWithBar) width(kBarColumn, widths.nBar);
  };
  fit(Child(IDC_VALUES), true);
  fit(Child(IDC_LIVE), false);
}

void CMainWindow::LoadIcons() {
  const HINSTANCE hInstance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(m_hWnd, GWLP_HINSTANCE));
  const int dpi = static_cast<int>(m_nDpi);
  auto load = [&](bool bBig) {
    const int size = IconSize(dpi, bBig);
    return static_cast<HICON>(::LoadImageW(hInstance, MAKEINTRESOURCEW(IDI_TALLIX), IMAGE_ICON, size, size, 0));
  };
  UniqueIcon big(load(true));
  UniqueIcon small(load(false));
  if (big) ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
  if (small) ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
  m_bigIcon = std::move(big);
  m_smallIcon = std::move(small);
}

// The controls move together (DeferWindowPos) and copy none of their old
// pixels: a control moved down would otherwise carry along whatever the
// control moved before it had just left on the screen. Each moved control
// paints afresh, and the window paints what they uncovered.
void CMainWindow::ApplyLayout() {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const WindowLayout layout = ComputeLayout(client.right, client.bottom, m_metrics, m_nNoticeLines);
  const std::pair<int, LayoutRect> places[] = {
      {IDC_TABS, layout.tabs},       {IDC_NOTICE, layout.notice}, {IDC_PERIOD_LABEL, layout.periodLabel},
      {IDC_PERIOD, layout.period},   {IDC_FILTER_LABEL, layout.filterLabel},
      {IDC_FILTER, layout.filter},   {IDC_MATCHES, layout.matches}, {IDC_VALUES, layout.list},
      {IDC_LIVE_HEADING, layout.liveHeading}, {IDC_LIVE, layout.live},
  };
  struct Move {
    HWND hChild;
    RECT from, to;
    UINT nShow;  // SWP_SHOWWINDOW, SWP_HIDEWINDOW or 0
    int nDroppedCy;  // a combo box's list below it
  };
  std::vector<Move> moves;
  for (const auto& [nId, r] : places) {
    HWND hChild = Child(nId);
    RECT now{};
    ::GetWindowRect(hChild, &now);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&now), 2);
    const RECT to{r.x, r.y, r.x + r.cx, r.y + r.cy};
    const bool bVisible = ::IsWindowVisible(hChild) != FALSE;
    const bool bShown = nId != IDC_NOTICE || m_nNoticeLines > 0;
    const UINT nShow = bShown == bVisible ? 0u : bShown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    // A combo box's own height follows its font: only its place and width count.
    const bool bCombo = nId == IDC_PERIOD;
    RECT compared = now;
    if (bCombo) compared.bottom = compared.top + (to.bottom - to.top);
    const int dropped = bCombo ? kPeriodListLines * m_metrics.nLineHeight : 0;
    if (!::EqualRect(&compared, &to) || nShow) moves.push_back({hChild, now, to, nShow, dropped});
  }
  if (moves.empty()) {
    ApplyColumnWidths();
    return;
  }
  HDWP hPositions = ::BeginDeferWindowPos(static_cast<int>(moves.size()));
  for (const Move& move : moves) {
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | move.nShow;
    const int cx = move.to.right - move.to.left;
    const int cy = move.to.bottom - move.to.top + move.nDroppedCy;
    if (hPositions) {
      hPositions = ::DeferWindowPos(hPositions, move.hChild, nullptr, move.to.left, move.to.top, cx, cy, flags);
    }
    if (!hPositions) ::SetWindowPos(move.hChild, nullptr, move.to.left, move.to.top, cx, cy, flags);
  }
  if (hPositions) ::EndDeferWindowPos(hPositions);
  ApplyColumnWidths();
  for (const Move& move : moves) {
    ::InvalidateRect(m_hWnd, &move.from, TRUE);
    ::RedrawWindow(move.hChild, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

// The program -------------------------------------------------------------------

namespace {

// A running Tallix window of this session, brought to the front; it may be
// still starting, so it is looked for a little while.
void BringFirstWindowForward() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (HWND hFirst = ::FindWindowW(kMainWindowClass, nullptr)) {
      if (::IsIconic(hFirst)) ::ShowWindow(hFirst, SW_RESTORE);
      ::SetForegroundWindow(hFirst);
      return;
    }
    ::Sleep(100);
  }
}

}  // namespace

int RunTallixWindow(HINSTANCE hInstance, WindowOptions options, int nCmdShow) {
  UniqueHandle instance(::CreateMutexW(nullptr, FALSE, kWindowInstanceName));
  if (instance && ::GetLastError() == ERROR_ALREADY_EXISTS) {
    BringFirstWindowForward();
    return 0;
  }
  const ComApartment apartment;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  if (!CMainWindow::RegisterWindowClass(hInstance)) return 1;
  CMainWindow window(std::move(options));
  if (!window.Create(hInstance, nCmdShow)) return 1;
  MSG msg{};
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (window.HandleKeyboardMessage(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace tallix
