#include "tools/window/remembered_view.h"

#include <gtest/gtest.h>

namespace tallix {
namespace {

TEST(RememberedView, PutsBackWhatIsStillValid) {
  struct Case {
    const char* pszName;
    StoredView stored;
    ViewChoice expected;
  } const cases[] = {
      {"nothing remembered", {}, {}},
      {"all of it", {6, 2, 1, RememberedWidths{40, 300, 70}}, {6, {SortColumn::kValue, true}, RememberedWidths{40, 300, 70}}},
      {"a category that is not there", {7, 3, 0, std::nullopt}, {0, {SortColumn::kPlays, false}, std::nullopt}},
      {"a sort that is not there", {2, 4, 1, std::nullopt}, {2, {}, std::nullopt}},
      {"the export order, reversed", {2, 0, 1, std::nullopt}, {2, {}, std::nullopt}},
      {"a lost column", {0, 1, 0, RememberedWidths{0, 300, 70}}, {0, {SortColumn::kRank, false}, std::nullopt}},
      {"a column wider than any screen", {0, 1, 0, RememberedWidths{40, 90000, 70}}, {0, {SortColumn::kRank, false}, std::nullopt}},
  };
  for (const Case& c : cases) {
    const ViewChoice choice = ChooseView(c.stored);
    EXPECT_EQ(choice.nCategory, c.expected.nCategory) << c.pszName;
    EXPECT_EQ(choice.sort, c.expected.sort) << c.pszName;
    EXPECT_EQ(choice.columnWidths, c.expected.columnWidths) << c.pszName;
  }
}

TEST(RememberedView, PutsTheWindowBackOnAMonitorThatStillExists) {
  const ScreenRect primary{0, 0, 1280, 984};
  const ScreenRect right{1280, 0, 3200, 1040};
  struct Case {
    const char* pszName;
    ScreenRect remembered;
    std::optional<ScreenRect> monitor;  // the work area of the monitor that holds it
    ScreenRect expected;
  } const cases[] = {
      {"where it was", {100, 80, 900, 680}, primary, {100, 80, 900, 680}},
      {"on the monitor to the right", {1500, 100, 2300, 700}, right, {1500, 100, 2300, 700}},
      {"over the right edge of its monitor", {2800, 100, 3600, 700}, right, {2400, 100, 3200, 700}},
      {"larger than its monitor", {-50, -20, 1400, 1100}, primary, {0, 0, 1280, 984}},
      {"its monitor gone", {3300, 200, 4100, 800}, std::nullopt, {240, 192, 1040, 792}},
      {"its monitor gone, larger than the primary", {-3000, 0, -1000, 1200}, std::nullopt, {0, 0, 1280, 984}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceOnMonitor(c.remembered, c.monitor, primary), c.expected) << c.pszName;
  }
}

}  // namespace
}  // namespace tallix
