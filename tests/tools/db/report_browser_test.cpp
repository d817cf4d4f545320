// The listening report as a real browser makes it. Run in two steps by
// report_in_browser.sh: ReportPages writes the pages of fixture files that
// the plug-in saved, chromium loads each page and dumps its DOM beside it,
// and RenderedReport checks the dumped DOM.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "stats/database_file.h"
#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/db/history_records.h"
#include "tests/tools/db/html_dom.h"
#include "tests/tools/testing/child_process.h"
#include "tests/tools/testing/plugin_host.h"
#include "text/wide_text.h"
#include "tools/history/history_store.h"

namespace tallix {
namespace {

using test::HtmlNode;
using test::ProcessResult;
using test::Quoted;
using test::ReadBytes;

const std::wstring kHostileTitle = L"<img src=x onerror=alert(1)>";
constexpr int kBars = 10;
constexpr int kGenres = 520;

// The folder the script names, as a Windows path.
std::wstring PageFolder() {
  const char* pszFolder = std::getenv("TALLIX_REPORT_DIR");
  return pszFolder ? test::BuildPath(pszFolder) : std::wstring();
}

std::wstring InFolder(const wchar_t* pszFile) { return PageFolder() + L"\\" + pszFile; }

ProcessResult Report(const wchar_t* pszPage, const wchar_t* pszDatabase) {
  return test::RunProcess(test::BuildPath(TALLIX_DB_EXE), L"report --top " + std::to_wstring(kBars) + L" --output " +
                                                             Quoted(InFolder(pszPage)) + L" " + Quoted(InFolder(pszDatabase)));
}

std::wstring Number(int n) { return (n < 10 ? L"0" : L"") + std::to_wstring(n); }

// The hostile title played 20 times, "Title 01" to "Title 15" 16 times down
// to 2, and one song with 520 genres played once, all by "Band".
std::vector<CComPtr<CFakeMedia>> FixturePlays() {
  std::vector<CComPtr<CFakeMedia>> plays;
  for (int i = 0; i < 20; ++i) plays.push_back(test::Song(kHostileTitle, L"Band"));
  for (int k = 1; k <= 15; ++k) {
    for (int i = 0; i < 17 - k; ++i) plays.push_back(test::Song(L"Title " + Number(k), L"Band"));
  }
  std::vector<std::wstring> genres;
  for (int g = 1; g <= kGenres; ++g) genres.push_back(L"Genre " + std::wstring(g < 100 ? L"0" : L"") + Number(g));
  plays.push_back(test::Song(L"Many genres", L"Band", genres));
  return plays;
}

TEST(ReportPages, WritesThePagesOfAFullADamagedAndAnEmptyDatabase) {
  ASSERT_FALSE(PageFolder().empty()) << "TALLIX_REPORT_DIR names the folder for the pages";
  test::DeleteDatabaseFile();
  ASSERT_TRUE(test::SaveThroughThePlugin(FixturePlays(), InFolder(L"fixture.dat")));
  const ProcessResult full = Report(L"report.html", L"fixture.dat");
  EXPECT_EQ(full.dwExitCode, 0u) << full.strErr;

  const std::string bytes = *ReadBytes(InFolder(L"fixture.dat"));
  ASSERT_TRUE(test::WriteBytes(InFolder(L"damaged.dat"), bytes.substr(0, bytes.size() / 2)));
  const ProcessResult damaged = Report(L"damaged.html", L"damaged.dat");
  EXPECT_EQ(damaged.dwExitCode, 1u) << damaged.strErr;

  CPlayDatabase empty;
  empty.m_bDirty = true;
  CAtomicFileWriter writer;
  ASSERT_TRUE(SaveDatabaseFile(empty, FromWide(InFolder(L"empty.dat").c_str()), writer));
  const ProcessResult nothing = Report(L"empty.html", L"empty.dat");
  EXPECT_EQ(nothing.dwExitCode, 0u) << nothing.strErr;
}

// The items played in each month of a history that begins on 2025-11-10:
// November 2025 to December 2026.
constexpr int kMonthItems[14] = {12, 30, 18, 0, 45, 60, 22, 35, 50, 8, 40, 27, 64, 16};

// A history beside a copy of the fixture file, one record in each month, its
// titles' plays the month's items; the hostile title is the most played of 2026.
void WriteHistory(const std::wstring& countsPath) {
  using test::NoonOf;
  ASSERT_TRUE(::CopyFileW(InFolder(L"fixture.dat").c_str(), countsPath.c_str(), FALSE));
  const std::wstring history = countsPath.substr(0, countsPath.find_last_of(L'\\') + 1) + L"History.db";
  CHistoryStore store(std::u16string(AsView(history.c_str())), true);
  HistoryTicks from = NoonOf(2025, 11, 10);
  store.SetStart({from, from, ""});
  for (int i = 0; i < 14; ++i) {
    const WORD year = static_cast<WORD>(i < 2 ? 2025 : 2026);
    const WORD month = static_cast<WORD>(i < 2 ? 11 + i : i - 1);
    const HistoryTicks to = NoonOf(year, month, 15);
    const int64_t items = kMonthItems[i];
    const int64_t hostile = year == 2026 ? items / 2 : 0;
    std::vector<test::Gained> gained = {{0, std::u16string(AsView(kHostileTitle.c_str())) + u" (Band)", hostile},
                                        {0, u"Title " + std::u16string(1, static_cast<char16_t>(u'A' + i)), items - hostile},
                                        {4, u"Band", items},
                                        {5, i % 2 ? u"Rock" : u"Jazz", items}};
    std::erase_if(gained, [](const test::Gained& g) { return g.nPlays == 0; });
    store.AddRecord(from, to, test::RecordOf(gained));
    from = to;
  }
}

TEST(ReportPages, WritesThePagesOfAHistoryAndItsYearInReview) {
  ASSERT_FALSE(PageFolder().empty()) << "TALLIX_REPORT_DIR names the folder for the pages";
  ASSERT_TRUE(::CreateDirectoryW(InFolder(L"with-history").c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
  const std::wstring counts = InFolder(L"with-history\\TallixDB.dat");
  WriteHistory(counts);
  const ProcessResult report = Report(L"history.html", L"with-history\\TallixDB.dat");
  EXPECT_EQ(report.dwExitCode, 0u) << report.strErr;
  const ProcessResult review = test::RunProcess(
      test::BuildPath(TALLIX_DB_EXE), L"report --year 2026 --output " + Quoted(InFolder(L"review.html")) + L" " + Quoted(counts));
  EXPECT_EQ(review.dwExitCode, 0u) << review.strErr;
}

class RenderedReport : public testing::Test {
 protected:
  static HtmlNode Dom(const wchar_t* pszDump) {
    const std::optional<std::string> dump = ReadBytes(InFolder(pszDump));
    EXPECT_TRUE(dump) << "no DOM dump; run through report_in_browser.sh";
    std::optional<HtmlNode> dom = test::ParseSerializedHtml(dump.value_or(""));
    EXPECT_TRUE(dom) << "the dump does not parse";
    return dom.value_or(HtmlNode());
  }

  static std::string Utf8(const std::wstring& text) {
    std::string out;
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    out.resize(static_cast<size_t>(n));
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
  }

  static const HtmlNode* Section(const HtmlNode& dom, int category) {
    std::string id = "category-";
    id += std::to_string(category);
    for (const HtmlNode* pSection : dom.FindAll("section", "category")) {
      if (pSection->attributes.at("id") == id) return pSection;
    }
    ADD_FAILURE() << "no section of category " << category;
    static const HtmlNode none;
    return &none;
  }

  using Entries = std::vector<std::pair<std::string, std::string>>;

  static Entries Bars(const HtmlNode& section) {
    Entries bars;
    for (const HtmlNode* pBar : section.FindAll("g", "bar")) {
      const auto values = pBar->FindAll("text", "value");
      const auto counts = pBar->FindAll("text", "count");
      EXPECT_EQ(values.size(), 1u);
      EXPECT_EQ(counts.size(), 1u);
      EXPECT_EQ(pBar->FindAll("rect").size(), 1u);
      if (values.size() == 1 && counts.size() == 1) bars.emplace_back(values[0]->TextContent(), counts[0]->TextContent());
    }
    return bars;
  }

  static Entries Rows(const HtmlNode& section) {
    Entries rows;
    int rank = 0;
    for (const HtmlNode* pRow : section.FindAll("tr")) {
      const auto cells = pRow->FindAll("td");
      if (cells.empty()) continue;  // the heading
      EXPECT_EQ(cells.size(), 3u);
      EXPECT_EQ(cells[0]->TextContent(), std::to_string(++rank));
      if (cells.size() == 3) rows.emplace_back(cells[1]->TextContent(), cells[2]->TextContent());
    }
    return rows;
  }

  static std::string TextOf(const HtmlNode& node, std::string_view name, std::string_view className) {
    const auto found = node.FindAll(name, className);
    if (found.size() == 1) return found[0]->TextContent();
    std::string count = std::to_string(found.size());
    count += " found";
    return count;
  }
};

TEST_F(RenderedReport, ShowsEveryCategoryWithItsBarsTableAndSummary) {
  const HtmlNode dom = Dom(L"report.dom");
  std::vector<std::string> headings;
  for (const HtmlNode* pHeading : dom.FindAll("h2")) headings.push_back(pHeading->TextContent());
  EXPECT_EQ(headings, (std::vector<std::string>{"Title", "Album Title", "Album Artist", "Composer", "Artist", "Genre",
                                                "Language"}));

  Entries titles = {{Utf8(kHostileTitle) + " (Band)", "20"}};
  for (int k = 1; k <= 15; ++k) titles.emplace_back(Utf8(L"Title " + Number(k) + L" (Band)"), std::to_string(17 - k));
  titles.emplace_back("Many genres (Band)", "1");
  const HtmlNode& title = *Section(dom, 0);
  EXPECT_EQ(Bars(title), Entries(titles.begin(), titles.begin() + kBars));
  EXPECT_EQ(Rows(title), titles);
  EXPECT_EQ(TextOf(title, "p", "summary"), "17 values counted, 156 plays in all");
  EXPECT_TRUE(title.FindAll("p", "more").empty());

  // All genres played once: the ranked ten in the order they came, then the
  // rest by name; the table stops at 500.
  const HtmlNode& genre = *Section(dom, 5);
  const Entries rows = Rows(genre);
  ASSERT_EQ(rows.size(), 500u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i], std::make_pair(Utf8(L"Genre " + std::wstring(i + 1 < 100 ? L"0" : L"") + Number(static_cast<int>(i + 1))), std::string("1")));
  }
  EXPECT_EQ(Bars(genre).size(), static_cast<size_t>(kBars));
  EXPECT_EQ(TextOf(genre, "p", "more"), "and 20 more values");

  EXPECT_EQ(Bars(*Section(dom, 2)), (Entries{{"Band", "156"}}));
  EXPECT_EQ(TextOf(*Section(dom, 3), "p", "nothing"), "Nothing counted yet.");
  EXPECT_EQ(TextOf(dom, "dd", "state"), "complete");
  EXPECT_TRUE(dom.FindAll("p", "warning").empty());
}

TEST_F(RenderedReport, TheHostileTitleIsTextAndNothingRunsOrLoads) {
  const HtmlNode dom = Dom(L"report.dom");
  const std::string hostile = Utf8(kHostileTitle) + " (Band)";
  EXPECT_EQ(Section(dom, 0)->FindAll("td", "value")[0]->TextContent(), hostile);
  EXPECT_EQ(Section(dom, 0)->FindAll("text", "value")[0]->TextContent(), hostile);
  for (const char* name : {"img", "script", "iframe", "object", "embed", "link", "image", "foreignobject"}) {
    EXPECT_TRUE(dom.FindAll(name).empty()) << name;
  }
  for (const HtmlNode* pElement : dom.FindAll("*")) {
    for (const auto& [name, value] : pElement->attributes) {
      EXPECT_NE(name.rfind("on", 0), 0u) << pElement->strName << " " << name;
      EXPECT_EQ(value.find("javascript:"), std::string::npos);
      if (name == "src" || (name == "href" && pElement->strName != "a")) ADD_FAILURE() << "loads " << value;
    }
  }
}

TEST_F(RenderedReport, ADamagedFileCarriesTheWarningAndAnEmptyOneSaysNothingWasCounted) {
  const HtmlNode damaged = Dom(L"damaged.dom");
  EXPECT_EQ(TextOf(damaged, "dd", "state"), "damaged");
  const std::string warning = TextOf(damaged, "p", "warning");
  EXPECT_EQ(warning.rfind("Warning: the file is damaged from byte ", 0), 0u) << warning;
  EXPECT_NE(warning.find("This report shows what a load keeps."), std::string::npos) << warning;

  const HtmlNode empty = Dom(L"empty.dom");
  EXPECT_EQ(TextOf(empty, "p", "empty"), "Nothing was counted yet.");
  EXPECT_EQ(empty.FindAll("p", "nothing").size(), 7u);
  EXPECT_TRUE(empty.FindAll("svg").empty());
}

std::string MonthText(int i, bool bWithYear) {
  static const char* const kNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
  const int month = i < 2 ? 10 + i : i - 2;
  const std::string year = i < 2 ? " 2025" : " 2026";
  return kNames[month] + (bWithYear ? year : std::string());
}

TEST_F(RenderedReport, TheHistoryChartsEveryMonthFromItsStartBeforeTheCategories) {
  const HtmlNode dom = Dom(L"history.dom");
  std::vector<std::string> headings;
  for (const HtmlNode* pHeading : dom.FindAll("h2")) headings.push_back(pHeading->TextContent());
  ASSERT_FALSE(headings.empty());
  EXPECT_EQ(headings.front(), "Plays per month");
  const auto sections = dom.FindAll("section", "history");
  ASSERT_EQ(sections.size(), 1u);
  const Entries bars = Bars(*sections[0]);
  // From November 2025 to the month the page was made in, each month once.
  ASSERT_GE(bars.size(), 14u);
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(bars[static_cast<size_t>(i)], std::make_pair(MonthText(i, true), std::to_string(kMonthItems[i])));
  }
  const std::string since = sections[0]->FindAll("p", "since").empty() ? "" : sections[0]->FindAll("p", "since")[0]->TextContent();
  EXPECT_EQ(since, "History since 2025-11-10.");
}

TEST_F(RenderedReport, TheYearInReviewShowsTheYearsMonthsTotalsAndTopTen) {
  const HtmlNode dom = Dom(L"review.dom");
  EXPECT_EQ(TextOf(dom, "h1", ""), "Tallix year in review 2026");
  const auto months = dom.FindAll("section", "history");
  ASSERT_EQ(months.size(), 1u);
  Entries expected;
  for (int i = 2; i < 14; ++i) expected.emplace_back(MonthText(i, false), std::to_string(kMonthItems[i]));
  EXPECT_EQ(Bars(*months[0]), expected);
  int items = 0;
  for (int i = 2; i < 14; ++i) items += kMonthItems[i];
  EXPECT_EQ(TextOf(dom, "span", "items"), std::to_string(items));
  const Entries titles = Bars(*Section(dom, 0));
  ASSERT_EQ(titles.size(), 10u);
  int hostile = 0;
  for (int i = 2; i < 14; ++i) hostile += kMonthItems[i] / 2;
  EXPECT_EQ(titles[0], std::make_pair(Utf8(kHostileTitle) + " (Band)", std::to_string(hostile)));
  EXPECT_EQ(Bars(*Section(dom, 4)), (Entries{{"Band", std::to_string(items)}}));
  EXPECT_TRUE(dom.FindAll("img").empty());
  EXPECT_TRUE(dom.FindAll("script").empty());
}

}  // namespace
}  // namespace tallix
