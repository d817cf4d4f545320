// Where the properties dialog opens: centred over the player's window while
// that is visible and not minimised, else over the work area, and always
// inside the work area.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "com/modal_dialog.h"
#include "settings/plugin_settings.h"
#include "tests/ui/property_dialog_fixture.h"
#include "tests/ui/server_module.h"
#include "ui/property_dialog.h"
#include "ui/property_dialog_ids.h"

namespace tallix::test {
namespace {

TEST(DialogCentring, CentresOverTheWindowAndKeepsInsideTheWorkArea) {
  struct Case {
    const char* pszName;
    RECT rcDialog, rcCentreOver, rcWorkArea;
    POINT ptExpected;
  };
  const RECT rcScreen = {0, 0, 1280, 1024};
  const Case cases[] = {
      {"centred", {0, 0, 100, 50}, {100, 100, 500, 300}, rcScreen, {250, 175}},
      {"odd sizes halve downwards", {0, 0, 101, 51}, {0, 0, 301, 201}, rcScreen, {100, 75}},
      {"the dialog's own position does not count", {900, 900, 1000, 950}, {100, 100, 500, 300}, rcScreen, {250, 175}},
      {"past the left edge", {0, 0, 100, 50}, {-400, 100, 0, 300}, rcScreen, {0, 175}},
      {"past the right edge", {0, 0, 100, 50}, {1200, 100, 1400, 300}, rcScreen, {1180, 175}},
      {"past the top edge", {0, 0, 100, 50}, {100, -300, 500, 0}, rcScreen, {250, 0}},
      {"past the bottom edge", {0, 0, 100, 50}, {100, 1000, 500, 1200}, rcScreen, {250, 974}},
      {"a work area that does not start at 0", {0, 0, 100, 50}, {0, 0, 200, 60}, {0, 40, 1280, 1024}, {50, 40}},
      {"wider than the work area: the left edge wins", {0, 0, 1500, 50}, {0, 0, 1280, 1024}, rcScreen, {0, 487}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    const POINT pt = CentredDialogOrigin(c.rcDialog, c.rcCentreOver, c.rcWorkArea);
    EXPECT_EQ(c.ptExpected.x, pt.x);
    EXPECT_EQ(c.ptExpected.y, pt.y);
  }
}

TEST(DialogCentring, KeepsInsideTheWorkAreaOfTheOwnersMonitor) {
  struct Case {
    const char* pszName;
    RECT rcDialog;
    bool bOwner;
    RECT rcOwner, rcOwnerWorkArea;
    POINT ptExpected;
  };
  // The primary monitor with a task bar at its foot, a second one to its
  // right and a third, larger one to its left.
  const RECT rcPrimary = {0, 0, 1280, 984};
  const RECT rcRight = {1280, 0, 2560, 1024};
  const RECT rcLeft = {-1920, 0, 0, 1040};
  const RECT rcDialog = {0, 0, 300, 200};
  const Case cases[] = {
      {"owner on the primary monitor", rcDialog, true, {100, 100, 700, 500}, rcPrimary, {250, 200}},
      {"owner on the monitor to the right", rcDialog, true, {1500, 200, 2100, 600}, rcRight, {1650, 300}},
      {"owner at the right edge of the right monitor", rcDialog, true, {2300, 100, 2900, 500}, rcRight, {2260, 200}},
      {"owner on the monitor to the left", rcDialog, true, {-1500, 300, -900, 700}, rcLeft, {-1350, 400}},
      {"owner at the left edge of the left monitor", rcDialog, true, {-2200, 100, -1600, 500}, rcLeft, {-1920, 200}},
      {"owner at the foot of the left monitor", rcDialog, true, {-1500, 900, -900, 1300}, rcLeft, {-1350, 840}},
      {"larger than the work area: the left and top edges win", {0, 0, 1500, 1100}, true, {1500, 200, 2100, 600},
       rcRight, {1280, 0}},
      {"no owner: the primary work area", rcDialog, false, {1500, 200, 2100, 600}, rcRight, {490, 392}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    const POINT pt = DialogOriginOverOwner(c.rcDialog, c.bOwner ? &c.rcOwner : nullptr, c.rcOwnerWorkArea, rcPrimary);
    EXPECT_EQ(c.ptExpected.x, pt.x);
    EXPECT_EQ(c.ptExpected.y, pt.y);
  }
}

RECT WorkArea() {
  RECT rc{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
  return rc;
}

RECT WindowRect(HWND hWnd) {
  RECT rc{};
  ::GetWindowRect(hWnd, &rc);
  return rc;
}

// Both centres agree, give or take the halving.
void ExpectCentredOver(const RECT& rcDialog, const RECT& rcOver) {
  EXPECT_LE(std::abs((rcDialog.left + rcDialog.right) - (rcOver.left + rcOver.right)), 2);
  EXPECT_LE(std::abs((rcDialog.top + rcDialog.bottom) - (rcOver.top + rcOver.bottom)), 2);
}

TEST_F(PropertyDialogTest, OpensCentredOverAVisiblePlayerWindow) {
  const RECT rcPlayer = WindowRect(m_playerWindow.get());
  ShowDialog([&](CDialogDriver& driver, HWND hDlg) {
    ExpectCentredOver(WindowRect(hDlg), rcPlayer);
    driver.PostClick(hDlg, IDCANCEL);
  });
}

TEST_F(PropertyDialogTest, OpensCentredInTheWorkAreaWhenThePlayerWindowIsHiddenOrMinimised) {
  for (int nShow : {SW_HIDE, SW_MINIMIZE}) {
    SCOPED_TRACE(nShow == SW_HIDE ? "hidden" : "minimised");
    ::ShowWindow(m_playerWindow.get(), nShow);
    ShowDialog([&](CDialogDriver& driver, HWND hDlg) {
      ExpectCentredOver(WindowRect(hDlg), WorkArea());
      driver.PostClick(hDlg, IDCANCEL);
    });
    ::ShowWindow(m_playerWindow.get(), SW_RESTORE);
  }
}

TEST_F(PropertyDialogTest, StaysInsideTheWorkAreaWhenThePlayerWindowIsNearItsEdge) {
  const RECT rcWorkArea = WorkArea();
  ::SetWindowPos(m_playerWindow.get(), nullptr, rcWorkArea.left - 500, rcWorkArea.bottom - 100, 600, 400,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ShowDialog([&](CDialogDriver& driver, HWND hDlg) {
    const RECT rcDialog = WindowRect(hDlg);
    EXPECT_EQ(rcWorkArea.left, rcDialog.left);
    EXPECT_EQ(rcWorkArea.bottom, rcDialog.bottom);
    driver.PostClick(hDlg, IDCANCEL);
  });
}

// The properties dialog on monitors made up by the test: the window
// `hWndOwner` lies on one whose work area is `rcOwnerWorkArea`, every other
// window on one that covers the whole screen.
class CDialogOnMadeUpMonitors : public CPropertyDialog {
 public:
  CDialogOnMadeUpMonitors(PluginSettings* pSettings, HWND hWndOwner, const RECT& rcOwnerWorkArea) noexcept
      : CPropertyDialog(pSettings, nullptr), m_hWndOwner(hWndOwner), m_rcOwnerWorkArea(rcOwnerWorkArea) {}

 protected:
  bool GetWorkAreaOfWindow(HWND hWnd, RECT& rcWorkArea) noexcept override {
    if (hWnd == m_hWndOwner) {
      rcWorkArea = m_rcOwnerWorkArea;
    } else {
      rcWorkArea = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    }
    return true;
  }

 private:
  HWND m_hWndOwner;
  RECT m_rcOwnerWorkArea;
};

TEST(DialogCentring, UsesTheWorkAreaOfTheMonitorThatHoldsThePlayerWindow) {
  ASSERT_TRUE(CServerModule::Get().Handle()) << "TallixServer.dll did not load";
  const RECT rcPlayer = {200, 150, 840, 630};
  UniqueWindow playerWindow = CreatePlayerWindow(rcPlayer, true);
  ASSERT_TRUE(playerWindow);
  // Centred over the player, the dialog would lie across each of these work
  // areas' edges; inside them it touches two edges of the area.
  struct Case {
    const char* pszName;
    RECT rcOwnerWorkArea;
    bool bLeftEdge, bTopEdge;  // else the right and bottom edges
  };
  const Case cases[] = {
      {"a monitor below and to the right, the player's window reaching onto it", {600, 400, 1280, 1024}, true, true},
      {"a small monitor above and to the left", {0, 0, 500, 380}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    PluginSettings settings;
    CDialogOnMadeUpMonitors dialog(&settings, playerWindow.get(), c.rcOwnerWorkArea);
    ShowWhileDriving(
        [&] { dialog.CModalDialog::DoModal(playerWindow.get(), IDD_PROPERTYDIALOG, CServerModule::Get().Handle()); },
        [&](CDialogDriver& driver, HWND hDlg) {
          const RECT rcDialog = WindowRect(hDlg);
          if (c.bLeftEdge) {
            EXPECT_EQ(c.rcOwnerWorkArea.left, rcDialog.left);
          } else {
            EXPECT_EQ(c.rcOwnerWorkArea.right, rcDialog.right);
          }
          if (c.bTopEdge) {
            EXPECT_EQ(c.rcOwnerWorkArea.top, rcDialog.top);
          } else {
            EXPECT_EQ(c.rcOwnerWorkArea.bottom, rcDialog.bottom);
          }
          PressAndWaitUntilClosed(driver, hDlg, IDCANCEL);
        });
  }
}

}  // namespace
}  // namespace tallix::test
