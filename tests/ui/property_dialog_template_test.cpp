// The compiled template of the properties dialog in TallixServer.dll: the
// resource compiler adds styles of its own to some statements, so the
// template is checked as the dialog manager will read it.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>

#include "tests/ui/dialog_template.h"
#include "tests/ui/server_module.h"

namespace tallix::test {
namespace {

constexpr WORD kUsEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

bool ReadPropertyDialogTemplate(DialogTemplate& dialog) {
  HMODULE hModule = CServerModule::Get().Handle();
  HRSRC hResource = ::FindResourceExW(hModule, RT_DIALOG, MAKEINTRESOURCEW(104), kUsEnglish);
  if (!hResource) return false;
  HGLOBAL hData = ::LoadResource(hModule, hResource);
  return hData && ReadDialogTemplateEx(::LockResource(hData), ::SizeofResource(hModule, hResource), dialog);
}

TEST(PropertyDialogTemplate, IsAnExtendedUsEnglishTemplateWithItsCaptionFrameAndFont) {
  DialogTemplate dialog;
  ASSERT_TRUE(ReadPropertyDialogTemplate(dialog));
  EXPECT_EQ(L"Tallix Properties", dialog.strCaption);
  EXPECT_EQ(0x80C800C8u, dialog.dwStyle);
  EXPECT_EQ(0u, dialog.dwExStyle);
  EXPECT_EQ(0u, dialog.dwHelpId);
  EXPECT_EQ((std::array<short, 4>{0, 0, 214, 156}), (std::array<short, 4>{dialog.x, dialog.y, dialog.cx, dialog.cy}));
  EXPECT_EQ(L"", dialog.strMenu);
  EXPECT_EQ(L"", dialog.strClass);
  EXPECT_EQ(L"MS Shell Dlg", dialog.strFont);
  EXPECT_EQ(8, dialog.wPointSize);
  EXPECT_EQ(0, dialog.wWeight);
  EXPECT_EQ(0, dialog.bItalic);
  EXPECT_EQ(0, dialog.bCharSet);
}

TEST(PropertyDialogTemplate, HoldsTheElevenControlsInTabOrder) {
  const std::wstring strAddress = CServerModule::Get().LoadModuleString(104);
  ASSERT_FALSE(strAddress.empty());
  struct Control {
    LONG nId;
    const wchar_t* pszClass;
    DWORD dwStyle;  // besides WS_CHILD | WS_VISIBLE
    std::wstring strText;
    short x, y, cx, cy;
  };
  const Control expected[] = {
      {-1, L"Button", BS_GROUPBOX, L"When to track", 6, 6, 199, 38},
      {1002, L"Button", BS_AUTORADIOBUTTON | WS_GROUP, L"When Song &Starts", 15, 17, 74, 10},
      {1003, L"Button", BS_AUTORADIOBUTTON, L"When Song &Ends (Preferred)", 15, 28, 108, 10},
      {-1, L"Button", BS_GROUPBOX, L"What to track", 8, 47, 199, 33},
      {1001, L"Button", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, L"&Mark blank song attributes (as <Unknown>)", 15,
       63, 157, 10},
      {-1, L"Button", BS_GROUPBOX, L"Database", 8, 84, 199, 34},
      {1004, L"Button", BS_PUSHBUTTON | WS_TABSTOP, L"&Clear all information", 15, 95, 74, 14},
      {-1, L"Static", SS_LEFT | WS_GROUP, L"Start all counting over from zero (does NOT affect your media)", 95, 91,
       105, 25},
      {IDOK, L"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, L"OK", 157, 137, 50, 14},
      {IDCANCEL, L"Button", BS_PUSHBUTTON | WS_TABSTOP, L"Cancel", 99, 137, 50, 14},
      // The link shows the address that it opens.
      {1006, L"Button", BS_PUSHBUTTON | BS_FLAT | WS_TABSTOP, strAddress, 43, 120, 128, 14},
  };

  DialogTemplate dialog;
  ASSERT_TRUE(ReadPropertyDialogTemplate(dialog));
  ASSERT_EQ(std::size(expected), dialog.items.size());
  for (size_t i = 0; i < dialog.items.size(); ++i) {
    const Control& want = expected[i];
    const DialogItemTemplate& item = dialog.items[i];
    SCOPED_TRACE("control " + std::to_string(i + 1));
    EXPECT_EQ(want.nId, item.nId);
    EXPECT_EQ(want.pszClass, item.strClass);
    EXPECT_EQ(want.dwStyle | WS_CHILD | WS_VISIBLE, item.dwStyle) << std::hex << item.dwStyle;
    EXPECT_EQ(want.strText, item.strText);
    EXPECT_EQ((std::array<short, 4>{want.x, want.y, want.cx, want.cy}),
              (std::array<short, 4>{item.x, item.y, item.cx, item.cy}));
    EXPECT_EQ(0u, item.dwExStyle);
    EXPECT_EQ(0u, item.dwHelpId);
  }
}

}  // namespace
}  // namespace tallix::test
