#include "tools/window/import_confirmation_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "text/wide_text.h"
#include "tools/formats/number_text.h"
#include "tools/window/dialog_layout.h"
#include "tools/window/dialog_procedure.h"
#include "tools/window/list_cells.h"
#include "tools/window/window_ids.h"
#include "win32/gdi_owners.h"

namespace tallix {

namespace {

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// The lines of what was read, in the height they take.
void FitItemLines(HWND hDlg, const std::wstring& text) {
  HWND hItems = ::GetDlgItem(hDlg, IDC_IMPORT_ITEMS);
  RECT rect{};
  ::GetWindowRect(hItems, &rect);
  RECT bounds{0, 0, rect.right - rect.left, 0};
  {
    const WindowDc dc(hItems);
    const SelectedObject font(dc.get(), reinterpret_cast<HGDIOBJ>(::SendMessageW(hItems, WM_GETFONT, 0, 0)));
    ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &bounds,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  }
  GrowControl(hDlg, IDC_IMPORT_ITEMS, bounds.bottom - (rect.bottom - rect.top),
              {IDC_IMPORT_CATEGORIES, IDC_IMPORT_QUESTION, IDOK, IDCANCEL});
}

// The category list's columns: the category's name takes what the numbers leave.
void FillCategories(HWND hDlg, const ImportConfirmation& confirmation) {
  HWND hList = ::GetDlgItem(hDlg, IDC_IMPORT_CATEGORIES);
  ::SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  RECT client{};
  ::GetClientRect(hList, &client);
  RECT numbers{0, 0, 44, 0};  // dialog units
  ::MapDialogRect(hDlg, &numbers);
  const int cxNumber = numbers.right;
  AddListColumn(hList, 0, L"Category", LVCFMT_LEFT, std::max<int>(client.right - 2 * cxNumber, cxNumber));
  AddListColumn(hList, 1, L"Values", LVCFMT_RIGHT, cxNumber);
  AddListColumn(hList, 2, L"Plays", LVCFMT_RIGHT, cxNumber);
  int row = 0;
  for (const CategoryAddition& added : confirmation.categories) {
    SetListCell(hList, row, 0, Wide(added.strCategory));
    SetListCell(hList, row, 1, Wide(DecimalText(static_cast<long long>(added.nValues))));
    SetListCell(hList, row, 2, Wide(DecimalText(static_cast<long long>(added.nPlays))));
    ++row;
  }
}

INT_PTR CALLBACK ConfirmationProc(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  // Nothing thrown may unwind into the dialog manager.
  try {
    switch (nMessage) {
      case WM_INITDIALOG: {
        const auto& confirmation = *reinterpret_cast<const ImportConfirmation*>(lParam);
        std::wstring lines;
        for (const std::u16string& line : confirmation.itemLines) {
          if (!lines.empty()) lines += L"\r\n";
          lines += Wide(line);
        }
        ::SetDlgItemTextW(hDlg, IDC_IMPORT_ITEMS, lines.c_str());
        ::SetDlgItemTextW(hDlg, IDC_IMPORT_QUESTION, AsWide(confirmation.strQuestion));
        FitItemLines(hDlg, lines);
        FillCategories(hDlg, confirmation);
        FitListRows(hDlg, IDC_IMPORT_CATEGORIES, {IDC_IMPORT_QUESTION, IDOK, IDCANCEL});
        return TRUE;  // the focus on Start, the default button
      }
      case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
          ::EndDialog(hDlg, LOWORD(wParam));
          return TRUE;
        }
        break;
      default: break;
    }
  } catch (...) {
    ::EndDialog(hDlg, kDialogFailed);
  }
  return FALSE;
}

}  // namespace

bool ConfirmImport(HWND hOwner, const ImportConfirmation& confirmation) {
  const INT_PTR answer =
      RunDialog(hOwner, IDD_IMPORT_CONFIRMATION, ConfirmationProc, reinterpret_cast<LPARAM>(&confirmation));
  return answer == IDOK;
}

}  // namespace tallix
