#include "tests/tools/window/window_driver.h"

#include <commctrl.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

#include "tools/window/window_ids.h"
#include "win32/unique_handle.h"

namespace tallix::test {

namespace {

LRESULT Send(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!::SendMessageTimeoutW(hWnd, nMessage, wParam, lParam, SMTO_ABORTIFHUNG, kWaitMs, &result)) return -1;
  return static_cast<LRESULT>(result);
}

struct ThreadWindowSearch {
  const wchar_t* pszClass;
  const wchar_t* pszCaption;
  HWND hFound;
};

BOOL CALLBACK FindThreadWindow(HWND hWnd, LPARAM lParam) {
  auto* pSearch = reinterpret_cast<ThreadWindowSearch*>(lParam);
  wchar_t szClass[64] = {};
  ::GetClassNameW(hWnd, szClass, 64);
  if (::lstrcmpW(szClass, pSearch->pszClass) != 0 || !::IsWindowVisible(hWnd)) return TRUE;
  if (pSearch->pszCaption) {
    wchar_t szCaption[256] = {};
    ::GetWindowTextW(hWnd, szCaption, 256);
    if (::lstrcmpW(szCaption, pSearch->pszCaption) != 0) return TRUE;
  }
  pSearch->hFound = hWnd;
  return FALSE;
}

BOOL CALLBACK CollectTallixWindow(HWND hWnd, LPARAM lParam) {
  wchar_t szClass[64] = {};
  ::GetClassNameW(hWnd, szClass, 64);
  if (::lstrcmpW(szClass, kMainWindowClass) == 0) reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
  return TRUE;
}

// The windows of the tests run here, one after another, until the test
// program ends. Under Wine every thread that makes windows has an X
// connection of its own, closed when the thread ends; the X server then hands
// that connection's window ids to the next client that connects, while Wine
// still draws through an id of the windows it had. Once that id names another
// client's input-only window (every Wine desktop on the X server has one),
// CreateGC fails with BadMatch, which ends the test program: seen with a
// thread for each window while other clients came and went, never with this
// one thread, which keeps its connection and so its ids.
class CWindowThread {
 public:
  static CWindowThread& Get() {
    static CWindowThread* const pThread = new CWindowThread;  // lives as long as the process
    return *pThread;
  }
  DWORD Id() const { return m_dwId; }
  void Start(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_job = std::move(job);
    m_changed.notify_all();
  }

 private:
  CWindowThread() {
    std::thread thread([this] { Serve(); });
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this] { return m_dwId != 0; });
    thread.detach();
  }
  [[noreturn]] void Serve() {
    std::unique_lock<std::mutex> lock(m_lock);
    m_dwId = ::GetCurrentThreadId();
    m_changed.notify_all();
    for (;;) {
      m_changed.wait(lock, [this] { return static_cast<bool>(m_job); });
      std::function<void()> job = std::move(m_job);
      m_job = nullptr;
      lock.unlock();
      job();
      lock.lock();
    }
  }

  std::mutex m_lock;
  std::condition_variable m_changed;
  std::function<void()> m_job;
  DWORD m_dwId = 0;
};

// A test that finds no window fails; this says why, on standard error, which
// the test's output shows.
void SayWhyThereIsNoWindow(bool bRunEnded, int nResult) {
  if (!bRunEnded) {
    std::fprintf(stderr, "no Tallix window within %lu ms; its code still runs\n", static_cast<unsigned long>(kWaitMs));
    return;
  }
  UniqueHandle instance(::OpenMutexW(SYNCHRONIZE, FALSE, kWindowInstanceName));
  std::fprintf(stderr, "the Tallix window's code returned %d without a window;%s\n", nResult,
               instance ? " another running window of this prefix holds its instance object" : "");
  for (HWND hWnd : TallixWindows()) {
    DWORD dwProcess = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcess);
    std::fprintf(stderr, "  a Tallix window of process %lu\n", static_cast<unsigned long>(dwProcess));
  }
}

}  // namespace

// What the window thread and the test share of one window's run.
struct WindowUnderTest::Run {
  std::mutex lock;
  std::condition_variable ended;
  bool bEnded = false;
  int nResult = 0;  // what the window's code returned
};

WindowUnderTest::WindowUnderTest(WindowOptions options) : m_run(std::make_shared<Run>()) {
  if (options.strViewKey == kWindowViewKey) {
    options.strViewKey = kTestViewKey;
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kTestViewKey);
  }
  CWindowThread& thread = CWindowThread::Get();
  m_dwThreadId = thread.Id();
  thread.Start([run = m_run, options = std::move(options)]() mutable {
    const int result = RunTallixWindow(::GetModuleHandleW(nullptr), std::move(options), SW_SHOWNORMAL);
    std::lock_guard<std::mutex> lock(run->lock);
    run->nResult = result;
    run->bEnded = true;
    run->ended.notify_all();
  });
  auto ended = [&] {
    std::lock_guard<std::mutex> lock(m_run->lock);
    return m_run->bEnded;
  };
  // A run that ended without a window shows none later.
  WaitFor([&] {
    ThreadWindowSearch search{kMainWindowClass, nullptr, nullptr};
    ::EnumThreadWindows(m_dwThreadId, FindThreadWindow, reinterpret_cast<LPARAM>(&search));
    m_hWnd = search.hFound;
    return m_hWnd != nullptr || ended();
  });
  if (m_hWnd) {
    Sync();
  } else {
    std::lock_guard<std::mutex> lock(m_run->lock);
    SayWhyThereIsNoWindow(m_run->bEnded, m_run->nResult);
  }
}

WindowUnderTest::~WindowUnderTest() {
  // Closes whatever the thread shows, then the window; its code returns then.
  // A window that came only after the constructor stopped waiting for it is
  // closed as well, or the test that failed on it would hang here.
  auto ended = [&] {
    std::lock_guard<std::mutex> lock(m_run->lock);
    return m_run->bEnded;
  };
  for (int attempt = 0; attempt < 100 && !ended(); ++attempt) {
    ThreadWindowSearch search{L"#32770", nullptr, nullptr};
    ::EnumThreadWindows(m_dwThreadId, FindThreadWindow, reinterpret_cast<LPARAM>(&search));
    if (search.hFound) {
      ::PostMessageW(search.hFound, WM_COMMAND, IDCANCEL, 0);
      ::Sleep(100);
      continue;
    }
    if (m_hWnd) {
      if (::IsWindow(m_hWnd)) ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
      break;
    }
    ThreadWindowSearch late{kMainWindowClass, nullptr, nullptr};
    ::EnumThreadWindows(m_dwThreadId, FindThreadWindow, reinterpret_cast<LPARAM>(&late));
    if (late.hFound) {
      ::PostMessageW(late.hFound, WM_CLOSE, 0, 0);
      break;
    }
    ::Sleep(100);
  }
  std::unique_lock<std::mutex> lock(m_run->lock);
  m_run->ended.wait(lock, [&] { return m_run->bEnded; });
}

bool WindowUnderTest::Sync() const { return Send(m_hWnd, WM_NULL, 0, 0) != -1; }

namespace {

// A message of the test's own, sent to the window: the hook on the window's
// thread sees it before the window does and runs the job that waits. The job
// is taken under the lock, and one whose wait ran out is gone before the
// test's thread goes on: a message handled late runs nothing.
const UINT kRunJobMessage = ::RegisterWindowMessageW(L"TallixWindowTestRunJob");
std::mutex g_jobLock;
const std::function<void()>* g_pWaitingJob = nullptr;

LRESULT CALLBACK RunJobHook(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lParam)->message == kRunJobMessage) {
    std::lock_guard<std::mutex> lock(g_jobLock);
    if (g_pWaitingJob) (*std::exchange(g_pWaitingJob, nullptr))();
  }
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

}  // namespace

bool WindowUnderTest::OnWindowThread(const std::function<void()>& job) const {
  struct Unhook {
    void operator()(HHOOK hHook) const { ::UnhookWindowsHookEx(hHook); }
  };
  const std::unique_ptr<std::remove_pointer_t<HHOOK>, Unhook> hook(
      ::SetWindowsHookExW(WH_CALLWNDPROC, RunJobHook, nullptr, m_dwThreadId));
  if (!hook) return false;
  {
    std::lock_guard<std::mutex> lock(g_jobLock);
    g_pWaitingJob = &job;
  }
  Send(m_hWnd, kRunJobMessage, 0, 0);
  std::lock_guard<std::mutex> lock(g_jobLock);
  return std::exchange(g_pWaitingJob, nullptr) == nullptr;
}

std::vector<std::wstring> WindowUnderTest::TabTitles() const {
  std::vector<std::wstring> titles;
  HWND hTabs = Control(IDC_TABS);
  const LRESULT count = Send(hTabs, TCM_GETITEMCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t szText[128] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = szText;
    item.cchTextMax = 128;
    Send(hTabs, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    titles.emplace_back(szText);
  }
  return titles;
}

int WindowUnderTest::SelectedTab() const { return static_cast<int>(Send(Control(IDC_TABS), TCM_GETCURSEL, 0, 0)); }

void WindowUnderTest::SelectTab(int index) const {
  HWND hTabs = Control(IDC_TABS);
  Send(hTabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  NMHDR header{hTabs, IDC_TABS, TCN_SELCHANGE};
  Send(m_hWnd, WM_NOTIFY, IDC_TABS, reinterpret_cast<LPARAM>(&header));
}

std::vector<ShownRow> WindowUnderTest::Rows(int nListId) const {
  std::vector<ShownRow> rows;
  HWND hList = Control(nListId);
  const LRESULT count = Send(hList, LVM_GETITEMCOUNT, 0, 0);
  auto cell = [&](LRESULT row, int column) {
    std::wstring text(1024, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    const LRESULT length = Send(hList, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
  };
  for (LRESULT i = 0; i < count; ++i) rows.push_back({cell(i, 0), cell(i, 1), cell(i, 2)});
  return rows;
}

std::wstring WindowUnderTest::Text(int nId) const {
  HWND hControl = Control(nId);
  const LRESULT length = Send(hControl, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT copied = Send(hControl, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

std::wstring WindowUnderTest::StatusPart(int index) const {
  HWND hStatus = Control(IDC_STATUS);
  const LRESULT length = Send(hStatus, SB_GETTEXTLENGTHW, static_cast<WPARAM>(index), 0);
  if (length == -1) return L"(no answer)";
  std::wstring text(static_cast<size_t>(LOWORD(length)) + 1, L'\0');
  Send(hStatus, SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(LOWORD(length));
  return text;
}

bool WindowUnderTest::Type(const std::wstring& text) const {
  HWND hFilter = Control(IDC_FILTER);
  const std::wstring expected = Text(IDC_FILTER) + text;
  for (wchar_t unit : text) ::PostMessageW(hFilter, WM_CHAR, unit, 1);
  // Sent messages overtake posted ones: the last key has been handled (and
  // the filter applied with it) once the box holds the whole text.
  return WaitFor([&] { return Text(IDC_FILTER) == expected; });
}

void WindowUnderTest::ClearFilter() const {
  Send(Control(IDC_FILTER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
}

void WindowUnderTest::Command(int nCommand) const { ::PostMessageW(m_hWnd, WM_COMMAND, nCommand, 0); }

namespace {

HWND ValuesHeader(HWND hList) { return reinterpret_cast<HWND>(Send(hList, LVM_GETHEADER, 0, 0)); }

void PostClick(HWND hWnd, UINT nDown, UINT nUp, WPARAM buttons, POINT at) {
  const LPARAM position = MAKELPARAM(at.x, at.y);
  ::PostMessageW(hWnd, WM_MOUSEMOVE, 0, position);
  ::PostMessageW(hWnd, nDown, buttons, position);
  ::PostMessageW(hWnd, nUp, 0, position);
}

BOOL CALLBACK FindPopupMenu(HWND hWnd, LPARAM lParam) {
  wchar_t szClass[16] = {};
  ::GetClassNameW(hWnd, szClass, 16);
  if (::lstrcmpW(szClass, L"#32768") != 0 || !::IsWindowVisible(hWnd)) return TRUE;
  *reinterpret_cast<HWND*>(lParam) = hWnd;
  return FALSE;
}

}  // namespace

void WindowUnderTest::ClickHeader(int column) const {
  HWND hHeader = ValuesHeader(Control(IDC_VALUES));
  RECT item{};
  Send(hHeader, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
  PostClick(hHeader, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
}

int WindowUnderTest::SortArrow(int column) const {
  HDITEMW item{};
  item.mask = HDI_FORMAT;
  Send(ValuesHeader(Control(IDC_VALUES)), HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
  return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
}

std::vector<int> WindowUnderTest::SelectedRows() const {
  std::vector<int> rows;
  HWND hList = Control(IDC_VALUES);
  for (auto i = static_cast<int>(Send(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); i >= 0;
       i = static_cast<int>(Send(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) {
    rows.push_back(i);
  }
  return rows;
}

int WindowUnderTest::FocusedRow() const {
  return static_cast<int>(Send(Control(IDC_VALUES), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

int WindowUnderTest::TopRow() const { return static_cast<int>(Send(Control(IDC_VALUES), LVM_GETTOPINDEX, 0, 0)); }

bool WindowUnderTest::TypeInList(const std::wstring& text) const {
  HWND hList = Control(IDC_VALUES);
  // On the window's thread, one after another as the keys come.
  return OnWindowThread([&] {
    for (wchar_t unit : text) ::SendMessageW(hList, WM_CHAR, unit, 1);
  });
}

CMainWindow* WindowUnderTest::Main() const {
  return reinterpret_cast<CMainWindow*>(::GetWindowLongPtrW(m_hWnd, GWLP_USERDATA));
}

void WindowUnderTest::RightClickRow(int row) const {
  HWND hList = Control(IDC_VALUES);
  RECT item{};
  item.left = LVIR_LABEL;
  Send(hList, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  const POINT at{item.left + 4, (item.top + item.bottom) / 2};
  // The list opens its menu where the system has the pointer.
  POINT screen = at;
  ::ClientToScreen(hList, &screen);
  ::SetCursorPos(screen.x, screen.y);
  PostClick(hList, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, at);
}

HMENU WindowUnderTest::WaitForPopupMenu() const {
  HWND hMenuWindow = nullptr;
  WaitFor([&] {
    hMenuWindow = nullptr;
    ::EnumWindows(FindPopupMenu, reinterpret_cast<LPARAM>(&hMenuWindow));
    return hMenuWindow && ::GetWindowThreadProcessId(hMenuWindow, nullptr) == m_dwThreadId;
  });
  if (!hMenuWindow) return nullptr;
  return reinterpret_cast<HMENU>(Send(hMenuWindow, MN_GETHMENU, 0, 0));
}

HWND WindowUnderTest::FocusedControl() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!::GetGUIThreadInfo(m_dwThreadId, &info)) return nullptr;
  return info.hwndFocus;
}

bool WindowUnderTest::PressKey(UINT nVirtualKey, bool bControl, const std::function<bool()>& done) const {
  if (bControl) return PressKey(nVirtualKey, {VK_CONTROL}, done);
  return PressKey(nVirtualKey, std::initializer_list<UINT>{}, done);
}

bool WindowUnderTest::PressKey(UINT nVirtualKey, std::initializer_list<UINT> held,
                               const std::function<bool()>& done) const {
  // The accelerators read the key state of the window's thread.
  auto hold = [&](BYTE state) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    for (UINT key : held) keys[key] = state;
    ::SetKeyboardState(keys);
  };
  const bool bHolding = held.size() != 0;
  if (bHolding) {
    ::AttachThreadInput(::GetCurrentThreadId(), m_dwThreadId, TRUE);
    hold(0x80);
  }
  HWND hTarget = FocusedControl();
  if (!hTarget) hTarget = m_hWnd;
  ::PostMessageW(hTarget, WM_KEYDOWN, nVirtualKey, 1);
  ::PostMessageW(hTarget, WM_KEYUP, nVirtualKey, 0xC0000001);
  // The modifiers stay down until the key has done its work.
  const bool bDone = WaitFor(done);
  if (bHolding) {
    hold(0);
    ::AttachThreadInput(::GetCurrentThreadId(), m_dwThreadId, FALSE);
  }
  return bDone;
}

HWND WindowUnderTest::WaitForDialog(const std::wstring& caption) const {
  HWND hFound = nullptr;
  WaitFor([&] {
    ThreadWindowSearch search{L"#32770", caption.c_str(), nullptr};
    ::EnumThreadWindows(m_dwThreadId, FindThreadWindow, reinterpret_cast<LPARAM>(&search));
    hFound = search.hFound;
    return hFound != nullptr;
  });
  return hFound;
}

std::vector<HWND> TallixWindows() {
  std::vector<HWND> windows;
  ::EnumWindows(CollectTallixWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

}  // namespace tallix::test
