#include "tools/report/html_report.h"

#include <algorithm>
#include <cstdio>

#include "stats/categories.h"
#include "tools/formats/value_order.h"
#include "tools/report/html_text.h"

namespace tallix {

namespace {

// Light and dark, narrow screens and paper; no fonts or images from anywhere.
const char kStyle[] = R"(:root{color-scheme:light dark;--bg:#fff;--fg:#1b1b1f;--muted:#5d5d66;--bar:#3b6fd8;--rule:#d8d8de;--warn-bg:#fff3cd;--warn-fg:#5c4400}
@media (prefers-color-scheme:dark){:root{--bg:#15161a;--fg:#e8e8ee;--muted:#a6a6b0;--bar:#7aa2ff;--rule:#34353d;--warn-bg:#4a3b00;--warn-fg:#ffe08a}}
*{box-sizing:border-box}
body{margin:0 auto;max-width:60rem;padding:1rem;font:16px/1.45 system-ui,-apple-system,"Segoe UI",sans-serif;background:var(--bg);color:var(--fg)}
h1{font-size:1.6rem;margin:.2rem 0 .6rem}
h2{font-size:1.3rem;margin:2rem 0 .4rem;padding-bottom:.2rem;border-bottom:1px solid var(--rule)}
dl{display:grid;grid-template-columns:max-content 1fr;gap:.1rem 1rem;margin:0 0 1rem}
dt{color:var(--muted)}dd{margin:0;overflow-wrap:anywhere}
nav{display:flex;flex-wrap:wrap;gap:.2rem .9rem}nav a{color:inherit}
.warning{background:var(--warn-bg);color:var(--warn-fg);border-left:4px solid currentColor;padding:.6rem .8rem}
.summary,.more,.nothing{color:var(--muted)}
figure{margin:.5rem 0 1rem}
.chart{display:block;width:100%}
.chart text{fill:currentColor;font-size:13px}
.chart text.count{fill:var(--muted);font-size:12px}
.chart rect{fill:var(--bar)}
table{border-collapse:collapse;width:100%}
th,td{padding:.2rem .5rem;border-bottom:1px solid var(--rule);text-align:left;vertical-align:top}
.row,.plays{text-align:right;white-space:nowrap;font-variant-numeric:tabular-nums}
td.value{overflow-wrap:anywhere}
@media (max-width:480px){body{padding:.5rem;font-size:15px}th,td{padding:.15rem .3rem}}
@media print{:root{--bg:#fff;--fg:#000;--muted:#333;--bar:#666;--rule:#999;--warn-bg:#fff;--warn-fg:#000}body{max-width:none}nav{display:none}h2{break-after:avoid}figure{break-inside:avoid}}
)";

// A bar's row in the chart: the value's text, below it the bar, the count
// after the bar's end. The longest bar takes 80 % of the width, so that the
// count fits beside it.
constexpr int kBarRowHeight = 34;
constexpr double kLongestBar = 80.0;

void Append(std::string& out, long long number) { out += std::to_string(number); }

std::string Percent(double value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", value);
  return text;
}

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

void AppendHeader(std::string& out, const CPlayDatabase& db, const ReportSource& source) {
  const ReportTime& t = source.made;
  const std::string date = std::to_string(t.nYear) + "-" + TwoDigits(t.nMonth) + "-" + TwoDigits(t.nDay);
  const std::string time = TwoDigits(t.nHour) + ":" + TwoDigits(t.nMinute);
  out += "<header>\n<h1>Tallix listening report</h1>\n<dl>\n<dt>Database file</dt><dd class=\"path\">";
  AppendHtmlText(out, source.strPath);
  out += "</dd>\n<dt>Size</dt><dd class=\"size\">";
  Append(out, static_cast<long long>(source.nFileSize));
  out += " bytes</dd>\n<dt>State</dt><dd class=\"state\">";
  out += source.bComplete ? "complete" : "damaged";
  out += "</dd>\n<dt>Made</dt><dd><time datetime=\"" + date + "T" + time + "\">" + date + " " + time +
         "</time></dd>\n</dl>\n";
  if (!source.bComplete) {
    out += "<p class=\"warning\" role=\"alert\"><strong>Warning:</strong> ";
    AppendHtmlText(out, source.strDamage);
    out += " This report shows what a load keeps.</p>\n";
  }
  bool bAnything = false;
  for (const CountMap& map : db.m_maps) bAnything = bAnything || map.GetCount() > 0;
  if (!bAnything) out += "<p class=\"empty\">Nothing was counted yet.</p>\n";
  out += "<nav>";
  if (source.history) out += "<a href=\"#history\">Plays per month</a>";
  for (int c = 0; c < kCategoryCount; ++c) {
    out += "<a href=\"#category-" + std::to_string(c) + "\">";
    AppendHtmlText(out, kCategories[static_cast<size_t>(c)].pszTitle);
    out += "</a>";
  }
  out += "</nav>\n</header>\n";
}

// One bar of a chart: its label (text from tags or a month) and its count.
struct Bar {
  std::u16string_view text;
  long long count;
};

// `label` is the chart's description for a screen reader, escaped already.
void AppendChart(std::string& out, const std::string& label, const std::vector<Bar>& bars) {
  // A count below 1 (only in a file not written by the plug-in) draws no bar.
  long long highest = 1;
  for (const Bar& bar : bars) highest = std::max(highest, bar.count);
  out += "<figure>\n<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" height=\"";
  Append(out, static_cast<long long>(bars.size() * kBarRowHeight + 4));
  out += "\" role=\"img\" aria-label=\"" + label + "\">\n";
  for (size_t i = 0; i < bars.size(); ++i) {
    const long long top = static_cast<long long>(i) * kBarRowHeight;
    const std::string width =
        Percent(std::max(0.0, static_cast<double>(bars[i].count) / static_cast<double>(highest)) * kLongestBar);
    out += "<g class=\"bar\"><text class=\"value\" x=\"0\" y=\"";
    Append(out, top + 14);
    out += "\">";
    AppendHtmlText(out, bars[i].text);
    out += "</text><rect x=\"0\" y=\"";
    Append(out, top + 19);
    out += "\" width=\"" + width + "\" height=\"10\" rx=\"2\"></rect><text class=\"count\" x=\"" + width +
           "\" dx=\"6\" y=\"";
    Append(out, top + 28);
    out += "\">";
    Append(out, bars[i].count);
    out += "</text></g>\n";
  }
  out += "</svg>\n</figure>\n";
}

std::string EscapedText(std::u16string_view text) {
  std::string out;
  AppendHtmlText(out, text);
  return out;
}

void AppendValueChart(std::string& out, std::u16string_view title, const std::vector<ValueRow>& rows, size_t bars) {
  // Rows come with the highest count first.
  std::vector<Bar> chart;
  for (size_t i = 0; i < std::min(bars, rows.size()); ++i) {
    chart.push_back({rows[i].pValue->strValue.View(), static_cast<long long>(rows[i].pValue->nCount)});
  }
  AppendChart(out, EscapedText(title) + ": the " + std::to_string(chart.size()) + " most-played values", chart);
}

const char16_t* const kMonthNames[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                         u"July",    u"August",   u"September", u"October", u"November", u"December"};

// What a bar of plays per month counts, said on the page beside the chart.
const char kMonthBarMeaning[] = "A bar counts the items played in the month: one for each play of a title.";

// `withYear`: the bars span years, so each says its year.
void AppendMonthChart(std::string& out, const std::string& label, const ReportMonth* months, size_t count,
                      bool withYear) {
  std::vector<std::u16string> texts;
  for (size_t i = 0; i < count; ++i) {
    std::u16string text = kMonthNames[static_cast<size_t>(std::clamp(months[i].nMonth, 1, 12) - 1)];
    if (withYear) {
      const std::string year = std::to_string(months[i].nYear);
      text += u' ';
      text.append(year.begin(), year.end());
    }
    texts.push_back(std::move(text));
  }
  std::vector<Bar> bars;
  for (size_t i = 0; i < count; ++i) bars.push_back({texts[i], static_cast<long long>(months[i].nItems)});
  AppendChart(out, label, bars);
}

// Plays per month over the whole history, before the categories.
void AppendHistory(std::string& out, const ReportSource& source) {
  if (!source.history) {
    if (source.strHistoryError.empty()) return;
    out += "<p class=\"warning\" role=\"alert\"><strong>The history cannot be read:</strong> ";
    AppendHtmlText(out, source.strHistoryError);
    out += " The page shows no plays per month.</p>\n";
    return;
  }
  const ReportHistory& history = *source.history;
  out += "<section class=\"history\" id=\"history\">\n<h2>Plays per month</h2>\n<p class=\"summary since\">History since ";
  AppendHtmlText(out, history.strSince);
  out += ".</p>\n";
  long long total = 0;
  for (const ReportMonth& month : history.months) total += month.nItems;
  if (total == 0) {
    out += "<p class=\"nothing\">Nothing was played since the history began.</p>\n</section>\n";
    return;
  }
  out += "<p class=\"summary\">";
  out += kMonthBarMeaning;
  out += "</p>\n";
  AppendMonthChart(out, "Plays per month since " + EscapedText(history.strSince), history.months.data(),
                   history.months.size(), true);
  out += "</section>\n";
}

void AppendTable(std::string& out, const std::vector<ValueRow>& rows, size_t counted) {
  const size_t shown = std::min(kReportTableRows, rows.size());
  out += "<table>\n<thead><tr><th class=\"row\">#</th><th>Value</th><th class=\"plays\">Plays</th></tr></thead>\n<tbody>\n";
  for (size_t i = 0; i < shown; ++i) {
    out += "<tr><td class=\"row\">";
    Append(out, static_cast<long long>(i + 1));
    out += "</td><td class=\"value\">";
    AppendHtmlText(out, rows[i].pValue->strValue.View());
    out += "</td><td class=\"plays\">";
    Append(out, rows[i].pValue->nCount);
    out += "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
  if (counted > shown) {
    const size_t more = counted - shown;
    out += "<p class=\"more\">and " + std::to_string(more) + (more == 1 ? " more value" : " more values") + "</p>\n";
  }
}

void AppendCategory(std::string& out, const CPlayDatabase& db, int category, size_t bars) {
  const std::u16string_view title = kCategories[static_cast<size_t>(category)].pszTitle;
  const size_t counted = static_cast<size_t>(db.m_maps[static_cast<size_t>(category)].GetCount());
  out += "<section class=\"category\" id=\"category-" + std::to_string(category) + "\">\n<h2>";
  AppendHtmlText(out, title);
  out += "</h2>\n";
  if (counted == 0) {
    out += "<p class=\"nothing\">Nothing counted yet.</p>\n</section>\n";
    return;
  }
  out += "<p class=\"summary\"><span class=\"values\">" + std::to_string(counted) + "</span> " +
         (counted == 1 ? "value" : "values") + " counted, <span class=\"plays\">" +
         std::to_string(TotalPlays(db, category)) + "</span> plays in all</p>\n";
  const std::vector<ValueRow> rows = OrderedValues(db, category, std::max(bars, kReportTableRows));
  AppendValueChart(out, title, rows, bars);
  AppendTable(out, rows, counted);
  out += "</section>\n";
}

// The page up to its body, with `title` (no text from tags).
std::string PageStart(const std::string& title) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      // Nothing may load or run, even if a text got past the escaping.
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
      "<title>" + title + "</title>\n<style>\n";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n";
  return out;
}

std::string MadeText(const ReportTime& t) {
  return std::to_string(t.nYear) + "-" + TwoDigits(t.nMonth) + "-" + TwoDigits(t.nDay) + " " + TwoDigits(t.nHour) +
         ":" + TwoDigits(t.nMinute);
}

void AppendReviewHeader(std::string& out, const YearReview& review, const ReportSource& source) {
  const std::string year = std::to_string(review.nYear);
  out += "<header>\n<h1>Tallix year in review " + year + "</h1>\n<dl>\n<dt>Database file</dt><dd class=\"path\">";
  AppendHtmlText(out, source.strPath);
  out += "</dd>\n<dt>History since</dt><dd class=\"since\">";
  AppendHtmlText(out, review.strSince);
  out += "</dd>\n<dt>Made</dt><dd>" + MadeText(source.made) + "</dd>\n</dl>\n";
  if (!review.bYearOver) out += "<p class=\"summary\">" + year + " is not over: this is the year so far.</p>\n";
  // The history's first day falls after the year's first: what was played before is in no record.
  if (review.strSince > std::u16string(year.begin(), year.end()) + u"-01-01") {
    out += "<p class=\"summary\">The history began on ";
    AppendHtmlText(out, review.strSince);
    out += ": plays before it are in no year.</p>\n";
  }
  out += "<nav><a href=\"#totals\">Totals</a><a href=\"#history\">Plays per month</a>";
  for (int c = 0; c < kCategoryCount; ++c) {
    out += "<a href=\"#category-" + std::to_string(c) + "\">";
    AppendHtmlText(out, kCategories[static_cast<size_t>(c)].pszTitle);
    out += "</a>";
  }
  out += "</nav>\n</header>\n";
}

void AppendReviewTotals(std::string& out, const YearReview& review) {
  out += "<section class=\"totals\" id=\"totals\">\n<h2>The year's totals</h2>\n<p class=\"summary\"><span "
         "class=\"items\">" +
         std::to_string(review.nItems) + "</span> items played</p>\n";
  out += "<table>\n<thead><tr><th>Category</th><th class=\"plays\">Values played</th><th "
         "class=\"plays\">Plays</th></tr></thead>\n<tbody>\n";
  for (int c = 0; c < kCategoryCount; ++c) {
    const ReviewCategory& category = review.categories[static_cast<size_t>(c)];
    out += "<tr><td>";
    AppendHtmlText(out, kCategories[static_cast<size_t>(c)].pszTitle);
    out += "</td><td class=\"plays\">" + std::to_string(category.nValues) + "</td><td class=\"plays\">" +
           std::to_string(category.nPlays) + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n</section>\n";
}

void AppendReviewCategory(std::string& out, const YearReview& review, int c) {
  const std::u16string_view title = kCategories[static_cast<size_t>(c)].pszTitle;
  const ReviewCategory& category = review.categories[static_cast<size_t>(c)];
  const std::string year = std::to_string(review.nYear);
  out += "<section class=\"category\" id=\"category-" + std::to_string(c) + "\">\n<h2>";
  AppendHtmlText(out, title);
  out += "</h2>\n";
  if (category.top.empty()) {
    out += "<p class=\"nothing\">Nothing played in " + year + ".</p>\n</section>\n";
    return;
  }
  out += "<p class=\"summary\"><span class=\"values\">" + std::to_string(category.nValues) + "</span> " +
         (category.nValues == 1 ? "value" : "values") + " played, <span class=\"plays\">" +
         std::to_string(category.nPlays) + "</span> plays in all</p>\n";
  std::vector<Bar> bars;
  for (const ReviewValue& value : category.top) bars.push_back({value.strValue, static_cast<long long>(value.nPlays)});
  AppendChart(out,
              EscapedText(title) + ": the " + std::to_string(bars.size()) + " most-played values of " + year, bars);
  out += "</section>\n";
}

}  // namespace

std::string HtmlReport(const CPlayDatabase& db, const ReportSource& source, int bars) {
  const size_t barCount = static_cast<size_t>(std::clamp(bars, 1, kMaxReportBars));
  std::string out = PageStart("Tallix listening report");
  AppendHeader(out, db, source);
  out += "<main>\n";
  AppendHistory(out, source);
  for (int c = 0; c < kCategoryCount; ++c) AppendCategory(out, db, c, barCount);
  out += "</main>\n</body>\n</html>\n";
  return out;
}

std::string HtmlYearReview(const YearReview& review, const ReportSource& source) {
  const std::string year = std::to_string(review.nYear);
  std::string out = PageStart("Tallix year in review " + year);
  AppendReviewHeader(out, review, source);
  out += "<main>\n";
  AppendReviewTotals(out, review);
  out += "<section class=\"history\" id=\"history\">\n<h2>Plays per month</h2>\n<p class=\"summary\">";
  out += kMonthBarMeaning;
  out += "</p>\n";
  AppendMonthChart(out, "Plays per month of " + year, review.months.data(), review.months.size(), false);
  out += "</section>\n";
  for (int c = 0; c < kCategoryCount; ++c) AppendReviewCategory(out, review, c);
  out += "</main>\n</body>\n</html>\n";
  return out;
}

}  // namespace tallix
