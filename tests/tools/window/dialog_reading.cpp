#include "tests/tools/window/dialog_reading.h"

#include <commctrl.h>

#include "tests/tools/window/window_driver.h"

namespace tallix::test {

std::wstring MessageText(HWND hBox) {
  std::wstring text;
  for (HWND hChild = ::GetWindow(hBox, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    wchar_t szClass[32] = {};
    ::GetClassNameW(hChild, szClass, 32);
    if (::lstrcmpiW(szClass, L"Static") != 0) continue;
    wchar_t szText[4096] = {};
    ::GetWindowTextW(hChild, szText, 4096);
    text += szText;
  }
  return text;
}

std::wstring DialogText(HWND hDlg, int nId) {
  wchar_t szText[4096] = {};
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(::GetDlgItem(hDlg, nId), WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(szText), SMTO_ABORTIFHUNG,
                        kWaitMs, &result);
  return szText;
}

std::vector<std::vector<std::wstring>> ListRows(HWND hList, int nColumns) {
  std::vector<std::vector<std::wstring>> rows;
  const auto count = static_cast<int>(::SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::vector<std::wstring> cells;
    for (int column = 0; column < nColumns; ++column) {
      wchar_t szText[512] = {};
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = szText;
      item.cchTextMax = 512;
      ::SendMessageW(hList, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
      cells.emplace_back(szText);
    }
    rows.push_back(cells);
  }
  return rows;
}

void PressButton(HWND hDlg, int nButton) {
  ::PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nButton)));
}

}  // namespace tallix::test
