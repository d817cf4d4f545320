// tallix-db report with a history beside the counts file, made through the
// history library: the plays per month in the report, and the year in review.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "stats/database_file.h"
#include "stats/memory_stream.h"
#include "stats/play_database.h"
#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/db/history_records.h"
#include "tests/tools/testing/child_process.h"
#include "text/wide_text.h"

namespace tallix::test {
namespace {

ProcessResult RunDb(const std::wstring& args) { return RunProcess(BuildPath(TALLIX_DB_EXE), args); }

class TallixDbReview : public testing::Test {
 protected:
  void SetUp() override {
    CPlayDatabase db;
    db.AddPlays(0, CSharedString(u"Night <Song>"), 9);
    CMemorySink sink;
    ASSERT_TRUE(WriteDatabase(db, sink));
    ASSERT_TRUE(WriteBytes(m_counts, std::string(sink.m_bytes.begin(), sink.m_bytes.end())));
  }

  // A history begun on 2025-12-20 with plays in January and March of 2026 and in 2027.
  void MakeHistory() {
    CHistoryStore store(std::u16string(AsView(m_folder.Path(L"History.db").c_str())), true);
    store.SetStart({NoonOf(2025, 12, 20), NoonOf(2025, 12, 20), ""});
    store.AddRecord(NoonOf(2025, 12, 20), NoonOf(2026, 1, 15),
                    RecordOf({{0, u"Night <Song>", 3}, {4, u"Artist & Co", 3}}));
    store.AddRecord(NoonOf(2026, 1, 15), NoonOf(2026, 3, 15), RecordOf({{0, u"Night <Song>", 2}, {0, u"Dawn", 4}}));
    store.AddRecord(NoonOf(2026, 3, 15), NoonOf(2027, 1, 15), RecordOf({{0, u"Next Year", 5}}));
  }

  TempFolder m_folder{L"tallix-db-review"};
  const std::wstring m_counts = m_folder.Path(L"TallixDB.dat");
  const std::wstring m_page = m_folder.Path(L"page.html");
};

TEST_F(TallixDbReview, TheReportChartsTheHistoryAndTheYearInReviewTakesOneYear) {
  const struct {
    const char* pszName;
    bool bHistory;
    std::wstring strArgs;
    DWORD dwExit;
    std::vector<std::string> shown;   // in the page
    std::vector<std::string> absent;  // from the page
    std::string strError;             // a part of standard error
  } cases[] = {
      {"report without a history", false, L"report", 0, {"Night &lt;Song&gt;"}, {"History since", "Plays per month"}, ""},
      {"report with a history",
       true,
       L"report",
       0,
       {"History since 2025-12-20.", ">December 2025</text>", ">January 2026</text>",
        "dx=\"6\" y=\"62\">3</text>", ">March 2026</text>", ">January 2027</text>"},
       {},
       ""},
      {"a year in review",
       true,
       L"report --year 2026",
       0,
       {"<h1>Tallix year in review 2026</h1>", "<span class=\"items\">9</span> items played",
        "<tr><td>Title</td><td class=\"plays\">2</td><td class=\"plays\">9</td></tr>", ">Night &lt;Song&gt;</text>",
        ">Dawn</text>", ">Artist &amp; Co</text>", ">January</text>", ">March</text>"},
       {"Next Year", "is not over", "<script"},
       ""},
      {"a year without a history",
       false,
       L"report --year 2026",
       2,
       {},
       {},
       "there is no history"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    if (c.bHistory) MakeHistory();
    ::DeleteFileW(m_page.c_str());
    const ProcessResult result = RunDb(c.strArgs + L" --output " + Quoted(m_page) + L" " + Quoted(m_counts));
    ASSERT_TRUE(result.bStarted);
    EXPECT_EQ(result.dwExitCode, c.dwExit) << result.strErr;
    EXPECT_NE(result.strErr.find(c.strError), std::string::npos) << result.strErr;
    const std::optional<std::string> page = ReadBytes(m_page);
    if (c.dwExit != 0) {
      EXPECT_FALSE(page) << "no page is written";
      EXPECT_NE(result.strErr.find("tallix-history --once"), std::string::npos) << result.strErr;
      continue;
    }
    ASSERT_TRUE(page);
    for (const std::string& text : c.shown) EXPECT_NE(page->find(text), std::string::npos) << text;
    for (const std::string& text : c.absent) EXPECT_EQ(page->find(text), std::string::npos) << text;
    ::DeleteFileW(m_folder.Path(L"History.db").c_str());
  }
}

}  // namespace
}  // namespace tallix::test
