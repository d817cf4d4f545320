// The barrier of the window procedures: a failure is told in one message at
// most, and never while another message of the program is open (a repaint
// behind an open box that fails again must not open a box inside it).
#include "tools/window/window_message.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/window/window_driver.h"
#include "tools/window/dialog_procedure.h"
#include "tools/window/window_ids.h"

namespace tallix::test {
namespace {

std::atomic<int> g_nFailures{0};

// Fails on every tick, as a paint that keeps failing would.
void CALLBACK FailingTick(HWND, UINT, UINT_PTR, DWORD) {
  ++g_nFailures;
  GuardMessage(nullptr, 0, []() -> LRESULT { throw std::runtime_error("paint"); });
}

BOOL CALLBACK CollectBox(HWND hWnd, LPARAM lParam) {
  wchar_t szClass[16] = {};
  ::GetClassNameW(hWnd, szClass, 16);
  if (::IsWindowVisible(hWnd) && std::wstring(szClass) == L"#32770") {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
  }
  return TRUE;
}

std::vector<HWND> Boxes(DWORD dwThreadId) {
  std::vector<HWND> boxes;
  ::EnumThreadWindows(dwThreadId, CollectBox, reinterpret_cast<LPARAM>(&boxes));
  return boxes;
}

std::wstring BoxText(HWND hBox) {
  wchar_t szText[256] = {};
  ::GetDlgItemTextW(hBox, 0xFFFF, szText, 256);  // a message box's text
  return szText;
}

void Close(HWND hBox) { ::PostMessageW(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

TEST(WindowMessageBarrier, TellsAFailureInOneMessageAndNeverOverAnOpenOne) {
  std::atomic<DWORD> dwThreadId{0};
  std::atomic<bool> bDone{false};
  std::thread ui([&] {
    dwThreadId = ::GetCurrentThreadId();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, FailingTick);
    ShowMessage(nullptr, L"An open message.", MB_OK);
    // Now nothing is open: the next failure is told, once, while the ticks
    // keep failing behind it.
    GuardMessage(nullptr, 0, []() -> LRESULT { throw std::runtime_error("command"); });
    ::KillTimer(nullptr, timer);
    bDone = true;
  });

  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return dwThreadId != 0 && Boxes(dwThreadId).size() == 1; }));
  // Failures behind the open message say nothing.
  const int nBefore = g_nFailures;
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return g_nFailures >= nBefore + 5; }));
  std::vector<HWND> boxes = Boxes(dwThreadId);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(BoxText(boxes[0]), L"An open message.");
  Close(boxes[0]);

  // The failure's own message, and still only one box while the ticks fail.
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] {
    const std::vector<HWND> now = Boxes(dwThreadId);
    return now.size() == 1 && BoxText(now[0]) == L"Tallix met an unexpected failure.";
  }));
  const int nShown = g_nFailures;
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return g_nFailures >= nShown + 5; }));
  boxes = Boxes(dwThreadId);
  ASSERT_EQ(boxes.size(), 1u);
  Close(boxes[0]);
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return bDone.load(); }));
  ui.join();
}

// A dialog that cannot be shown, or that a failure ends, is told of and
// gives kDialogFailed: it is never taken for the user's Cancel.
INT_PTR CALLBACK FailingDialog(HWND hDlg, UINT nMessage, WPARAM, LPARAM) {
  return GuardDialog(hDlg, [&]() -> INT_PTR {
    if (nMessage == WM_INITDIALOG) throw std::runtime_error("init");
    return FALSE;
  });
}

TEST(DialogRun, ADialogThatCannotBeShownIsToldOfNotTakenForCancel) {
  struct Case {
    const char* pszName;
    int nTemplate;  // 0: none of the program's
  } const cases[] = {{"no such template", 0x7FF0}, {"a failure while it opens", IDD_RENAME_VALUE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    std::atomic<DWORD> dwThreadId{0};
    std::atomic<INT_PTR> result{0};
    std::thread ui([&] {
      dwThreadId = ::GetCurrentThreadId();
      result = RunDialog(nullptr, c.nTemplate, FailingDialog, 0);
    });
    const bool bShown = WindowUnderTest::WaitFor([&] {
      const std::vector<HWND> boxes = dwThreadId != 0 ? Boxes(dwThreadId) : std::vector<HWND>();
      return boxes.size() == 1 && BoxText(boxes[0]).find(L"The dialog could not be shown") == 0;
    });
    EXPECT_TRUE(bShown);
    for (HWND hBox : Boxes(dwThreadId)) Close(hBox);
    ui.join();
    EXPECT_EQ(result, kDialogFailed);
  }
}

}  // namespace
}  // namespace tallix::test
