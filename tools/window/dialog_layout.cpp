#include "tools/window/dialog_layout.h"

#include <commctrl.h>

namespace tallix {

namespace {

// Moves a control of the dialog down by `dy` pixels.
void MoveDown(HWND hDlg, int nId, int dy) {
  HWND hControl = ::GetDlgItem(hDlg, nId);
  RECT rect{};
  ::GetWindowRect(hControl, &rect);
  ::MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rect), 2);
  ::SetWindowPos(hControl, nullptr, rect.left, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void AddListColumn(HWND hList, int index, const wchar_t* pszTitle, int format, int cx) {
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM | LVCF_WIDTH;
  column.fmt = format;
  column.cx = cx;
  column.pszText = const_cast<wchar_t*>(pszTitle);
  column.iSubItem = index;
  ::SendMessageW(hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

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

void FitListRows(HWND hDlg, int nListId, std::initializer_list<int> below) {
  HWND hList = ::GetDlgItem(hDlg, nListId);
  const auto count = static_cast<int>(::SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
  RECT last{};
  last.left = LVIR_BOUNDS;
  RECT client{};
  ::GetClientRect(hList, &client);
  if (count <= 0 || !::SendMessageW(hList, LVM_GETITEMRECT, static_cast<WPARAM>(count - 1),
                                    reinterpret_cast<LPARAM>(&last))) {
    return;
  }
  GrowControl(hDlg, nListId, last.bottom + 2 - client.bottom, below);
}

}  // namespace tallix
