#include "tools/window/remembered_view.h"

#include <algorithm>

#include "stats/categories.h"

namespace tallix {

namespace {

// Narrower than this, a column is lost to sight; wider, it was not set by
// a person.
constexpr int32_t kNarrowestColumn = 8;
constexpr int32_t kWidestColumn = 4000;

// The rect moved inside `area`, cut where it is larger.
ScreenRect Inside(ScreenRect rect, const ScreenRect& area) noexcept {
  const int32_t cx = std::min(rect.Width(), area.Width());
  const int32_t cy = std::min(rect.Height(), area.Height());
  rect.left = std::clamp(rect.left, area.left, area.right - cx);
  rect.top = std::clamp(rect.top, area.top, area.bottom - cy);
  return {rect.left, rect.top, rect.left + cx, rect.top + cy};
}

}  // namespace

ViewChoice ChooseView(const StoredView& stored) noexcept {
  ViewChoice choice;
  if (stored.category && *stored.category < static_cast<uint32_t>(kCategoryCount)) {
    choice.nCategory = static_cast<int>(*stored.category);
  }
  if (stored.sortColumn && *stored.sortColumn <= static_cast<uint32_t>(SortColumn::kPlays)) {
    choice.sort.column = static_cast<SortColumn>(*stored.sortColumn);
    choice.sort.bReversed = choice.sort.column != SortColumn::kExportOrder && stored.sortReversed.value_or(0) != 0;
  }
  if (stored.columnWidths &&
      std::all_of(stored.columnWidths->begin(), stored.columnWidths->end(),
                  [](int32_t cx) { return cx >= kNarrowestColumn && cx <= kWidestColumn; })) {
    choice.columnWidths = stored.columnWidths;
  }
  return choice;
}

ScreenRect PlaceOnMonitor(const ScreenRect& remembered, const std::optional<ScreenRect>& workArea,
                          const ScreenRect& primaryWorkArea) noexcept {
  if (workArea) return Inside(remembered, *workArea);
  const ScreenRect& area = primaryWorkArea;
  const int32_t left = area.left + (area.Width() - remembered.Width()) / 2;
  const int32_t top = area.top + (area.Height() - remembered.Height()) / 2;
  return Inside({left, top, left + remembered.Width(), top + remembered.Height()}, area);
}

}  // namespace tallix
