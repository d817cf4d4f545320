#include "tools/report/html_report.h"

#include <gtest/gtest.h>

#include <cstdio>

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

}  // namespace
}  // namespace tallix
