// CPropertyDialog on its own: settings that no click can produce, no
// plug-in object behind it, and a template that cannot be found. The
// template comes from TallixServer.dll, the one place it is compiled into.
#include <windows.h>

#include <gtest/gtest.h>

#include "settings/plugin_settings.h"
#include "tests/ui/property_dialog_fixture.h"
#include "ui/property_dialog.h"
#include "ui/property_dialog_ids.h"

namespace tallix::test {
namespace {

class PropertyDialogAloneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CServerModule::Get().Handle()) << "TallixServer.dll did not load";
    m_playerWindow = CreatePlayerWindow(RECT{200, 150, 840, 630}, true);
    ASSERT_TRUE(m_playerWindow);
  }

  INT_PTR Show(CPropertyDialog& dialog, const DriveFunction& drive) {
    INT_PTR nResult = 0;
    ShowWhileDriving(
        [&] {
          nResult = dialog.CModalDialog::DoModal(m_playerWindow.get(), IDD_PROPERTYDIALOG,
                                                 CServerModule::Get().Handle());
        },
        drive);
    return nResult;
  }

  UniqueWindow m_playerWindow;
};

TEST_F(PropertyDialogAloneTest, ShowsTheSettingsItIsGivenAndCancelLeavesThem) {
  struct Case {
    PluginSettings settings;
    LRESULT nMarkBlank, nSongStarts, nSongEnds;
  };
  const Case cases[] = {
      {{false, 0}, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED},
      {{true, 1}, BST_CHECKED, BST_UNCHECKED, BST_CHECKED},
      {{false, 5}, BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED},
      {{true, -1}, BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("track when " + std::to_string(c.settings.m_nTrackWhen));
    PluginSettings settings = c.settings;
    CPropertyDialog dialog(&settings, nullptr);
    EXPECT_EQ(IDCANCEL, Show(dialog, [&](CDialogDriver& driver, HWND hDlg) {
      EXPECT_EQ(c.nMarkBlank, driver.CheckState(hDlg, IDC_MARKBLANK));
      EXPECT_EQ(c.nSongStarts, driver.CheckState(hDlg, IDC_SONGSTARTS));
      EXPECT_EQ(c.nSongEnds, driver.CheckState(hDlg, IDC_SONGENDS));
      driver.Click(hDlg, IDC_MARKBLANK);
      driver.Click(hDlg, IDC_SONGENDS);
      PressAndWaitUntilClosed(driver, hDlg, IDCANCEL);
    }));
    EXPECT_EQ(c.settings.m_bMarkBlank, settings.m_bMarkBlank);
    EXPECT_EQ(c.settings.m_nTrackWhen, settings.m_nTrackWhen);
  }
}

TEST_F(PropertyDialogAloneTest, AnUnknownTrackWhenIsNeverStoredOkAsksForAChoice) {
  PluginSettings settings{false, 5};
  CPropertyDialog dialog(&settings, nullptr);
  EXPECT_EQ(IDOK, Show(dialog, [](CDialogDriver& driver, HWND hDlg) {
    ExpectChoiceError(driver, hDlg);
    driver.Click(hDlg, IDC_SONGSTARTS);
    PressAndWaitUntilClosed(driver, hDlg, IDOK);
  }));
  EXPECT_EQ(0, settings.m_nTrackWhen);
  EXPECT_FALSE(settings.m_bMarkBlank);
}

TEST_F(PropertyDialogAloneTest, AConfirmedClearWithoutAPlugInObjectDoesNothing) {
  PluginSettings settings;
  CPropertyDialog dialog(&settings, nullptr);
  EXPECT_EQ(IDOK, Show(dialog, [](CDialogDriver& driver, HWND hDlg) {
    AnswerClear(driver, hDlg, IDYES);
    PressAndWaitUntilClosed(driver, hDlg, IDOK);
  }));
}

TEST_F(PropertyDialogAloneTest, GivesMinusOneAndChangesNothingWhenTheTemplateIsMissing) {
  PluginSettings settings{true, 0};
  CPropertyDialog dialog(&settings, nullptr);
  // This test program carries no dialog template of its own.
  EXPECT_EQ(-1, dialog.CModalDialog::DoModal(m_playerWindow.get(), IDD_PROPERTYDIALOG, ::GetModuleHandleW(nullptr)));
  EXPECT_TRUE(settings.m_bMarkBlank);
  EXPECT_EQ(0, settings.m_nTrackWhen);
}

}  // namespace
}  // namespace tallix::test
