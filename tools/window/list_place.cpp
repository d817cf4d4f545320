#include "tools/window/list_place.h"

#include <commctrl.h>

#include <algorithm>
#include <unordered_set>

namespace tallix {

namespace {

int ItemCount(HWND hList) { return static_cast<int>(::SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0)); }

void SetState(HWND hList, int row, UINT state, UINT mask) {
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  ::SendMessageW(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// Wine's list control goes over every row for a change of all rows' state,
// so only rows that have the state are changed.
void ClearSelection(HWND hList) {
  if (::SendMessageW(hList, LVM_GETSELECTEDCOUNT, 0, 0) > 0) SetState(hList, -1, 0, LVIS_SELECTED);
  const auto focused = static_cast<int>(::SendMessageW(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (focused >= 0) SetState(hList, focused, 0, LVIS_FOCUSED);
}

// Scrolls the list so that `row` is the top row, or as near as the end allows.
void ScrollToTop(HWND hList, int row) {
  const auto top = static_cast<int>(::SendMessageW(hList, LVM_GETTOPINDEX, 0, 0));
  if (row == top) return;
  RECT item{};
  item.left = LVIR_BOUNDS;
  if (!::SendMessageW(hList, LVM_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&item))) return;
  const int height = item.bottom - item.top;
  if (height > 0) ::SendMessageW(hList, LVM_SCROLL, 0, static_cast<LPARAM>(row - top) * height);
}

}  // namespace

ListPlace TakeListPlace(HWND hList, CCountsModel& counts) {
  ListPlace place;
  const int rows = std::min(ItemCount(hList), static_cast<int>(counts.RowCount()));
  auto value = [&](int row) { return std::u16string(counts.Row(static_cast<size_t>(row)).strValue); };
  for (auto i = static_cast<int>(::SendMessageW(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
       i >= 0 && i < rows;
       i = static_cast<int>(::SendMessageW(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) {
    place.selected.push_back(value(i));
  }
  place.bAllSelected = rows > 1 && place.selected.size() == static_cast<size_t>(rows);
  const auto focused = static_cast<int>(::SendMessageW(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (focused >= 0 && focused < rows) place.focused = value(focused);
  place.nTopRow = static_cast<int>(::SendMessageW(hList, LVM_GETTOPINDEX, 0, 0));
  if (place.nTopRow >= 0 && place.nTopRow < rows) place.top = value(place.nTopRow);
  return place;
}

void PutListPlace(HWND hList, CCountsModel& counts, const ListPlace& place) {
  ClearSelection(hList);
  const int rows = std::min(ItemCount(hList), static_cast<int>(counts.RowCount()));
  // The top of the list with nothing chosen: the rows need no look, and a
  // large category need not be ordered beyond what the list shows.
  if (rows <= 0 || (place.selected.empty() && !place.focused && place.nTopRow == 0)) return;
  std::unordered_set<std::u16string_view> selected;
  if (place.bAllSelected) {
    SetState(hList, -1, LVIS_SELECTED, LVIS_SELECTED);
  } else {
    selected.insert(place.selected.begin(), place.selected.end());
  }
  int focusedRow = -1;
  int topRow = -1;
  // One pass over the rows in their order now, until each value is found.
  for (int row = 0; row < rows; ++row) {
    if (selected.empty() && (focusedRow >= 0 || !place.focused) && (topRow >= 0 || !place.top)) break;
    const std::u16string_view value = counts.Row(static_cast<size_t>(row)).strValue;
    if (selected.erase(value)) SetState(hList, row, LVIS_SELECTED, LVIS_SELECTED);
    if (place.focused && focusedRow < 0 && value == *place.focused) focusedRow = row;
    if (place.top && topRow < 0 && value == *place.top) topRow = row;
  }
  if (focusedRow >= 0) {
    SetState(hList, focusedRow, LVIS_FOCUSED, LVIS_FOCUSED);
    ::SendMessageW(hList, LVM_SETSELECTIONMARK, 0, focusedRow);
  }
  if (topRow < 0 && place.top) topRow = std::min(place.nTopRow, rows - 1);
  if (topRow >= 0) ScrollToTop(hList, topRow);
  // A place without a top row is one value's, shown wherever it is now.
  if (!place.top && focusedRow >= 0) ::SendMessageW(hList, LVM_ENSUREVISIBLE, static_cast<WPARAM>(focusedRow), FALSE);
}

ListPlace PlaceOfValue(std::u16string value) {
  ListPlace place;
  place.selected.push_back(value);
  place.focused = std::move(value);
  return place;
}

}  // namespace tallix
