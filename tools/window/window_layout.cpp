#include "tools/window/window_layout.h"

#include <algorithm>

namespace tallix {

int ScaleForDpi(int value, int dpi) noexcept { return (value * dpi + 48) / 96; }

namespace {

constexpr int kMargin = 8;

}  // namespace

int MarginForDpi(int dpi) noexcept { return ScaleForDpi(kMargin, dpi); }

WindowLayout ComputeLayout(int clientWidth, int clientHeight, const LayoutMetrics& m, int noticeLines) noexcept {
  auto s = [&](int value) { return ScaleForDpi(value, m.nDpi); };
  const int margin = MarginForDpi(m.nDpi);
  const int gap = s(6);
  const int width = std::max(clientWidth - 2 * margin, 0);
  const int bottom = std::max(clientHeight - m.nStatusHeight - margin, 0);
  WindowLayout layout;
  int y = margin;

  layout.tabs = {margin, y, width, m.nLineHeight + s(10)};
  y += layout.tabs.cy + gap;
  if (noticeLines > 0) {
    // A margin under it, as around the window: the notice stands apart from
    // the filter row that it pushed down.
    layout.notice = {margin, y, width, noticeLines * m.nLineHeight + s(4)};
    y += layout.notice.cy + margin;
  }

  // The live view takes a third of the width, never less than it needs for
  // a short title and its count.
  const int liveWidth = std::min(width / 2, std::max(s(260), width / 3));
  const int listWidth = std::max(width - liveWidth - gap, 0);
  const int liveX = margin + listWidth + gap;

  const int editHeight = m.nLineHeight + s(8);
  // The period above the filter, its box as wide as its longest text needs.
  layout.periodLabel = {margin, y + (editHeight - m.nLineHeight) / 2, m.nLabelWidth, m.nLineHeight};
  const int periodX = margin + m.nLabelWidth + gap;
  layout.period = {periodX, y, std::max(std::min(s(380), listWidth - m.nLabelWidth - gap), 0), editHeight};
  y += editHeight + gap;

  const int labelY = y + (editHeight - m.nLineHeight) / 2;
  layout.filterLabel = {margin, labelY, m.nLabelWidth, m.nLineHeight};
  const int editX = margin + m.nLabelWidth + gap;
  const int editWidth = std::max(std::min(s(240), listWidth - m.nLabelWidth - gap), 0);
  layout.filter = {editX, y, editWidth, editHeight};
  const int matchesX = editX + editWidth + gap;
  layout.matches = {matchesX, labelY, std::max(margin + listWidth - matchesX, 0), m.nLineHeight};
  layout.liveHeading = {liveX, labelY, liveWidth, m.nLineHeight};
  y += editHeight + gap;

  const int listHeight = std::max(bottom - y, 0);
  layout.list = {margin, y, listWidth, listHeight};
  layout.live = {liveX, y, liveWidth, listHeight};
  return layout;
}

void DefaultWindowSize(int dpi, int& cx, int& cy) noexcept {
  cx = ScaleForDpi(900, dpi);
  cy = ScaleForDpi(600, dpi);
}

void MinimumWindowSize(int dpi, int& cx, int& cy) noexcept {
  cx = ScaleForDpi(480, dpi);
  cy = ScaleForDpi(320, dpi);
}

int NoticeTextWidth(int clientWidth, int dpi) noexcept {
  return std::max(clientWidth - 2 * MarginForDpi(dpi), 1);
}

StatusParts ComputeStatusParts(int clientWidth, int dpi, bool bWithHistory) noexcept {
  const int stateWidth = ScaleForDpi(170, dpi);
  const int savedWidth = ScaleForDpi(170, dpi);
  const int historyWidth = bWithHistory ? ScaleForDpi(190, dpi) : 0;
  StatusParts parts;
  parts.edges[0] = std::max(clientWidth - stateWidth - savedWidth - historyWidth, ScaleForDpi(100, dpi));
  parts.edges[1] = parts.edges[0] + savedWidth;
  if (bWithHistory) {
    parts.edges[2] = parts.edges[1] + stateWidth;
    parts.count = 4;
  }
  return parts;
}

ColumnWidths ComputeColumnWidths(int listClientWidth, int scrollbarWidth, int dpi, bool bWithBar,
                                 int rankTitleWidth) noexcept {
  ColumnWidths widths;
  // The header's margins on both sides of the title and the arrow's room.
  widths.nRank = std::max(ScaleForDpi(48, dpi), rankTitleWidth + ScaleForDpi(bWithBar ? 36 : 16, dpi));
  widths.nPlays = ScaleForDpi(64, dpi);
  widths.nBar = bWithBar ? ScaleForDpi(140, dpi) : 0;
  widths.nValue = std::max(listClientWidth - widths.nRank - widths.nPlays - widths.nBar - scrollbarWidth,
                           ScaleForDpi(120, dpi));
  return widths;
}

void TabPadding(int dpi, int& cx, int& cy) noexcept {
  cx = ScaleForDpi(9, dpi);
  cy = ScaleForDpi(3, dpi);
}

int LabelWidth(int textWidth, int dpi) noexcept { return textWidth + ScaleForDpi(2, dpi); }

int BarInset(int dpi) noexcept { return ScaleForDpi(3, dpi); }

int IconSize(int dpi, bool bBig) noexcept { return ScaleForDpi(bBig ? 32 : 16, dpi); }

}  // namespace tallix
