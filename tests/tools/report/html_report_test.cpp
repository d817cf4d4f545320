#include "tools/report/html_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "tests/tools/testing/store_plays.h"
#include "tools/report/html_text.h"

namespace tallix {
namespace {

using test::Play;

size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST(HtmlText, EscapesEveryMarkupCharacterAndReplacesWhatHtmlCannotHold) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"<img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)&gt;"},
      {u"Tom & Jerry's \"Best\"", "Tom &amp; Jerry&#39;s &quot;Best&quot;"},
      {u"&amp; stays text", "&amp;amp; stays text"},
      {u"lone \xD800 and \xDC00", "lone \xEF\xBF\xBD and \xEF\xBF\xBD"},
      {u"bell\a tab\t line\n", "bell\xEF\xBF\xBD tab\t line\n"},
      {u"\u65E5\u672C \U0001F3B5", "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB5"},
  };
  for (const auto& [text, expected] : cases) {
    std::string out;
    AppendHtmlText(out, text);
    EXPECT_EQ(out, expected);
  }
}


ReportSource Source(bool bComplete = true) {
  ReportSource source;
  source.strPath = u"C:\\Users\\Me & You\\TallixDB.dat";
  source.nFileSize = 1234;
  source.bComplete = bComplete;
  if (!bComplete) source.strDamage = u"the file is damaged from byte 99 of 1234 on: a load keeps the 3 values before it.";
  source.made = {2026, 3, 7, 9, 5};
  return source;
}

TEST(HtmlReport, ChartsTheTopValuesAndTablesTheFirstFiveHundred) {
  CPlayDatabase db;
  // 600 genres of 12 units each, "Genre 000001" played 600 times and so on
  // down to "Genre 000600" played once.
  for (int i = 1; i <= 600; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Genre %06d", i);
    Play(db, 5, std::u16string(name, name + 12), 601 - i);
  }
  Play(db, 0, u"<script>alert(1)</script>", 2);
  const std::string page = HtmlReport(db, Source(), 3);

  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
  EXPECT_EQ(CountOf(page, "<script"), 0u);
  EXPECT_EQ(CountOf(page, "&lt;script&gt;alert(1)&lt;/script&gt;"), 2u);  // its bar and its row
  EXPECT_NE(page.find("<dd class=\"path\">C:\\Users\\Me &amp; You\\TallixDB.dat</dd>"), std::string::npos);
  EXPECT_NE(page.find("<dd class=\"size\">1234 bytes</dd>"), std::string::npos);
  EXPECT_NE(page.find("<time datetime=\"2026-03-07T09:05\">2026-03-07 09:05</time>"), std::string::npos);
  EXPECT_EQ(page.find("class=\"warning\""), std::string::npos);
  // Three bars in Title's chart (one value) and Genre's: four in all.
  EXPECT_EQ(CountOf(page, "<g class=\"bar\">"), 4u);
  const size_t genre = page.find("<h2>Genre</h2>");
  ASSERT_NE(genre, std::string::npos);
  const std::string section = page.substr(genre, page.find("</section>", genre) - genre);
  EXPECT_NE(section.find("<span class=\"values\">600</span> values counted, <span class=\"plays\">180300</span>"),
            std::string::npos);
  EXPECT_NE(section.find(">Genre 000001</text><rect x=\"0\" y=\"19\" width=\"80.0%\""), std::string::npos);
  EXPECT_NE(section.find(">Genre 000002</text><rect x=\"0\" y=\"53\" width=\"79.9%\""), std::string::npos);
  EXPECT_NE(section.find(">Genre 000003</text>"), std::string::npos);
  EXPECT_EQ(section.find(">Genre 000004</text>"), std::string::npos);
  // Row numbers under "#": "Rank" is the top-ten place, which the window and the CSV show.
  EXPECT_NE(section.find("<th class=\"row\">#</th><th>Value</th>"), std::string::npos);
  EXPECT_EQ(section.find("Rank"), std::string::npos);
  EXPECT_EQ(CountOf(section, "<tr><td class=\"row\">"), 500u);
  EXPECT_NE(section.find("<tr><td class=\"row\">500</td><td class=\"value\">Genre 000500</td><td class=\"plays\">101</td>"),
            std::string::npos);
  EXPECT_NE(section.find("<p class=\"more\">and 100 more values</p>"), std::string::npos);
  EXPECT_NE(page.find("<h2>Composer</h2>\n<p class=\"nothing\">Nothing counted yet.</p>"), std::string::npos);

  // Tenfold the values, the same page but for the numbers of the summary.
  for (int i = 601; i <= 6000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Genre %06d", i);
    Play(db, 5, std::u16string(name, name + 12));
  }
  const std::string larger = HtmlReport(db, Source(), 3);
  EXPECT_LE(larger.size(), page.size() + 8);
}

TEST(HtmlReport, WarnsOfADamagedFileAndSaysWhenNothingWasCounted) {
  const CPlayDatabase empty;
  const std::string page = HtmlReport(empty, Source(false), 25);
  EXPECT_NE(page.find("<dd class=\"state\">damaged</dd>"), std::string::npos);
  EXPECT_NE(page.find("<p class=\"warning\" role=\"alert\"><strong>Warning:</strong> the file is damaged from byte 99"),
            std::string::npos);
  EXPECT_NE(page.find("<p class=\"empty\">Nothing was counted yet.</p>"), std::string::npos);
  EXPECT_EQ(CountOf(page, "<p class=\"nothing\">Nothing counted yet.</p>"), 7u);
  EXPECT_EQ(CountOf(page, "<svg"), 0u);
}

TEST(HtmlReport, ChartsThePlaysPerMonthOfAHistoryAndSaysNothingOfNone) {
  CPlayDatabase db;
  Play(db, 0, u"Song", 5);
  const ReportHistory played{u"2025-11-20", {{2025, 11, 3}, {2025, 12, 0}, {2026, 1, 12}}};
  const ReportHistory idle{u"2026-03-01", {{2026, 3, 0}}};
  const struct {
    const char* pszName;
    std::optional<ReportHistory> history;
    std::u16string strError;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  } cases[] = {
      {"no history", std::nullopt, u"", {}, {"History since", "Plays per month", "id=\"history\"", "history"}},
      {"months of plays",
       played,
       u"",
       {"<a href=\"#history\">Plays per month</a>", "<p class=\"summary since\">History since 2025-11-20.</p>",
        "A bar counts the items played in the month: one for each play of a title.",
        "aria-label=\"Plays per month since 2025-11-20\"",
        ">November 2025</text><rect x=\"0\" y=\"19\" width=\"20.0%\"",
        ">December 2025</text><rect x=\"0\" y=\"53\" width=\"0.0%\"",
        ">January 2026</text><rect x=\"0\" y=\"87\" width=\"80.0%\"", "dx=\"6\" y=\"96\">12</text>"},
       {"class=\"warning\""}},
      {"nothing played yet",
       idle,
       u"",
       {"History since 2026-03-01.", "<p class=\"nothing\">Nothing was played since the history began.</p>"},
       {"A bar counts", ">March 2026<"}},
      {"a history that cannot be read",
       std::nullopt,
       u"file is not a database <b>",
       {"<p class=\"warning\" role=\"alert\"><strong>The history cannot be read:</strong> file is not a database "
        "&lt;b&gt; The page shows no plays per month.</p>"},
       {"History since", "<b>"}},
  };
  for (const auto& c : cases) {
    ReportSource source = Source();
    source.history = c.history;
    source.strHistoryError = c.strError;
    const std::string page = HtmlReport(db, source, 25);
    // The history comes first in the page, before the categories.
    const std::string part = page.substr(0, page.find("<section class=\"category\""));
    for (const std::string& text : c.shown) EXPECT_NE(part.find(text), std::string::npos) << c.pszName << ": " << text;
    for (const std::string& text : c.absent) EXPECT_EQ(part.find(text), std::string::npos) << c.pszName << ": " << text;
    EXPECT_EQ(CountOf(page, "<script"), 0u);
  }
}

TEST(HtmlYearReview, TheYearsTotalsMonthsAndTopTenAsEscapedText) {
  YearReview review;
  review.nYear = 2026;
  review.strSince = u"2026-02-14";
  review.nItems = 9;
  for (int m = 0; m < 12; ++m) review.months[static_cast<size_t>(m)] = {2026, m + 1, m == 2 ? 9 : 0};
  review.categories[0] = {{{u"<img src=x onerror=alert(1)>", 6}, {u"Quiet & \"Still\"", 3}}, 2, 9};
  for (int i = 0; i < 10; ++i) {
    review.categories[5].top.push_back({u"Genre " + std::u16string(1, static_cast<char16_t>(u'A' + i)), 20 - i});
  }
  review.categories[5].nValues = 31;
  review.categories[5].nPlays = 400;
  const struct {
    const char* pszName;
    bool bYearOver;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  } cases[] = {
      {"the year so far",
       false,
       {"<title>Tallix year in review 2026</title>", "<h1>Tallix year in review 2026</h1>",
        "<dt>History since</dt><dd class=\"since\">2026-02-14</dd>", "2026 is not over: this is the year so far.",
        "The history began on 2026-02-14: plays before it are in no year.",
        "<span class=\"items\">9</span> items played",
        "<tr><td>Title</td><td class=\"plays\">2</td><td class=\"plays\">9</td></tr>",
        "<tr><td>Genre</td><td class=\"plays\">31</td><td class=\"plays\">400</td></tr>",
        "aria-label=\"Plays per month of 2026\"", ">January</text>", ">March</text><rect x=\"0\" y=\"87\" width=\"80.0%\"",
        ">December</text>", "&lt;img src=x onerror=alert(1)&gt;", "Quiet &amp; &quot;Still&quot;",
        "aria-label=\"Genre: the 10 most-played values of 2026\"",
        "<span class=\"values\">31</span> values played, <span class=\"plays\">400</span> plays in all",
        "<h2>Composer</h2>\n<p class=\"nothing\">Nothing played in 2026.</p>"},
       {"<img", "<script", "March 2026"}},
      {"a past year", true, {"<h1>Tallix year in review 2026</h1>"}, {"is not over"}},
  };
  for (const auto& c : cases) {
    review.bYearOver = c.bYearOver;
    const std::string page = HtmlYearReview(review, Source());
    for (const std::string& text : c.shown) EXPECT_NE(page.find(text), std::string::npos) << c.pszName << ": " << text;
    for (const std::string& text : c.absent) EXPECT_EQ(page.find(text), std::string::npos) << c.pszName << ": " << text;
  }
  // 12 months, Title's 2 values and Genre's 10: the charts' bars.
  EXPECT_EQ(CountOf(HtmlYearReview(review, Source()), "<g class=\"bar\">"), 24u);
}

}  // namespace
}  // namespace tallix
