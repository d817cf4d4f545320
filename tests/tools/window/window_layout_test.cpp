#include "tools/window/window_layout.h"

#include <gtest/gtest.h>

namespace tallix {
namespace {

bool Inside(const LayoutRect& r, int width, int height) {
  return r.x >= 0 && r.y >= 0 && r.cx >= 0 && r.cy >= 0 && r.x + r.cx <= width && r.y + r.cy <= height;
}

bool Apart(const LayoutRect& a, const LayoutRect& b) {
  return a.x + a.cx <= b.x || b.x + b.cx <= a.x || a.y + a.cy <= b.y || b.y + b.cy <= a.y;
}

TEST(WindowLayout, ScalesWithTheDpiAndKeepsEveryControlApartAndInside) {
  struct Case {
    int dpi, lineHeight, statusHeight, notice;
  } const cases[] = {{96, 16, 22, 0}, {96, 16, 22, 2}, {144, 24, 33, 0}, {144, 24, 33, 3}, {192, 32, 44, 1}};
  for (const Case& c : cases) {
    int width = 0, height = 0;
    DefaultWindowSize(c.dpi, width, height);
    const LayoutMetrics metrics{c.dpi, c.lineHeight, c.statusHeight, c.lineHeight * 3};
    const WindowLayout layout = ComputeLayout(width, height, metrics, c.notice);
    const LayoutRect all[] = {layout.tabs,    layout.periodLabel, layout.period,      layout.filterLabel, layout.filter,
                              layout.matches, layout.list,        layout.liveHeading, layout.live};
    for (const LayoutRect& r : all) EXPECT_TRUE(Inside(r, width, height - c.statusHeight)) << c.dpi;
    for (size_t i = 0; i < std::size(all); ++i) {
      for (size_t j = i + 1; j < std::size(all); ++j) EXPECT_TRUE(Apart(all[i], all[j])) << c.dpi << " " << i << " " << j;
    }
    EXPECT_EQ(layout.notice.cy > 0, c.notice > 0);
    if (c.notice > 0) {
      EXPECT_TRUE(Apart(layout.notice, layout.list));
      // Under the notice, at least the margin before the row it pushed down.
      for (const LayoutRect& below : {layout.periodLabel, layout.period, layout.filterLabel, layout.filter, layout.matches, layout.liveHeading}) {
        EXPECT_GE(below.y - (layout.notice.y + layout.notice.cy), MarginForDpi(c.dpi)) << c.dpi;
      }
    }
    EXPECT_GE(layout.filter.cy, c.lineHeight);
    EXPECT_EQ(layout.period.x, layout.filter.x) << c.dpi;
    EXPECT_GE(layout.live.cx, ScaleForDpi(260, c.dpi));
  }
  EXPECT_EQ(ScaleForDpi(8, 96), 8);
  EXPECT_EQ(ScaleForDpi(8, 144), 12);
  EXPECT_EQ(MarginForDpi(144), ScaleForDpi(8, 144));
  EXPECT_EQ(ScaleForDpi(900, 192), 1800);
}

TEST(WindowLayout, ATinyWindowGivesNoNegativeSizes) {
  const WindowLayout layout = ComputeLayout(10, 10, LayoutMetrics{}, 2);
  for (const LayoutRect& r : {layout.tabs, layout.notice, layout.period, layout.filter, layout.matches, layout.list, layout.live}) {
    EXPECT_GE(r.cx, 0);
    EXPECT_GE(r.cy, 0);
  }
}

}  // namespace
}  // namespace tallix
