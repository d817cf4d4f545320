// What the Tallix window remembers of itself from one start to the next, per
// user (under HKCU\Software\Tallix\Window; nothing else reads that key): its
// place and size, the category, the sort and the column widths. Here is what
// it makes of the remembered numbers, knowing no registry: only what is
// still valid is put back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "tools/window/value_sort.h"

namespace tallix {

struct ScreenRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const noexcept { return right - left; }
  int32_t Height() const noexcept { return bottom - top; }
  bool operator==(const ScreenRect&) const = default;
};

// The widths of the Rank, Value and Plays columns, at 96 DPI.
using RememberedWidths = std::array<int32_t, 3>;

// The remembered values as read: each missing one is empty.
struct StoredView {
  std::optional<uint32_t> category;
  std::optional<uint32_t> sortColumn;  // SortColumn as a number
  std::optional<uint32_t> sortReversed;
  std::optional<RememberedWidths> columnWidths;
};

// The remembered category, sort and widths that can be shown; the rest as
// a first start has them.
struct ViewChoice {
  int nCategory = 0;
  SortOrder sort;
  std::optional<RememberedWidths> columnWidths;
};
ViewChoice ChooseView(const StoredView& stored) noexcept;

// Where the window goes back to: its remembered rect, moved and cut to fit
// inside `workArea`, the work area of the monitor that holds it; when no
// monitor holds it any more (it was unplugged), the same size in the middle
// of the primary monitor's work area, cut to fit.
ScreenRect PlaceOnMonitor(const ScreenRect& remembered, const std::optional<ScreenRect>& workArea,
                          const ScreenRect& primaryWorkArea) noexcept;

}  // namespace tallix
