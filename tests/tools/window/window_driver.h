// The Tallix window run in the test's own process, on its window thread (one
// for the whole test program, see window_driver.cpp), and driven as a user
// would: its controls are found by id, read with their own messages (sent
// with a timeout, so that a hung window fails the test) and given input by
// posted messages.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tools/window/main_window.h"
#include "tools/window/window_ids.h"

namespace tallix::test {

inline constexpr DWORD kWaitMs = 10000;

// Where a window of the tests remembers its view: not the user's key, and
// emptied before each window unless a test names it itself.
inline constexpr wchar_t kTestViewKey[] = L"Software\\Tallix\\WindowTest";

struct ShownRow {
  std::wstring strRank, strValue, strPlays;
  bool operator==(const ShownRow&) const = default;
};

class WindowUnderTest {
 public:
  explicit WindowUnderTest(WindowOptions options = {});
  ~WindowUnderTest();  // closes the window and waits until its code has returned
  WindowUnderTest(const WindowUnderTest&) = delete;
  WindowUnderTest& operator=(const WindowUnderTest&) = delete;

  HWND Window() const { return m_hWnd; }
  DWORD ThreadId() const { return m_dwThreadId; }
  HWND Control(int nId) const { return ::GetDlgItem(m_hWnd, nId); }
  // True once the window's thread has handled everything posted before.
  bool Sync() const;
  // Runs `job` on the window's thread, between two of its messages: no paint
  // and no timer of the window runs meanwhile. False when the thread did not
  // take it within the wait.
  bool OnWindowThread(const std::function<void()>& job) const;

  std::vector<std::wstring> TabTitles() const;
  int SelectedTab() const;
  void SelectTab(int index) const;  // as a click on the tab does
  std::vector<ShownRow> Rows(int nListId = IDC_VALUES) const;
  std::wstring Text(int nId) const;
  std::wstring StatusPart(int index) const;
  // Types each character into the filter box, as the keyboard does; true
  // once the box holds them all.
  bool Type(const std::wstring& text) const;
  void ClearFilter() const;
  void Command(int nCommand) const;
  // A click on a column's header of the list of values, as the mouse gives it.
  void ClickHeader(int column) const;
  // HDF_SORTUP, HDF_SORTDOWN or 0: the arrow in the column's header.
  int SortArrow(int column) const;
  // The list of values' rows by state, and the row at its top.
  std::vector<int> SelectedRows() const;
  int FocusedRow() const;
  int TopRow() const;
  // Characters typed into the list of values (which must have the focus),
  // as the keyboard gives them; true once the window has handled them.
  bool TypeInList(const std::wstring& text) const;
  // The window's own object, for what only the window's code reaches (its
  // feedback after an action); used on the window's thread only.
  CMainWindow* Main() const;
  // A right click on a row of the list of values.
  void RightClickRow(int row) const;
  // The visible popup menu of the window's thread, or null.
  HMENU WaitForPopupMenu() const;
  // The control that has the keyboard focus in the window's thread.
  HWND FocusedControl() const;
  // A key press of the window's thread (an accelerator, say), posted; true
  // once `done()` holds.
  bool PressKey(UINT nVirtualKey, bool bControl, const std::function<bool()>& done) const;
  // The same with any modifier keys held (VK_CONTROL, VK_SHIFT, VK_MENU).
  bool PressKey(UINT nVirtualKey, std::initializer_list<UINT> held, const std::function<bool()>& done) const;

  // Waits until `condition()` holds, checking on the test's thread.
  template <typename Condition>
  static bool WaitFor(Condition&& condition, DWORD dwTimeoutMs = kWaitMs) {
    const ULONGLONG deadline = ::GetTickCount64() + dwTimeoutMs;
    for (;;) {
      if (condition()) return true;
      if (::GetTickCount64() >= deadline) return false;
      ::Sleep(20);
    }
  }

  // The visible dialog of the window's thread with this caption, or null.
  HWND WaitForDialog(const std::wstring& caption) const;

 private:
  struct Run;
  std::shared_ptr<Run> m_run;  // shared with the window thread
  DWORD m_dwThreadId = 0;
  HWND m_hWnd = nullptr;
};

// Every top-level window of the Tallix window's class, in any process.
std::vector<HWND> TallixWindows();

}  // namespace tallix::test
