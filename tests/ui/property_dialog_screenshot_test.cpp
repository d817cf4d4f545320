// Saves a picture of the open dialog over the player's window into the build
// tree (screenshots/property_dialog.png), for a person to look at.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/property_dialog_fixture.h"
#include "tests/ui/screenshot.h"

namespace tallix::test {
namespace {

constexpr char kScreenshotDir[] = TALLIX_SCREENSHOT_DIR;  // a Unix path

TEST_F(PropertyDialogTest, ScreenshotOfTheOpenDialogIsSaved) {
  EXPECT_EQ(S_OK, ShowDialog([](CDialogDriver& driver, HWND hDlg) {
    // Painted before the picture is taken, including the focus and the
    // default button.
    ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::Sleep(500);
    EXPECT_TRUE(SaveScreenshot(kScreenshotDir, L"property_dialog.png"));
    driver.PostClick(hDlg, IDCANCEL);
    EXPECT_TRUE(driver.WaitUntilGone(hDlg));
  }));
}

}  // namespace
}  // namespace tallix::test
