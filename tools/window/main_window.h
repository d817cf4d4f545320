// The Tallix window: the database file's counts by category, a filter, the
// live top ten of the shared block and a status line. A thin view: the
// counts model and the live model hold what it shows, and each message is a
// method named for what it does.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "text/shared_string.h"
#include "tools/block/published_block.h"
#include "tools/window/counts_model.h"
#include "tools/window/live_model.h"
#include "tools/window/window_layout.h"
#include "win32/unique_handle.h"

namespace tallix {

inline constexpr wchar_t kMainWindowClass[] = L"TallixMainWindow";
inline constexpr wchar_t kMainWindowTitle[] = L"Tallix";
// The object that one running window of a session holds; a second start finds
// it and brings the first window forward.
inline constexpr wchar_t kWindowInstanceName[] = L"Local\\TallixWindowInstance";

struct WindowOptions {
  // The database file; empty for the user's own (%APPDATA%\Tallix\TallixDB.dat).
  CSharedString strDatabasePath;
  // How often the live view looks at the player, in milliseconds.
  UINT nPollMs = 500;
};

class CMainWindow {
 public:
  explicit CMainWindow(WindowOptions options);
  CMainWindow(const CMainWindow&) = delete;
  CMainWindow& operator=(const CMainWindow&) = delete;
  ~CMainWindow();

  // Registers the class once per process.
  static bool RegisterClass(HINSTANCE hInstance);
  HWND Create(HINSTANCE hInstance, int nCmdShow);
  // Keys of the menu, and Tab between the controls.
  bool TranslateMessage(MSG& msg);

 private:
  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT nMessage, WPARAM wParam, LPARAM lParam);

  LRESULT OnCreate();
  void OnDestroy();
  void OnSize();
  void OnActivate(WPARAM wParam);
  void OnCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnNotify(const NMHDR& header);
  void OnTimer();
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  void OnSettingChange();
  void OnSysColorChange();
  void OnInitMenuPopup(HMENU hMenu);
  void OnGetMinMaxInfo(MINMAXINFO& info);

  // Menu actions.
  void Export();
  void OpenReport();
  void ImportLibrary();
  void OpenDatabaseFolder();
  void OpenWebSite();
  void ShowAbout();
  void Refresh();
  void FocusFilter();
  void SwitchTab(int step);

  // What the controls show, from the models.
  void ReloadFile();
  void ShowCategory(int category);
  void ShowFilterResult();
  void ShowLiveView();
  void ShowStatus();
  void ShowNotice();
  LRESULT OnValuesDisplayInfo(NMLVDISPINFOW& info);
  LRESULT OnValuesCustomDraw(NMLVCUSTOMDRAW& draw);
  void ApplyFonts();
  void ApplyColumnWidths();
  void LoadIcons();
  void Layout();
  bool PollPlayer();

  bool ImportOffered() const;
  bool CanExport() const;
  // A message box of the window, with fixed texts.
  void Say(const std::wstring& text, UINT nType) const;
  HWND Child(int nId) const { return ::GetDlgItem(m_hWnd, nId); }

  WindowOptions m_options;
  CSharedString m_strPath;
  HWND m_hWnd = nullptr;
  HWND m_hFocus = nullptr;  // the control that had the focus when the window was left
  UINT m_nDpi = 96;
  LayoutMetrics m_metrics;
  int m_nNoticeLines = 0;
  UniqueGdiObject m_font;
  UniqueGdiObject m_boldFont;
  UniqueIcon m_bigIcon;
  UniqueIcon m_smallIcon;
  UniqueAcceleratorTable m_accelerators;

  CCountsModel m_counts;
  CLiveModel m_live;
  PublishedBlock m_block;
  UniqueHandle m_shutdownEvent;
};

// The whole program: brings a running window forward instead of opening a
// second, else opens the window and runs it until it closes. The exit code.
int RunTallixWindow(HINSTANCE hInstance, WindowOptions options, int nCmdShow);

}  // namespace tallix
