// The Tallix window: the database file's counts by category, a filter, the
// live top ten of the shared block and a status line. A thin view: the
// counts model and the live model hold what it shows, the actions live in
// window_actions.h, and every change reaches the controls through one
// UpdateView(what changed).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "text/shared_string.h"
#include "tools/block/player_watch.h"
#include "tools/window/background_collation.h"
#include "tools/history/history_periods.h"
#include "tools/history/history_store.h"
#include "tools/window/counts_model.h"
#include "tools/window/curation_actions.h"
#include "tools/history/history_setting.h"
#include "tools/window/list_place.h"
#include "tools/window/live_model.h"
#include "tools/window/locale_collator.h"
#include "tools/window/remembered_view.h"
#include "tools/window/view_registry.h"
#include "tools/window/view_change.h"
#include "tools/window/window_actions.h"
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
  // Where under HKEY_CURRENT_USER the window remembers its view; empty
  // remembers nothing.
  std::wstring strViewKey = kWindowViewKey;
  // The work area of the monitor that holds a rect, or nothing when no
  // monitor does; empty for the system's own monitors.
  std::function<std::optional<RECT>(const RECT&)> workAreaOf;
  // Where under HKEY_CURRENT_USER the user keeps the history on or off.
  std::wstring strHistoryKey = kHistorySettingKey;
  // The history's watcher the window starts; empty for tallix-history.exe
  // beside the program.
  std::wstring strWatcherPath;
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

  // Feedback after a change of the counts, for the actions that make one.
  // The status line's first part says `text` ("Renamed ...") in place of the
  // file's path, until another text replaces it or a save by the player is
  // read. An empty text shows the path again.
  void ShowDoneText(std::u16string text);
  // At the next reading of the file (the one after the action), `value` of
  // the shown category is selected, focused and scrolled into view, in place
  // of the selection before it; a value that is not there selects nothing.
  void SelectValueAfterReading(std::u16string value);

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
  void OnContextMenu(HWND hWnd, LPARAM lParam);
  void OnValuesHeaderNotify(const NMHEADERW& header);
  LRESULT OnValuesFindItem(const NMLVFINDITEMW& find);
  // The poll is held while a dialog, a message box or a menu is open, so that
  // no reading replaces the counts under them; what it missed runs after.
  void EnterModal();
  void LeaveModal();
  bool InModal() const;

  void CreateControls();
  // What the window gives an action, and the action run with it.
  OfferedActions Offered() const;
  void RunAction(AfterAction (*action)(const ActionContext&));
  // A change of the counts by hand, given the selected values and the undo steps.
  void RunCuration(AfterAction (*action)(const CurationContext&));
  std::vector<std::u16string> SelectedValues();
  void FocusFilter();
  void SwitchTab(int step);
  // Shows `category`, each category at its own place in the list.
  void ShowCategory(int category);
  // The list of values: sorted by a click on a header, copied, all selected.
  void SortByColumn(int column);
  // View > Sort By: a column's order, or the same order reversed.
  void ApplySort(SortOrder order);
  void ShowSortArrows();
  void CopySelectedRows();
  void SelectAllRows();
  // The view the window remembered, put back; and remembered at its close.
  void RestorePlacement(const std::optional<WINDOWPLACEMENT>& remembered, int& nCmdShow);
  void RememberView();
  // The background's locale order handed to the counts model, waited for
  // when it is still being made.
  void TakeCollations();
  // The file read again into the counts model.
  ViewChange ReadFile();
  // The history beside the file looked at again, and the chosen period's
  // plays given to the counts model.
  void ReadHistory();
  // The Period control's choice, or View > Keep a History of My Plays.
  void SelectPeriod(int index);
  void ToggleHistory();
  // The watcher started when the history is on and none runs.
  void StartWatcherIfWanted();
  void ShowPeriodControl();
  // The history read again and shown; what changed.
  ViewChange ShowHistoryAgain();
  // A look at History.db's last write; the history read again when it changed.
  ViewChange PollHistory();
  std::optional<uint64_t> HistoryWriteTime() const;
  // Whether the file on disk is other than the one read.
  bool FileChangedSinceReading() const;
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
  HWND m_hValuesHeader = nullptr;  // the list of values' header, a child of the list
  UINT m_nDpi = 96;
  LayoutMetrics m_metrics;
  int m_nNoticeLines = 0;
  int m_nRankTitleWidth = 0;  // "Rank" in the lists' font
  UniqueGdiObject m_font;
  UniqueGdiObject m_boldFont;
  UniqueIcon m_bigIcon;
  UniqueIcon m_smallIcon;
  HACCEL m_hAccelerators = nullptr;  // a resource: the system frees it

  CLocaleCollator m_collator;
  ViewChoice m_view;  // what was remembered, until the controls show it
  // The widths of Rank, Value and Plays at 96 DPI, once a person set them;
  // until then Value takes what the others leave.
  std::optional<RememberedWidths> m_columnWidths;
  CCountsModel m_counts;
  UndoSteps m_undo;  // this window's changes of the file, for Undo
  // Goes before the counts it reads.
  CBackgroundCollation m_collating;
  CLiveModel m_live;
  CPlayerWatch m_watch;

  NamedPeriod m_period = NamedPeriod::kAllTime;
  std::optional<HistoryTicks> m_historyStarted;  // with a history: when it began
  bool m_bHistoryUnreadable = false;
  std::optional<uint64_t> m_historyWrite;  // History.db's last write when read

  std::u16string m_strDoneText;  // ShowDoneText's
  std::optional<std::u16string> m_selectAfterReading;
  // The place in the list to put back once a new reading is shown.
  std::optional<ListPlace> m_placeAfterReading;
  // Each category's place, taken when another was shown.
  std::array<std::optional<ListPlace>, kCategoryCount> m_categoryPlaces;
  int m_nModalDepth = 0;
  bool m_bPollMissed = false;  // a poll came while it was held
  bool m_bSavedMeanwhile = false;  // and a plug-in object saved then
};

// The whole program: brings a running window forward instead of opening a
// second, else opens the window and runs it until it closes. The exit code.
int RunTallixWindow(HINSTANCE hInstance, WindowOptions options, int nCmdShow);

}  // namespace tallix
