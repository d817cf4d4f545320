#include "tools/window/import_confirmation_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "text/wide_text.h"
#include "tools/formats/number_text.h"
#include "tools/window/list_cells.h"
#include "tools/window/window_ids.h"
#include "win32/gdi_owners.h"

namespace tallix {

namespace {

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

void AddColumn(HWND hList, int index, const wchar_t* pszTitle, int format, int cx) {
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM | LVCF_WIDTH;
  column.fmt = format;
  column.cx = cx;
  column.pszText = const_cast<wchar_t*>(pszTitle);
  column.iSubItem = index;
  ::SendMessageW(hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

// Moves a control of the dialog down by `dy` pixels.
void MoveDown(HWND hDlg, int nId, int dy) {
  HWND hControl = ::GetDlgItem(hDlg, nId);
  RECT rect{};
  ::GetWindowRect(hControl, &rect);
  ::MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rect), 2);
  ::SetWindowPos(hControl, nullptr, rect.left, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Gives a control of the dialog `dy` pixels more height (less, when
// negative); what lies below it moves with it, and the dialog grows or
// shrinks to fit.
void GrowControl(HWND hDlg, int nId, int dy, std::initializer_list<int> below) {
  HWND hControl = ::GetDlgItem(hDlg, nId);
  RECT rect{};
  ::GetWindowRect(hControl, &rect);
  ::SetWindowPos(hControl, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (int nBelow : below) MoveDown(hDlg, nBelow, dy);
  RECT frame{};
  ::GetWindowRect(hDlg, &frame);
  ::SetWindowPos(hDlg, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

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

// The list of categories as tall as its rows, with no empty space under them.
void FitCategoryRows(HWND hDlg) {
  HWND hList = ::GetDlgItem(hDlg, IDC_IMPORT_CATEGORIES);
  const auto count = static_cast<int>(::SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
  RECT last{};
  last.left = LVIR_BOUNDS;
  RECT client{};
  ::GetClientRect(hList, &client);
  if (count <= 0 || !::SendMessageW(hList, LVM_GETITEMRECT, static_cast<WPARAM>(count - 1),
                                    reinterpret_cast<LPARAM>(&last))) {
    return;
  }
  GrowControl(hDlg, IDC_IMPORT_CATEGORIES, last.bottom + 2 - client.bottom, {IDC_IMPORT_QUESTION, IDOK, IDCANCEL});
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
  AddColumn(hList, 0, L"Category", LVCFMT_LEFT, std::max<int>(client.right - 2 * cxNumber, cxNumber));
  AddColumn(hList, 1, L"Values", LVCFMT_RIGHT, cxNumber);
  AddColumn(hList, 2, L"Plays", LVCFMT_RIGHT, cxNumber);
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
        FitCategoryRows(hDlg);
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
    ::EndDialog(hDlg, IDCANCEL);
  }
  return FALSE;
}

}  // namespace

bool ConfirmImport(HWND hOwner, const ImportConfirmation& confirmation) {
  const INT_PTR answer =
      ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_IMPORT_CONFIRMATION), hOwner,
                        ConfirmationProc, reinterpret_cast<LPARAM>(&confirmation));
  return answer == IDOK;
}

}  // namespace tallix
