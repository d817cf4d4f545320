// Several programs change one large counts file at once: tallix-db runs
// started together, and the window's workflow beside them. Each waits for the
// writers' lock, then finds the file as it read it or refuses: every run that
// says it wrote its change finds it in the final file.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "stats/database_codec.h"
#include "stats/database_file.h"
#include "stats/memory_stream.h"
#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/testing/child_process.h"
#include "text/wide_text.h"
#include "tools/curation/counts_change.h"

namespace tallix {
namespace {

using test::Quoted;

constexpr int kWriters = 4;
constexpr int kRounds = 4;
// Large enough that a backup copy and a save take a while under Wine.
constexpr int kFillerTitles = 150000;

std::u16string WriterValue(int writer) { return u"writer " + std::u16string(1, static_cast<char16_t>(u'0' + writer)); }

std::string LargeFile() {
  CPlayDatabase db;
  for (int i = 0; i < kFillerTitles; ++i) {
    const std::string text = "Filler title number " + std::to_string(i);
    db.AddPlays(0, CSharedString(std::u16string(text.begin(), text.end())), 1 + i % 7);
  }
  for (int w = 0; w <= kWriters; ++w) db.AddPlays(0, CSharedString(WriterValue(w)), 3);
  CMemorySink sink;
  EXPECT_TRUE(WriteDatabase(db, sink));
  return std::string(sink.m_bytes.begin(), sink.m_bytes.end());
}

// Whether the file holds writer `w`'s rename: the new text counted, the old gone.
bool HoldsRename(const CPlayDatabase& db, int writer) {
  const std::u16string renamed = WriterValue(writer) + u" renamed";
  bool bOld = false, bNew = false;
  for (const CountedValue& value : db.m_maps[0]) {
    bOld = bOld || value.strValue.View() == WriterValue(writer);
    bNew = bNew || value.strValue.View() == renamed;
  }
  return bNew && !bOld;
}

TEST(WritersAtOnce, NoChangeThatSaysItWasWrittenIsLost) {
  test::TempFolder folder(L"tallix_db_writers_test");
  const std::wstring database = folder.Path(L"TallixDB.dat");
  const std::string start = LargeFile();
  int nWritten = 0, nRefused = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    ASSERT_TRUE(test::WriteBytes(database, start));
    // The last round has the window's workflow (writer kWriters) beside them.
    const bool bWindow = round == kRounds - 1;
    std::vector<std::unique_ptr<test::ChildProcess>> runs;
    for (int w = 0; w < kWriters; ++w) {
      runs.push_back(std::make_unique<test::ChildProcess>());
      const std::u16string value = WriterValue(w);
      const std::wstring args = L"rename --category Title " + Quoted(std::wstring(value.begin(), value.end())) + L" " +
                                Quoted(std::wstring(value.begin(), value.end()) + L" renamed") + L" " +
                                Quoted(database);
      ASSERT_TRUE(runs.back()->Start(test::BuildPath(TALLIX_DB_EXE), args));
    }
    ChangeOutcome windowOutcome = ChangeOutcome::kNotWritten;
    std::thread window;
    if (bWindow) {
      window = std::thread([&] {
        ChangeRequest request;
        request.kind = ChangeKind::kRename;
        request.strDatabase = FromWide(database.c_str());
        request.strValue = WriterValue(kWriters);
        request.strNewText = WriterValue(kWriters) + u" renamed";
        windowOutcome = RunCountsChange(request).outcome;
      });
    }
    std::vector<test::ProcessResult> results;
    for (auto& run : runs) results.push_back(run->Wait(120000));
    if (window.joinable()) window.join();

    CPlayDatabase final;
    ASSERT_TRUE(LoadDatabaseFile(final, FromWide(database.c_str())));
    for (int w = 0; w < kWriters; ++w) {
      const test::ProcessResult& result = results[static_cast<size_t>(w)];
      ASSERT_FALSE(result.bTimedOut) << w;
      if (result.dwExitCode == 0) {
        ++nWritten;
        EXPECT_TRUE(HoldsRename(final, w)) << "writer " << w << " said it wrote: " << result.strOut;
      } else {
        ++nRefused;
        EXPECT_EQ(result.dwExitCode, 3u) << w << ": " << result.strErr;
        EXPECT_NE(result.strErr.find("changed meanwhile"), std::string::npos) << result.strErr;
        EXPECT_FALSE(HoldsRename(final, w)) << w;
      }
    }
    if (bWindow) {
      EXPECT_TRUE(windowOutcome == ChangeOutcome::kDone || windowOutcome == ChangeOutcome::kFileChanged)
          << static_cast<int>(windowOutcome);
      EXPECT_EQ(HoldsRename(final, kWriters), windowOutcome == ChangeOutcome::kDone);
    }
  }
  // Each round, the first to take the lock writes.
  EXPECT_GE(nWritten, kRounds - 1);
  EXPECT_EQ(nWritten + nRefused, kWriters * kRounds);
}

}  // namespace
}  // namespace tallix
