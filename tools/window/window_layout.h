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
  int nLabelWidth = 40;  // the filter label's text
};

struct WindowLayout {
  LayoutRect tabs;
  LayoutRect notice;  // empty when there is no notice
  LayoutRect filterLabel;
  LayoutRect filter;
  LayoutRect matches;
  LayoutRect list;
  LayoutRect liveHeading;
  LayoutRect live;
};

// `value` pixels at 96 DPI, at `dpi`.
int ScaleForDpi(int value, int dpi) noexcept;

WindowLayout ComputeLayout(int clientWidth, int clientHeight, const LayoutMetrics& metrics, int noticeLines) noexcept;

// The window's first size, in pixels at `dpi`.
void DefaultWindowSize(int dpi, int& cx, int& cy) noexcept;

}  // namespace tallix
