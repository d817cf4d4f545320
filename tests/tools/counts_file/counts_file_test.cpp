// The counts file's one state, the words it is shown with, and what export,
// check and report make of each: a table over the files a user can have.
#include "tools/counts_file/counts_file.h"

#include <gtest/gtest.h>

#include "stats/memory_stream.h"
#include "tests/stats/database_bytes.h"
#include "tests/tools/testing/store_plays.h"
#include "tools/counts_file/database_export.h"
#include "tools/counts_file/report_source.h"

namespace tallix {
namespace {

std::string StoreBytes(const CPlayDatabase& db) {
  CMemorySink sink;
  WriteDatabase(db, sink);
  return std::string(sink.m_bytes.begin(), sink.m_bytes.end());
}

TEST(CountsFile, OneStateForEachFileAndTheSameVerdictEverywhere) {
  CPlayDatabase played;
  test::Play(played, 0, u"Paper Lanterns", 2);
  const std::string complete = StoreBytes(played);
  std::string cut = complete.substr(0, complete.size() - 3);
  std::string otherVersion = complete;
  otherVersion[0] = 2;
  // Only ranked records: a list the plug-in keeps is counts too.
  const std::vector<uint8_t> rankedOnly = test::DatabaseBytes().Header(1).Section(0, 1, 0).Record(u"Top", 5).Bytes();

  struct Case {
    const char* pszName;
    std::string bytes;
    CountsFileState state;
    const char16_t* pszWords;
    bool bComplete;  // what export's "complete", check's exit and the report's header say
    bool bCounts;
  } const cases[] = {
      {"zero bytes", "", CountsFileState::kNothingCounted, u"Nothing counted yet", true, false},
      {"a complete file without values", StoreBytes(CPlayDatabase()), CountsFileState::kNothingCounted,
       u"Nothing counted yet", true, false},
      {"complete", complete, CountsFileState::kComplete, u"Complete", true, true},
      {"ranked values only", std::string(rankedOnly.begin(), rankedOnly.end()), CountsFileState::kComplete,
       u"Complete", true, true},
      {"damaged", cut, CountsFileState::kDamaged, u"Damaged", false, true},
      {"another version", otherVersion, CountsFileState::kOtherVersion, u"Another version", false, false},
  };
  for (const Case& c : cases) {
    CountsFile file;
    file.strPath = u"C:\\TallixDB.dat";
    ReadCountsBytes(file, c.bytes);
    EXPECT_EQ(file.state, c.state) << c.pszName;
    EXPECT_EQ(file.nSize, c.bytes.size()) << c.pszName;
    EXPECT_EQ(std::u16string(StateWords(file.state)), c.pszWords) << c.pszName;
    EXPECT_EQ(IsComplete(file.state), c.bComplete) << c.pszName;
    EXPECT_EQ(HasCounts(file.db), c.bCounts) << c.pszName;
    EXPECT_EQ(DamageSentence(file).empty(), c.bComplete) << c.pszName;
    ExportRequest json;
    json.bJson = true;
    const std::string exported = ExportCounts(file, json).strBytes;
    EXPECT_NE(exported.find(c.bComplete ? "\"complete\":true" : "\"complete\":false"), std::string::npos)
        << c.pszName << ": " << exported;
    EXPECT_EQ(FileReportSource(file, ReportTime{}).bComplete, c.bComplete) << c.pszName;
  }
  EXPECT_EQ(std::u16string(StateWords(CountsFileState::kMissing)), u"Nothing counted yet");
  EXPECT_EQ(std::u16string(StateWords(CountsFileState::kUnreadable)), u"Cannot be read");
}

}  // namespace
}  // namespace tallix
