// The Tallix window in this process, on files that plug-in objects of the
// real server code saved through the fake player, and against the block that
// a live plug-in object publishes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/atomic_file_writer.h"
#include "stats/database_file.h"
#include "stats/database_path.h"
#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/testing/child_process.h"
#include "tests/tools/testing/plugin_host.h"
#include "tests/tools/window/window_driver.h"
#include "text/wide_text.h"
#include "tools/formats/value_order.h"
#include "tools/window/display_text.h"
#include "tools/window/window_ids.h"

namespace tallix::test {
namespace {

const wchar_t* const kCategoryTitles[] = {L"Title", L"Album Title", L"Album Artist", L"Composer",
                                          L"Artist", L"Genre", L"Language"};

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
std::wstring Number(long long value) { return std::to_wstring(value); }

// What the window must show for a category of the file: the export's rows.
std::vector<ShownRow> ExpectedRows(const std::wstring& file, int category) {
  CPlayDatabase db;
  LoadDatabaseFile(db, FromWide(file.c_str()));
  std::vector<ShownRow> rows;
  for (const ValueRow& row : OrderedValues(db, category)) {
    rows.push_back({row.nRank ? Number(row.nRank) : L"", Wide(DisplayText(row.pValue->strValue.View())),
                    Number(row.pValue->nCount)});
  }
  return rows;
}

std::vector<std::wstring> ValuesOf(const std::vector<ShownRow>& rows) {
  std::vector<std::wstring> values;
  for (const ShownRow& row : rows) values.push_back(row.strValue);
  return values;
}

WindowOptions OptionsFor(const std::wstring& file) {
  WindowOptions options;
  options.strDatabasePath = FromWide(file.c_str());
  return options;
}

// A title that the plug-in saves cut to 256 units, the longest a record holds.
const std::wstring kLongTitle(300, L'x');

std::vector<CComPtr<CFakeMedia>> AwkwardPlays() {
  return {Song(L"Paper Lanterns", L"The Glass Orchard", {L"Indie Folk"}),
          Song(L"Paper Lanterns", L"The Glass Orchard", {L"Indie Folk"}),
          Song(L"Paper Lanterns", L"The Glass Orchard", {L"Indie Folk"}),
          Song(L"Commas, and more, commas", L"Ann", {L"Folk, Rock"}),
          Song(L"Commas, and more, commas", L"Ann"),
          Song(L"Say \"hello\"", L"Ben"),
          Song(L"Two\r\nLines", L"Ben"),
          Song(kLongTitle, L"Cat"),
          Song(L"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", L"\u05D3\u05E0\u05D4"),
          Song(L"Night Drive \U0001F3B5", L"Dee", {L"Synth \U0001F3B9"})};
}

class TallixWindowTest : public testing::Test {
 protected:
  TempFolder m_folder{L"tallix_window_test"};
};

TEST_F(TallixWindowTest, ShowsTheSevenCategoriesAsTabsAndEachOnesRowsInTheExportsOrder) {
  const std::wstring file = m_folder.Path(L"TallixDB.dat");
  ASSERT_TRUE(SaveThroughThePlugin(AwkwardPlays(), file));
  WindowUnderTest window(OptionsFor(file));
  ASSERT_NE(window.Window(), nullptr);

  EXPECT_EQ(window.TabTitles(), std::vector<std::wstring>(std::begin(kCategoryTitles), std::end(kCategoryTitles)));
  EXPECT_EQ(window.SelectedTab(), 0);
  for (int category = 0; category < 7; ++category) {
    window.SelectTab(category);
    const std::vector<ShownRow> expected = ExpectedRows(file, category);
    EXPECT_EQ(window.Rows(), expected) << "category " << category;
    const std::wstring count = Number(static_cast<long long>(expected.size()));
    EXPECT_EQ(window.Text(IDC_MATCHES), count + (expected.size() == 1 ? L" value" : L" values"));
  }
  // What the plug-in made of the awkward values, as the list shows them.
  window.SelectTab(0);
  const std::vector<std::wstring> titles = ValuesOf(window.Rows());
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(titles[0], L"Paper Lanterns (The Glass Orchard)");
  EXPECT_EQ(window.Rows()[0].strRank, L"1");
  EXPECT_EQ(window.Rows()[0].strPlays, L"3");
  for (const std::wstring& title :
       {std::wstring(L"Commas, and more, commas (Ann)"), std::wstring(L"Say \"hello\" (Ben)"),
        std::wstring(L"Two\u240D\u240ALines (Ben)"), kLongTitle.substr(0, 256),
        std::wstring(L"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD (\u05D3\u05E0\u05D4)"),
        std::wstring(L"Night Drive \U0001F3B5 (Dee)")}) {
    EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << "missing: " << title.size();
  }
  EXPECT_EQ(window.StatusPart(2), L"Complete");
  EXPECT_NE(window.StatusPart(0).find(L"tallix_window_test\\TallixDB.dat"), std::wstring::npos);
  EXPECT_EQ(window.StatusPart(1).rfind(L"Saved ", 0), 0u);
}

TEST_F(TallixWindowTest, FilterKeepsTheMatchingValuesAndCountsThem) {
  const std::wstring file = m_folder.Path(L"TallixDB.dat");
  ASSERT_TRUE(SaveThroughThePlugin(AwkwardPlays(), file));
  WindowUnderTest window(OptionsFor(file));
  ASSERT_NE(window.Window(), nullptr);
  const size_t all = ExpectedRows(file, 0).size();
  const std::wstring total = Number(static_cast<long long>(all));
  struct Case {
    std::wstring typed;
    std::vector<std::wstring> values;
  } const cases[] = {
      {L"paper", {L"Paper Lanterns (The Glass Orchard)"}},
      {L"PAPER LANTERNS", {L"Paper Lanterns (The Glass Orchard)"}},
      {L"(ben)", {L"Say \"hello\" (Ben)", L"Two\u240D\u240ALines (Ben)"}},
      {L"\U0001F3B5", {L"Night Drive \U0001F3B5 (Dee)"}},
      {L"no such value", {}},
  };
  for (const Case& c : cases) {
    window.ClearFilter();
    ASSERT_TRUE(window.Type(c.typed));
    EXPECT_EQ(ValuesOf(window.Rows()), c.values) << c.typed.size();
    EXPECT_EQ(window.Text(IDC_MATCHES), Number(static_cast<long long>(c.values.size())) + L" of " + total +
                                            L" values match");
  }
  window.ClearFilter();
  EXPECT_EQ(window.Rows().size(), all);
  EXPECT_EQ(window.Text(IDC_MATCHES), total + L" values");

  // The filter stays when the category changes.
  ASSERT_TRUE(window.Type(L"folk"));
  window.SelectTab(5);
  EXPECT_EQ(ValuesOf(window.Rows()), (std::vector<std::wstring>{L"Indie Folk", L"Folk, Rock"}));
}

TEST_F(TallixWindowTest, KeyboardReachesTheFilterAndRefresh) {
  const std::wstring file = m_folder.Path(L"TallixDB.dat");
  ASSERT_TRUE(SaveThroughThePlugin(AwkwardPlays(), file));
  WindowUnderTest window(OptionsFor(file));
  ASSERT_NE(window.Window(), nullptr);
  EXPECT_EQ(window.FocusedControl(), window.Control(IDC_VALUES));
  EXPECT_TRUE(window.PressKey('F', true, [&] { return window.FocusedControl() == window.Control(IDC_FILTER); }));
  ASSERT_TRUE(window.Type(L"paper"));
  EXPECT_EQ(window.Rows().size(), 1u);

  // Escape in the filter box clears it.
  EXPECT_TRUE(window.PressKey(VK_ESCAPE, false, [&] { return window.Text(IDC_FILTER).empty(); }));
  EXPECT_EQ(window.Rows().size(), ExpectedRows(file, 0).size());

  // Tab goes round the controls: the filter, the list, the live view, the tabs.
  const HWND order[] = {window.Control(IDC_VALUES), window.Control(IDC_LIVE), window.Control(IDC_TABS),
                        window.Control(IDC_FILTER)};
  for (size_t i = 0; i < std::size(order); ++i) {
    EXPECT_TRUE(window.PressKey(VK_TAB, false, [&] { return window.FocusedControl() == order[i]; })) << i;
  }
  // Ctrl+Tab: the next category.
  EXPECT_TRUE(window.PressKey(VK_TAB, true, [&] { return window.SelectedTab() == 1; }));
  EXPECT_EQ(window.Rows(), ExpectedRows(file, 1));
  // Ctrl+Shift+Tab goes back, and from the first category round to the
  // last, from the filter box as from the tabs.
  EXPECT_TRUE(window.PressKey(VK_TAB, {VK_CONTROL, VK_SHIFT}, [&] { return window.SelectedTab() == 0; }));
  EXPECT_TRUE(window.PressKey(VK_TAB, {VK_CONTROL, VK_SHIFT}, [&] { return window.SelectedTab() == 6; }));
  EXPECT_EQ(window.Rows(), ExpectedRows(file, 6));
  window.SelectTab(0);
  EXPECT_TRUE(window.PressKey(VK_TAB, {VK_SHIFT}, [&] { return window.FocusedControl() == window.Control(IDC_TABS); }));
  EXPECT_TRUE(window.PressKey(VK_TAB, {VK_CONTROL, VK_SHIFT}, [&] { return window.SelectedTab() == 6; }));
  EXPECT_EQ(window.FocusedControl(), window.Control(IDC_TABS));
  window.SelectTab(0);

  // F5 reads the file again: a file replaced meanwhile shows its counts.
  ASSERT_TRUE(SaveThroughThePlugin({Song(L"Fresh", L"Eve")}, file));
  window.ClearFilter();
  const std::vector<std::wstring> fresh = {L"Fresh (Eve)"};
  EXPECT_TRUE(window.PressKey(VK_F5, false, [&] { return ValuesOf(window.Rows()) == fresh; }));
}

TEST_F(TallixWindowTest, ADamagedAnEmptyAndAMissingFileEachSayTheirState) {
  const std::wstring complete = m_folder.Path(L"complete.dat");
  ASSERT_TRUE(SaveThroughThePlugin(AwkwardPlays(), complete));
  std::string bytes = *ReadBytes(complete);
  bytes.resize(bytes.size() - 5);
  const std::wstring damaged = m_folder.Path(L"damaged.dat");
  ASSERT_TRUE(WriteBytes(damaged, bytes));
  const std::wstring empty = m_folder.Path(L"empty.dat");
  ASSERT_TRUE(WriteBytes(empty, ""));
  const std::wstring missing = m_folder.Path(L"missing.dat");

  struct Case {
    std::wstring file;
    std::wstring state;
    std::wstring noticeStart;
  } const cases[] = {
      {damaged, L"Damaged",
       L"Warning: the file is damaged from byte "},
      {empty, L"Nothing counted yet", L"Nothing counted yet. Play music in the player"},
      {missing, L"Nothing counted yet", L"Nothing counted yet. Play music in the player"},
  };
  for (const Case& c : cases) {
    WindowUnderTest window(OptionsFor(c.file));
    ASSERT_NE(window.Window(), nullptr);
    EXPECT_EQ(window.StatusPart(2), c.state) << c.state;
    EXPECT_EQ(window.Text(IDC_NOTICE).rfind(c.noticeStart, 0), 0u) << window.Text(IDC_NOTICE).size();
    EXPECT_TRUE(::IsWindowVisible(window.Control(IDC_NOTICE)));
  }
  {
    // What a load of the damaged file keeps is what the list shows.
    WindowUnderTest window(OptionsFor(damaged));
    EXPECT_EQ(window.Rows(), ExpectedRows(damaged, 0));
    EXPECT_NE(window.Text(IDC_NOTICE).find(L"a load keeps the "), std::wstring::npos);
  }
  WindowUnderTest window(OptionsFor(missing));
  EXPECT_EQ(window.StatusPart(1), L"Not saved yet");
}

TEST_F(TallixWindowTest, ValuesThatLookLikeFormatsOrMarkupAreShownAsText) {
  const std::wstring file = m_folder.Path(L"TallixDB.dat");
  const std::wstring lone(1, static_cast<wchar_t>(0xD800));
  ASSERT_TRUE(SaveThroughThePlugin({Song(L"%s%n%x", L"%d"), Song(L"<b>bold</b>", L"<i>"),
                                    Song(L"bell\a tab\t", L"esc\x1B"), Song(L"half " + lone, L"x" + lone)},
                                   file));
  WindowUnderTest window(OptionsFor(file));
  ASSERT_NE(window.Window(), nullptr);
  std::vector<std::wstring> titles = ValuesOf(window.Rows());
  std::sort(titles.begin(), titles.end());
  std::vector<std::wstring> expected = {L"%s%n%x (%d)", L"<b>bold</b> (<i>)", L"bell\u2407 tab (esc\u241B)",
                                        L"half " + lone + L" (x" + lone + L")"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(titles, expected);
  for (int category = 0; category < 7; ++category) window.SelectTab(category);
  ::RedrawWindow(window.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_TRUE(window.Sync()) << "the window stopped answering";
}

}  // namespace
}  // namespace tallix::test
