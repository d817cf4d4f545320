// Saves a picture of the open dialog over the player's window into the build
// tree (screenshots/property_dialog.png), for a person to look at.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/property_dialog_fixture.h"

namespace tallix::test {
namespace {

constexpr char kScreenshotDir[] = TALLIX_SCREENSHOT_DIR;  // a Unix path
constexpr DWORD kScreenshotWaitMs = 20000;

std::wstring Widen(std::string_view text) { return std::wstring(text.begin(), text.end()); }

// Runs ImageMagick's import on the X display the test's windows use. Wine
// starts a Unix program directly but gives no handle to wait on, so the
// picture is written under another name and renamed when complete.
bool SaveScreenshot(const std::wstring& strName) {
  const std::wstring strDir = Widen(kScreenshotDir);
  const std::wstring strFinal = strDir + L"/" + strName;
  const std::wstring strPartial = strDir + L"/." + strName + L".partial";
  ::DeleteFileW((L"Z:" + strFinal).c_str());
  std::wstring strCommand = L"/bin/sh -c \"mkdir -p '" + strDir + L"' && import -window root 'png:" + strPartial +
                            L"' && mv -f '" + strPartial + L"' '" + strFinal + L"'\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, strCommand.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return false;
  }
  UniqueHandle hProcess(process.hProcess);
  UniqueHandle hThread(process.hThread);
  const ULONGLONG nDeadline = ::GetTickCount64() + kScreenshotWaitMs;
  while (::GetFileAttributesW((L"Z:" + strFinal).c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (::GetTickCount64() >= nDeadline) return false;
    ::Sleep(100);
  }
  return true;
}

TEST_F(PropertyDialogTest, ScreenshotOfTheOpenDialogIsSaved) {
  EXPECT_EQ(S_OK, ShowDialog([](CDialogDriver& driver, HWND hDlg) {
    // Painted before the picture is taken, including the focus and the
    // default button.
    ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::Sleep(500);
    EXPECT_TRUE(SaveScreenshot(L"property_dialog.png"));
    driver.PostClick(hDlg, IDCANCEL);
    EXPECT_TRUE(driver.WaitUntilGone(hDlg));
  }));
}

}  // namespace
}  // namespace tallix::test
