// Where the main window's controls go, from the client area, the window's
// DPI and the height of the message font: no fixed pixel numbers, so the
// window looks the same at 96 and at 144 DPI and with a larger font.
#pragma once

namespace tallix {

struct LayoutRect {
  int x = 0, y = 0, cx = 0, cy = 0;
};

struct LayoutMetrics {
  int nDpi = 96;
  int nLineHeight = 16;  // one line of the message font, in pixels
  int nStatusHeight = 22;  // the status bar's own height
  int nLabelWidth = 40;  // the wider of the period's and the filter's labels
};

struct WindowLayout {
  LayoutRect tabs;
  LayoutRect notice;  // empty when there is no notice
  LayoutRect periodLabel;
  LayoutRect period;  // the closed box; its list drops below
  LayoutRect filterLabel;
  LayoutRect filter;
  LayoutRect matches;
  LayoutRect list;
  LayoutRect liveHeading;
  LayoutRect live;
};

// `value` pixels at 96 DPI, at `dpi`.
int ScaleForDpi(int value, int dpi) noexcept;

// The room around the window's controls, and under the notice.
int MarginForDpi(int dpi) noexcept;

WindowLayout ComputeLayout(int clientWidth, int clientHeight, const LayoutMetrics& metrics, int noticeLines) noexcept;

// The window's first size, and the smallest it can be made, in pixels at `dpi`.
void DefaultWindowSize(int dpi, int& cx, int& cy) noexcept;
void MinimumWindowSize(int dpi, int& cx, int& cy) noexcept;

// The width the notice's text wraps at.
int NoticeTextWidth(int clientWidth, int dpi) noexcept;

// The status line's parts: the path takes what the saved time, the file's
// state and (with a history) since when the history runs leave. Right
// edges, the last one -1 (to the end); `count` of them.
struct StatusParts {
  int edges[4] = {0, 0, -1, -1};
  int count = 3;
};
StatusParts ComputeStatusParts(int clientWidth, int dpi, bool bWithHistory = false) noexcept;

// A list's columns: the value takes what the rank, the plays and the bar
// (0 for a list without one) leave of the list's client width. The rank's
// header holds its title (`rankTitleWidth` pixels in the list's font) and,
// in a list that sorts, the sort arrow beside it.
struct ColumnWidths {
  int nRank = 0, nValue = 0, nPlays = 0, nBar = 0;
};
ColumnWidths ComputeColumnWidths(int listClientWidth, int scrollbarWidth, int dpi, bool bWithBar,
                                 int rankTitleWidth = 0) noexcept;
// The padding of a tab's label, each side and above and below.
void TabPadding(int dpi, int& cx, int& cy) noexcept;
// The filter label's width for its text's: a little room after it.
int LabelWidth(int textWidth, int dpi) noexcept;
// The room between a row's bar and its cell's edges.
int BarInset(int dpi) noexcept;
// The window's icons: the big one and the small one.
int IconSize(int dpi, bool bBig) noexcept;

}  // namespace tallix
