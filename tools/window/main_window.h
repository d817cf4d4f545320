// The Tallix window: the database file's counts by category, a filter, the
// live top ten of the shared block and a status line. A thin view: the
// counts model and the live model hold what it shows, the actions live in
// window_actions.h, and every change reaches the controls through one
// UpdateView(what changed).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "text/shared_string.h"
#include "tools/block/player_watch.h"
#include "tools/window/counts_model.h"
#include "tools/window/live_model.h"
#include "tools/window/view_change.h"
#include "tools/window/window_actions.h"
#include "tools/window/window_layout.h"
#include "win32/unique_handle.h"

namespace tallix {

inline constexpr wchar_t kMainWindowClass[] = L"TallixMainWindow";
inline constexpr wchar_t kMainWindowTitle[] = L"Tallix";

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

  // Registers the window class once per process.
  static bool RegisterWindowClass(HINSTANCE hInstance);
  HWND Create(HINSTANCE hInstance, int nCmdShow);
  // The message loop's first look at each message: the menu's keys, then Tab
  // and the arrows between the controls. True when the message was handled.
  bool HandleKeyboardMessage(MSG& msg);

 private:
  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT nMessage, WPARAM wParam, LPARAM lParam);

  LRESULT OnCreate();
  void OnDestroy();
  void OnActivate(WPARAM wParam);
  void OnCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnNotify(const NMHDR& header);
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  void OnSysColorChange();
  void OnInitMenuPopup(HMENU hMenu);
  void OnGetMinMaxInfo(MINMAXINFO& info);

  void CreateControls();
  // What the window gives an action, and the action run with it.
  OfferedActions Offered() const;
  void RunAction(AfterAction (*action)(const ActionContext&));
  void FocusFilter();
  void SwitchTab(int step);
  // The file read again into the counts model.
  ViewChange ReadFile();
  // One look at the player; what it changed.
  ViewChange PollPlayer();

  // Brings the controls up to date with the models, for what changed.
  void UpdateView(ViewChange changes);
  // The notice's text; true when the lines it takes changed.
  bool ShowNotice();
  void ApplyLayout();
  void ApplyColumnWidths();
  void ShowRows(ViewChange changes);
  void ShowLiveList();
  void ShowStatus();
  LRESULT OnValuesDisplayInfo(NMLVDISPINFOW& info);
  LRESULT OnValuesCustomDraw(NMLVCUSTOMDRAW& draw);
  void ApplyFonts();
  void LoadIcons();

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
  HACCEL m_hAccelerators = nullptr;  // a resource: the system frees it

  CCountsModel m_counts;
  CLiveModel m_live;
  CPlayerWatch m_watch;
};

// The whole program: brings a running window forward instead of opening a
// second, else opens the window and runs it until it closes. The exit code.
int RunTallixWindow(HINSTANCE hInstance, WindowOptions options, int nCmdShow);

}  // namespace tallix
