#include "tools/window/main_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "module/version.h"
#include "snapshot/tallix_list.h"
#include "stats/categories.h"
#include "stats/database_path.h"
#include "text/wide_text.h"
#include "tools/block/block_reader.h"
#include "tools/block/plugin_presence.h"
#include "tools/block/stable_copy.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/counts_file/database_export.h"
#include "tools/counts_file/report_source.h"
#include "tools/counts_file/whole_file.h"
#include "tools/formats/number_text.h"
#include "tools/library_import/library_import.h"
#include "tools/report/html_report.h"
#include "tools/window/display_text.h"
#include "tools/window/dpi_support.h"
#include "tools/window/import_text.h"
#include "tools/window/library_reading_window.h"
#include "tools/window/status_text.h"
#include "tools/window/window_ids.h"
#include "ui/property_dialog_ids.h"
#include "win32/com_apartment.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace tallix {

namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr wchar_t kFilterLabel[] = L"Fil&ter:";

enum ValueColumn { kRankColumn, kValueColumn, kPlaysColumn, kBarColumn };

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

std::wstring VersionText() {
  return Wide(DecimalText(TALLIX_VERSION_MAJOR) + u"." + DecimalText(TALLIX_VERSION_MINOR) + u"." +
              DecimalText(TALLIX_VERSION_PATCH) + u"." + DecimalText(TALLIX_VERSION_BUILD));
}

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
  column.cx = 50;
  column.pszText = const_cast<wchar_t*>(pszTitle);
  column.iSubItem = index;
  ::SendMessageW(hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

HWND CreateChild(HWND hParent, const wchar_t* pszClass, const wchar_t* pszText, DWORD style, int nId,
                 DWORD exStyle = 0) {
  return ::CreateWindowExW(exStyle, pszClass, pszText, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, hParent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), nullptr, nullptr);
}

HMENU BuildMenu() {
  HMENU file = ::CreatePopupMenu();
  ::AppendMenuW(file, MF_STRING, IDM_EXPORT, L"&Export Counts...\tCtrl+E");
  ::AppendMenuW(file, MF_STRING, IDM_REPORT, L"Open Listening &Report\tCtrl+R");
  ::AppendMenuW(file, MF_STRING, IDM_IMPORT_LIBRARY, L"&Start from the Player's Counts...");
  ::AppendMenuW(file, MF_STRING, IDM_OPEN_FOLDER, L"Open Database &Folder");
  ::AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(file, MF_STRING, IDM_EXIT, L"E&xit");
  HMENU view = ::CreatePopupMenu();
  ::AppendMenuW(view, MF_STRING, IDM_FIND, L"&Filter\tCtrl+F");
  ::AppendMenuW(view, MF_STRING, IDM_NEXT_TAB, L"&Next Category\tCtrl+Tab");
  ::AppendMenuW(view, MF_STRING, IDM_PREVIOUS_TAB, L"&Previous Category\tCtrl+Shift+Tab");
  ::AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(view, MF_STRING, IDM_REFRESH, L"&Refresh\tF5");
  HMENU help = ::CreatePopupMenu();
  ::AppendMenuW(help, MF_STRING, IDM_WEB_SITE, L"Tallix &Web Site");
  ::AppendMenuW(help, MF_STRING, IDM_ABOUT, L"&About Tallix\tF1");
  HMENU bar = ::CreateMenu();
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), L"&View");
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"&Help");
  return bar;
}

HACCEL BuildAccelerators() {
  ACCEL keys[] = {
      {FVIRTKEY | FCONTROL, 'E', IDM_EXPORT},
      {FVIRTKEY | FCONTROL, 'R', IDM_REPORT},
      {FVIRTKEY | FCONTROL, 'F', IDM_FIND},
      {FVIRTKEY, VK_F5, IDM_REFRESH},
      {FVIRTKEY, VK_F1, IDM_ABOUT},
      {FVIRTKEY | FCONTROL, VK_TAB, IDM_NEXT_TAB},
      {FVIRTKEY | FCONTROL | FSHIFT, VK_TAB, IDM_PREVIOUS_TAB},
      {FVIRTKEY | FCONTROL, VK_NEXT, IDM_NEXT_TAB},
      {FVIRTKEY | FCONTROL, VK_PRIOR, IDM_PREVIOUS_TAB},
  };
  return ::CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
}

// The shell may hand a file to its handler through COM; the window's thread
// is in a single-threaded apartment.
bool OpenInShell(HWND hWnd, const std::wstring& target) {
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(hWnd, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace

CMainWindow::CMainWindow(WindowOptions options) : m_options(std::move(options)) {
  m_strPath = m_options.strDatabasePath.IsEmpty() ? GetDatabasePath() : m_options.strDatabasePath;
}

CMainWindow::~CMainWindow() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
}

bool CMainWindow::RegisterClass(HINSTANCE hInstance) {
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
  ::CreateWindowExW(WS_EX_CONTROLPARENT, kMainWindowClass, kMainWindowTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                    CW_USEDEFAULT, CW_USEDEFAULT, cx, cy, nullptr, BuildMenu(), hInstance, this);
  if (m_hWnd) {
    ::ShowWindow(m_hWnd, nCmdShow);
    ::UpdateWindow(m_hWnd);
  }
  return m_hWnd;
}

bool CMainWindow::TranslateMessage(MSG& msg) {
  if (!m_hWnd) return false;
  if (m_accelerators && ::TranslateAcceleratorW(m_hWnd, m_accelerators.get(), &msg)) return true;
  return ::IsDialogMessageW(m_hWnd, &msg) != FALSE;
}

LRESULT CALLBACK CMainWindow::WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_NCCREATE) {
    auto* pSelf = static_cast<CMainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    pSelf->m_hWnd = hWnd;
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pSelf));
  }
  auto* pSelf = reinterpret_cast<CMainWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  if (!pSelf) return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
  // Nothing thrown may unwind through the system's code that called here.
  try {
    return pSelf->HandleMessage(nMessage, wParam, lParam);
  } catch (const std::bad_alloc&) {
    ::MessageBoxW(hWnd, L"Tallix ran out of memory. The file may be too large to show.", kMainWindowTitle,
                  MB_OK | MB_ICONERROR);
  } catch (...) {
    ::MessageBoxW(hWnd, L"Tallix met an unexpected failure.", kMainWindowTitle, MB_OK | MB_ICONERROR);
  }
  return 0;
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
    case WM_SIZE: OnSize(); return 0;
    case WM_ACTIVATE: OnActivate(wParam); return 0;
    case WM_COMMAND: OnCommand(wParam, lParam); return 0;
    case WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_TIMER:
      if (wParam == kPollTimer) OnTimer();
      return 0;
    case WM_DPICHANGED: OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_SETTINGCHANGE: OnSettingChange(); break;
    case WM_SYSCOLORCHANGE: OnSysColorChange(); return 0;
    case WM_INITMENUPOPUP: OnInitMenuPopup(reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    default: break;
  }
  return ::DefWindowProcW(m_hWnd, nMessage, wParam, lParam);
}

LRESULT CMainWindow::OnCreate() {
  m_nDpi = WindowDpi(m_hWnd);
  m_accelerators.reset(BuildAccelerators());

  HWND hTabs = CreateChild(m_hWnd, WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPSIBLINGS, IDC_TABS);
  for (int c = 0; c < kCategoryCount; ++c) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(AsWide(kCategories[static_cast<size_t>(c)].pszTitle));
    ::SendMessageW(hTabs, TCM_INSERTITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
  }
  CreateChild(m_hWnd, WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, IDC_NOTICE);
  CreateChild(m_hWnd, WC_STATICW, kFilterLabel, SS_LEFT, IDC_FILTER_LABEL);
  HWND hFilter = CreateChild(m_hWnd, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, IDC_FILTER, WS_EX_CLIENTEDGE);
  ::SendMessageW(hFilter, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(L"Type to filter"));
  ::SendMessageW(hFilter, EM_LIMITTEXT, 256, 0);
  CreateChild(m_hWnd, WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, IDC_MATCHES);

  HWND hValues = CreateChild(m_hWnd, WC_LISTVIEWW, L"",
                             WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                             IDC_VALUES, WS_EX_CLIENTEDGE);
  ::SendMessageW(hValues, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
  AddColumn(hValues, kRankColumn, L"Rank", LVCFMT_RIGHT);
  AddColumn(hValues, kValueColumn, L"Value", LVCFMT_LEFT);
  AddColumn(hValues, kPlaysColumn, L"Plays", LVCFMT_RIGHT);
  AddColumn(hValues, kBarColumn, L"", LVCFMT_LEFT);

  CreateChild(m_hWnd, WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, IDC_LIVE_HEADING);
  HWND hLive = CreateChild(m_hWnd, WC_LISTVIEWW, L"",
                           WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, IDC_LIVE,
                           WS_EX_CLIENTEDGE);
  ::SendMessageW(hLive, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
  AddColumn(hLive, kRankColumn, L"Rank", LVCFMT_RIGHT);
  AddColumn(hLive, kValueColumn, L"Value", LVCFMT_LEFT);
  AddColumn(hLive, kPlaysColumn, L"Plays", LVCFMT_RIGHT);

  CreateChild(m_hWnd, STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP, IDC_STATUS);

  LoadIcons();
  ApplyFonts();
  // Laid out before the rows come: a list control resized or given new
  // column widths with many rows may take time for each of them.
  Layout();
  PollPlayer();
  ReloadFile();
  ShowLiveView();
  m_hFocus = hValues;
  ::SetFocus(hValues);
  ::SetTimer(m_hWnd, kPollTimer, m_options.nPollMs, nullptr);
  return 0;
}

void CMainWindow::OnDestroy() { ::KillTimer(m_hWnd, kPollTimer); }

void CMainWindow::OnSize() {
  ::SendMessageW(Child(IDC_STATUS), WM_SIZE, 0, 0);
  Layout();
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
    if (nId == IDC_FILTER && HIWORD(wParam) == EN_CHANGE) {
      const std::wstring filter = WindowText(Child(IDC_FILTER));
      m_counts.SetFilter(AsView(filter.data(), filter.size()));
      ShowFilterResult();
    }
    return;
  }
  switch (nId) {
    case IDM_EXPORT: Export(); break;
    case IDM_REPORT: OpenReport(); break;
    case IDM_IMPORT_LIBRARY: ImportLibrary(); break;
    case IDM_OPEN_FOLDER: OpenDatabaseFolder(); break;
    case IDM_EXIT: ::DestroyWindow(m_hWnd); break;
    case IDM_FIND: FocusFilter(); break;
    case IDM_REFRESH: Refresh(); break;
    case IDM_NEXT_TAB: SwitchTab(1); break;
    case IDM_PREVIOUS_TAB: SwitchTab(-1); break;
    case IDM_WEB_SITE: OpenWebSite(); break;
    case IDM_ABOUT: ShowAbout(); break;
    // Escape: the filter is cleared first, as in a search box.
    case IDCANCEL:
      if (::GetFocus() == Child(IDC_FILTER) && !m_counts.Filter().empty()) ::SetWindowTextW(Child(IDC_FILTER), L"");
      break;
    default: break;
  }
}

LRESULT CMainWindow::OnNotify(const NMHDR& header) {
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
      return 0;
    default: return 0;
  }
}

void CMainWindow::OnTimer() {
  if (PollPlayer()) ShowLiveView();
}

void CMainWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
  m_nDpi = dpi;
  LoadIcons();
  ApplyFonts();
  ::SetWindowPos(m_hWnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
}

void CMainWindow::OnSettingChange() {
  ApplyFonts();
  Layout();
}

void CMainWindow::OnSysColorChange() {
  for (int nId : {IDC_TABS, IDC_VALUES, IDC_LIVE, IDC_STATUS}) ::SendMessageW(Child(nId), WM_SYSCOLORCHANGE, 0, 0);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CMainWindow::OnInitMenuPopup(HMENU hMenu) {
  const UINT exportState = CanExport() ? MF_ENABLED : MF_GRAYED;
  ::EnableMenuItem(hMenu, IDM_EXPORT, MF_BYCOMMAND | exportState);
  ::EnableMenuItem(hMenu, IDM_REPORT, MF_BYCOMMAND | exportState);
  ::EnableMenuItem(hMenu, IDM_IMPORT_LIBRARY, MF_BYCOMMAND | (ImportOffered() ? MF_ENABLED : MF_GRAYED));
}

void CMainWindow::OnGetMinMaxInfo(MINMAXINFO& info) {
  info.ptMinTrackSize.x = ScaleForDpi(480, static_cast<int>(m_nDpi));
  info.ptMinTrackSize.y = ScaleForDpi(320, static_cast<int>(m_nDpi));
}

// The export, the report and the database's folder ---------------------------

bool CMainWindow::CanExport() const { return HasContents(m_counts.Kind()); }

// The plug-in would overwrite the file when the player closes; a file with
// counts is never added to from here (tallix-db import-library --merge can).
bool CMainWindow::ImportOffered() const {
  const CountsFileState kind = m_counts.Kind();
  return !m_live.PluginLives() && (kind == CountsFileState::kMissing || kind == CountsFileState::kNothingCounted);
}

void CMainWindow::Export() {
  if (!CanExport()) {
    Say(L"There are no counts to export: " + Wide(StateWords(m_counts.Kind())) + L".", MB_OK | MB_ICONINFORMATION);
    return;
  }
  std::wstring file(32768, L'\0');
  const wchar_t kDefault[] = L"tallix-counts.csv";
  std::copy(std::begin(kDefault), std::end(kDefault), file.begin());
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = m_hWnd;
  dialog.lpstrFilter = L"CSV, for spreadsheets (*.csv)\0*.csv\0JSON (*.json)\0*.json\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = L"Export Counts";
  dialog.lpstrDefExt = L"csv";
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!::GetSaveFileNameW(&dialog)) return;
  file.resize(std::wcslen(file.c_str()));

  const std::wstring extension = file.size() >= 5 ? file.substr(file.size() - 5) : std::wstring();
  ExportRequest request;
  request.bJson = dialog.nFilterIndex == 2 || ::lstrcmpiW(extension.c_str(), L".json") == 0;
  request.bToFile = true;
  const ExportBytes exported = ExportCounts(m_counts.File(), request);
  if (!WriteWholeFile(FromWide(file.c_str()), exported.strBytes)) {
    Say(L"The counts could not be written to " + file + L" (error " + Wide(DecimalText(::GetLastError())) + L").",
        MB_OK | MB_ICONERROR);
    return;
  }
  if (exported.nReplacedValues != 0) {
    Say(Wide(DecimalText(static_cast<long long>(exported.nReplacedValues))) +
            L" values hold a broken character (a lone surrogate), which a CSV file cannot hold: it was written as "
            L"U+FFFD. Export as JSON to keep it.",
        MB_OK | MB_ICONINFORMATION);
  }
}

void CMainWindow::OpenReport() {
  if (!CanExport()) {
    Say(L"There are no counts to report: " + Wide(StateWords(m_counts.Kind())) + L".", MB_OK | MB_ICONINFORMATION);
    return;
  }
  wchar_t szTemp[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, szTemp);
  if (length == 0 || length > MAX_PATH) {
    Say(L"The temporary folder cannot be found.", MB_OK | MB_ICONERROR);
    return;
  }
  const std::wstring page = std::wstring(szTemp, length) + L"tallix-report.html";
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const ReportSource source =
      MakeReportSource(m_counts.File(), {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute});
  if (!WriteWholeFile(FromWide(page.c_str()), HtmlReport(m_counts.Database(), source, kDefaultReportBars))) {
    Say(L"The report could not be written to " + page + L" (error " + Wide(DecimalText(::GetLastError())) + L").",
        MB_OK | MB_ICONERROR);
    return;
  }
  if (!OpenInShell(m_hWnd, page)) Say(L"The report " + page + L" could not be opened.", MB_OK | MB_ICONERROR);
}

void CMainWindow::ImportLibrary() {
  LibraryImportHooks hooks;
  bool bReadingStarted = true;
  hooks.readLibrary = [&](LibraryReading& reading, const LibraryProgress&) {
    std::unique_ptr<LibraryReading> read = ReadLibraryWithProgress(m_hWnd, m_nDpi, static_cast<HFONT>(m_font.get()));
    if (read) {
      reading = std::move(*read);
      return;
    }
    bReadingStarted = false;
    reading.outcome = ReadOutcome::kFailed;
  };
  bool bNothingToAdd = false;
  hooks.confirm = [&](const LibrarySummary& summary, const CPlayDatabase&) {
    const std::u16string question = ImportConfirmationText(summary);
    bNothingToAdd = question.empty();
    return !bNothingToAdd &&
           ::MessageBoxW(m_hWnd, Wide(question).c_str(), kLibraryReadingTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
  };
  // A file with counts is never added to from here (tallix-db import-library --merge can).
  const LibraryImportResult result = RunLibraryImport(m_strPath, LibraryImportRequest(), hooks);
  switch (result.outcome) {
    case LibraryImportOutcome::kDone:
    case LibraryImportOutcome::kDryRun: break;
    case LibraryImportOutcome::kPluginRunning:
      Say(L"The player is running with the Tallix plug-in, which saves its own counts when the player closes and "
          L"would overwrite the imported ones. Close the player, then try again. Nothing was written.",
          MB_OK | MB_ICONINFORMATION);
      break;
    case LibraryImportOutcome::kHoldsCounts:
      Say(L"The database file already holds counts: Tallix starts from the player's counts only before it has "
          L"counted anything. Nothing was written.",
          MB_OK | MB_ICONINFORMATION);
      break;
    case LibraryImportOutcome::kDamaged:
    case LibraryImportOutcome::kUnreadable:
    case LibraryImportOutcome::kOtherVersion:
      Say(L"The database file is damaged or cannot be read, so nothing is imported into it. Nothing was written.",
          MB_OK | MB_ICONWARNING);
      break;
    case LibraryImportOutcome::kLibraryFailed:
      if (!bReadingStarted) {
        Say(L"The player's library could not be read. Nothing was written.", MB_OK | MB_ICONERROR);
        break;
      }
      Say(L"The player's library could not be read: " + Wide(LibraryStepText(result.reading.failure.step)) + L" (" +
              Wide(HexText(static_cast<unsigned long>(result.reading.failure.hr))) + L"). Nothing was written.",
          MB_OK | MB_ICONERROR);
      break;
    case LibraryImportOutcome::kCancelled: Say(L"Cancelled. Nothing was written.", MB_OK | MB_ICONINFORMATION); break;
    case LibraryImportOutcome::kDeclined:
      if (bNothingToAdd) {
        Say(L"The player's library holds no plays of music or other audio. Nothing was written.",
            MB_OK | MB_ICONINFORMATION);
      }
      break;
    case LibraryImportOutcome::kFileChanged:
      Say(L"The counts file changed while the library was read: nothing written; run the import again.",
          MB_OK | MB_ICONINFORMATION);
      break;
    case LibraryImportOutcome::kNotWritten:
      Say(L"The database file could not be written (error " + Wide(DecimalText(result.dwError)) +
              L"). Nothing was changed.",
          MB_OK | MB_ICONERROR);
      break;
  }
  ReloadFile();
}

void CMainWindow::OpenDatabaseFolder() {
  std::wstring folder = Wide(m_counts.Path());
  const size_t slash = folder.find_last_of(L'\\');
  if (slash != std::wstring::npos) folder.resize(slash);
  if (folder.empty() || !OpenInShell(m_hWnd, folder)) {
    Say(L"The folder " + folder + L" could not be opened.", MB_OK | MB_ICONERROR);
  }
}

void CMainWindow::OpenWebSite() {
  if (!OpenInShell(m_hWnd, TEXT(TALLIX_WEB_ADDRESS))) {
    Say(L"The web site " TEXT(TALLIX_WEB_ADDRESS) L" could not be opened.", MB_OK | MB_ICONERROR);
  }
}

void CMainWindow::ShowAbout() {
  Say(L"Tallix " + VersionText() +
          L"\n\nThe play counts of the Tallix plug-in: the counts saved in the database file, and the live top ten "
          L"while the player runs.\n\n" TEXT(TALLIX_WEB_ADDRESS),
      MB_OK | MB_ICONINFORMATION);
}

void CMainWindow::Refresh() {
  PollPlayer();
  ReloadFile();
  ShowLiveView();
}

void CMainWindow::FocusFilter() {
  HWND hFilter = Child(IDC_FILTER);
  ::SetFocus(hFilter);
  ::SendMessageW(hFilter, EM_SETSEL, 0, -1);
}

void CMainWindow::SwitchTab(int step) {
  HWND hTabs = Child(IDC_TABS);
  const int current = static_cast<int>(::SendMessageW(hTabs, TCM_GETCURSEL, 0, 0));
  const int next = ((current + step) % kCategoryCount + kCategoryCount) % kCategoryCount;
  ::SendMessageW(hTabs, TCM_SETCURSEL, static_cast<WPARAM>(next), 0);
  ShowCategory(next);
}

// What the controls show --------------------------------------------------------

void CMainWindow::ReloadFile() {
  m_counts.Load(ReadCountsFile(m_strPath));
  // The notice may change the layout: first, while the list is still short.
  ::SendMessageW(Child(IDC_VALUES), LVM_SETITEMCOUNT, 0, 0);
  ShowNotice();
  ShowStatus();
  ShowCategory(m_counts.Category());
}

void CMainWindow::ShowCategory(int category) {
  m_counts.SelectCategory(category);
  HWND hValues = Child(IDC_VALUES);
  ::SendMessageW(hValues, LVM_SETITEMCOUNT, m_counts.RowCount(), 0);
  ::SendMessageW(hValues, LVM_ENSUREVISIBLE, 0, FALSE);
  ::InvalidateRect(hValues, nullptr, TRUE);
  ::SetWindowTextW(Child(IDC_MATCHES), Wide(m_counts.MatchText()).c_str());
  ShowLiveView();
}

void CMainWindow::ShowFilterResult() {
  HWND hValues = Child(IDC_VALUES);
  ::SendMessageW(hValues, LVM_SETITEMCOUNT, m_counts.RowCount(), 0);
  ::InvalidateRect(hValues, nullptr, TRUE);
  ::SetWindowTextW(Child(IDC_MATCHES), Wide(m_counts.MatchText()).c_str());
}

void CMainWindow::ShowLiveView() {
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
  const int s = static_cast<int>(m_nDpi);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int stateWidth = ScaleForDpi(170, s);
  const int savedWidth = ScaleForDpi(170, s);
  int parts[3] = {std::max<int>(client.right - stateWidth - savedWidth, ScaleForDpi(100, s)), 0, -1};
  parts[1] = parts[0] + savedWidth;
  ::SendMessageW(hStatus, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
  ::SendMessageW(hStatus, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Wide(m_counts.Path()).c_str()));
  ::SendMessageW(hStatus, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(Wide(SavedText(m_counts.LastWritten())).c_str()));
  ::SendMessageW(hStatus, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(Wide(StateWords(m_counts.Kind())).c_str()));
}

void CMainWindow::ShowNotice() {
  const std::wstring notice = Wide(NoticeText(m_counts, m_live.PluginLives(), ImportOffered()));
  HWND hNotice = Child(IDC_NOTICE);
  ::SetWindowTextW(hNotice, notice.c_str());
  // Lines the text takes at the notice's width (it wraps).
  int lines = 0;
  if (!notice.empty()) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    RECT bounds{0, 0, std::max<LONG>(client.right - 2 * ScaleForDpi(8, static_cast<int>(m_nDpi)), 1), 0};
    HDC hdc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(hdc, m_boldFont.get());
    ::DrawTextW(hdc, notice.c_str(), static_cast<int>(notice.size()), &bounds,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(hdc, old);
    ::ReleaseDC(m_hWnd, hdc);
    lines = std::max(1, static_cast<int>((bounds.bottom + m_metrics.nLineHeight - 1) / m_metrics.nLineHeight));
  }
  ::ShowWindow(hNotice, notice.empty() ? SW_HIDE : SW_SHOWNA);
  if (lines != m_nNoticeLines) {
    m_nNoticeLines = lines;
    Layout();
  }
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
      const int inset = ScaleForDpi(3, static_cast<int>(m_nDpi));
      const double fraction = m_counts.Row(index).fBar;
      const int width = static_cast<int>(std::lround((cell.right - cell.left - 2 * inset) * fraction));
      if (width <= 0) return CDRF_DODEFAULT;
      const bool bSelected =
          ::SendMessageW(draw.nmcd.hdr.hwndFrom, LVM_GETITEMSTATE, index, LVIS_SELECTED) & LVIS_SELECTED;
      RECT bar{cell.left + inset, cell.top + inset, cell.left + inset + width, cell.bottom - inset};
      ::FillRect(draw.nmcd.hdc, &bar, ::GetSysColorBrush(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_HIGHLIGHT));
      return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
  }
}

void CMainWindow::ApplyFonts() {
  LOGFONTW font = MessageFontForDpi(m_nDpi);
  m_font.reset(::CreateFontIndirectW(&font));
  font.lfWeight = FW_BOLD;
  m_boldFont.reset(::CreateFontIndirectW(&font));

  HDC hdc = ::GetDC(m_hWnd);
  HGDIOBJ old = ::SelectObject(hdc, m_font.get());
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(hdc, &metrics);
  SIZE label{};
  ::GetTextExtentPoint32W(hdc, L"Filter:", 7, &label);
  ::SelectObject(hdc, old);
  ::ReleaseDC(m_hWnd, hdc);

  m_metrics.nDpi = static_cast<int>(m_nDpi);
  m_metrics.nLineHeight = metrics.tmHeight + metrics.tmExternalLeading;
  m_metrics.nLabelWidth = label.cx + ScaleForDpi(2, m_metrics.nDpi);
  for (int nId : {IDC_TABS, IDC_FILTER_LABEL, IDC_FILTER, IDC_MATCHES, IDC_VALUES, IDC_LIVE_HEADING, IDC_LIVE,
                  IDC_STATUS}) {
    ::SendMessageW(Child(nId), WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), FALSE);
  }
  ::SendMessageW(Child(IDC_NOTICE), WM_SETFONT, reinterpret_cast<WPARAM>(m_boldFont.get()), FALSE);
  ::SendMessageW(Child(IDC_STATUS), WM_SIZE, 0, 0);
  RECT status{};
  ::GetWindowRect(Child(IDC_STATUS), &status);
  m_metrics.nStatusHeight = status.bottom - status.top;
}

void CMainWindow::ApplyColumnWidths() {
  const int dpi = static_cast<int>(m_nDpi);
  const int scrollbar = ::GetSystemMetrics(SM_CXVSCROLL);
  auto fit = [&](HWND hList, int bar) {
    RECT client{};
    ::GetClientRect(hList, &client);
    const int rank = ScaleForDpi(48, dpi);
    const int plays = ScaleForDpi(64, dpi);
    const int value = std::max<int>(client.right - rank - plays - bar - scrollbar, ScaleForDpi(120, dpi));
    // Only what changes: each change makes the control go over its rows.
    auto width = [&](int column, int cx) {
      if (::SendMessageW(hList, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0) != cx) {
        ::SendMessageW(hList, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), cx);
      }
    };
    width(kRankColumn, rank);
    width(kValueColumn, value);
    width(kPlaysColumn, plays);
    if (bar > 0) width(kBarColumn, bar);
  };
  fit(Child(IDC_VALUES), ScaleForDpi(140, dpi));
  fit(Child(IDC_LIVE), 0);
}

void CMainWindow::LoadIcons() {
  const HINSTANCE hInstance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(m_hWnd, GWLP_HINSTANCE));
  const int dpi = static_cast<int>(m_nDpi);
  const int big = ScaleForDpi(32, dpi);
  const int small = ScaleForDpi(16, dpi);
  m_bigIcon.reset(static_cast<HICON>(::LoadImageW(hInstance, MAKEINTRESOURCEW(IDI_TALLIX), IMAGE_ICON, big, big, 0)));
  m_smallIcon.reset(
      static_cast<HICON>(::LoadImageW(hInstance, MAKEINTRESOURCEW(IDI_TALLIX), IMAGE_ICON, small, small, 0)));
  if (m_bigIcon) ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_bigIcon.get()));
  if (m_smallIcon) ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon.get()));
}

void CMainWindow::Layout() {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const WindowLayout layout = ComputeLayout(client.right, client.bottom, m_metrics, m_nNoticeLines);
  auto place = [&](int nId, const LayoutRect& r) {
    HWND hChild = Child(nId);
    RECT now{};
    ::GetWindowRect(hChild, &now);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&now), 2);
    if (now.left != r.x || now.top != r.y || now.right - now.left != r.cx || now.bottom - now.top != r.cy) {
      ::MoveWindow(hChild, r.x, r.y, r.cx, r.cy, TRUE);
    }
  };
  place(IDC_TABS, layout.tabs);
  place(IDC_NOTICE, layout.notice);
  place(IDC_FILTER_LABEL, layout.filterLabel);
  place(IDC_FILTER, layout.filter);
  place(IDC_MATCHES, layout.matches);
  place(IDC_VALUES, layout.list);
  place(IDC_LIVE_HEADING, layout.liveHeading);
  place(IDC_LIVE, layout.live);
  ApplyColumnWidths();
  ShowStatus();
}

// One look at the player: whether a plug-in object lives and what its block
// holds now. When it has gone (it saved on the way), the file is read again.
// True when the live view has something new to show.
bool CMainWindow::PollPlayer() {
  const bool bLives = PluginObjectLives();
  bool bSaved = false;
  if (bLives && !m_shutdownEvent) {
    m_shutdownEvent.reset(::OpenEventW(SYNCHRONIZE, FALSE, TALLIX_SHUTDOWN_EVENT_NAME));
  }
  if (m_shutdownEvent && ::WaitForSingleObject(m_shutdownEvent.get(), 0) == WAIT_OBJECT_0) bSaved = true;
  if (m_live.PluginLives() && !bLives) bSaved = true;
  if (!bLives) {
    // Let go of the old objects: a new plug-in object makes its own.
    m_shutdownEvent.reset();
    m_block = PublishedBlock();
  }

  std::optional<BlockSnapshot> snapshot;
  if (bLives) {
    if (!m_block.IsOpen()) m_block.Open();
    if (m_block.IsOpen()) {
      if (const auto copy = StableCopy([&] { return m_block.Copy(); })) snapshot = ReadBlock(*copy);
    }
  }
  const bool bLivesChanged = bLives != m_live.PluginLives();
  const bool bChanged = m_live.Update(bLives, snapshot);
  if (bSaved && m_hWnd) ReloadFile();
  if (bLivesChanged && m_hWnd) ShowNotice();
  return bChanged;
}

void CMainWindow::Say(const std::wstring& text, UINT nType) const {
  ::MessageBoxW(m_hWnd, text.c_str(), kMainWindowTitle, nType);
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
  if (!CMainWindow::RegisterClass(hInstance)) return 1;
  CMainWindow window(std::move(options));
  if (!window.Create(hInstance, nCmdShow)) return 1;
  MSG msg{};
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (window.TranslateMessage(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace tallix
