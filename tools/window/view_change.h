// What changed since the window last showed its models, for
// CMainWindow::UpdateView: each control is brought up to date only for the
// changes that touch it, in one place and one order.
#pragma once

namespace tallix {

enum ViewChange : unsigned {
  kNoViewChange = 0,
  kFileChanged = 1u << 0,       // the counts model holds a new reading of the file
  kCategoryChanged = 1u << 1,   // another tab
  kFilterChanged = 1u << 2,     // the filter box's text
  kLiveChanged = 1u << 3,       // the live model has a new block
  kPresenceChanged = 1u << 4,   // a plug-in object came or went
  kSizeChanged = 1u << 5,       // the client area
  kMetricsChanged = 1u << 6,    // fonts or DPI
  kRowOrderChanged = 1u << 7,   // the same rows in another order
  kEverything = 0xFFu,
};

inline constexpr ViewChange operator|(ViewChange a, ViewChange b) noexcept {
  return static_cast<ViewChange>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
inline constexpr ViewChange& operator|=(ViewChange& a, ViewChange b) noexcept { return a = a | b; }
inline constexpr bool Touches(ViewChange changes, ViewChange any) noexcept {
  return (static_cast<unsigned>(changes) & static_cast<unsigned>(any)) != 0;
}

}  // namespace tallix
