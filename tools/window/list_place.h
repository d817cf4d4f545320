// Where a person is in the list of values, by value rather than by row
// number: the selected values, the focused one and the one at the top. A
// new reading of the file, another sort or a return to a category puts the
// place back where its values are still there, so that nobody loses their
// place in a long list.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/window/counts_model.h"

namespace tallix {

struct ListPlace {
  std::vector<std::u16string> selected;
  bool bAllSelected = false;  // every row (Ctrl+A): all are selected again
  std::optional<std::u16string> focused;
  std::optional<std::u16string> top;
  int nTopRow = 0;  // the row at the top, for when its value is gone
};

// The place in `hList`, which shows `counts`' rows.
ListPlace TakeListPlace(HWND hList, CCountsModel& counts);
// Clears the list's selection and focus and puts `place` back on the rows
// as `counts` has them now.
void PutListPlace(HWND hList, CCountsModel& counts, const ListPlace& place);
// The place of one value, selected, focused and scrolled into view.
ListPlace PlaceOfValue(std::u16string value);

}  // namespace tallix
