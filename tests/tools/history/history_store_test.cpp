#include "tools/history/history_store.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <tuple>

#include "tests/tools/history/history_fixture.h"
#include "tools/history/history_after_change.h"
#include "tools/history/history_path.h"
#include "tools/history/history_recording.h"

namespace tallix::test {
namespace {

using Rows = std::vector<std::pair<std::u16string, int64_t>>;

class HistoryStore : public ::testing::Test {
 protected:
  std::u16string HistoryPath() const { return m_folder.Path(u"History.db"); }
  std::u16string CountsPath() const { return m_folder.Path(u"TallixDB.dat"); }
  CTestFolder m_folder;
};

TEST_F(HistoryStore, StartsFromTheFileThenRecordsEachSave) {
  CHistoryStore store(HistoryPath(), true);
  EXPECT_EQ(RecordCounts(store, FileOf({{0, u"Old", 9}}, 100), 50), RecordingResult::kStarted);
  EXPECT_EQ(RecordCounts(store, FileOf({{0, u"Old", 9}}, 100), 60), RecordingResult::kNothingNew);
  EXPECT_EQ(RecordCounts(store, FileOf({{0, u"Old", 10}, {0, u"New", 1}}, 200), 70), RecordingResult::kRecorded);
  EXPECT_EQ(RecordCounts(store, FileOf({{0, u"Old", 12}, {0, u"New", 1}}, 300), 80), RecordingResult::kRecorded);

  const auto records = store.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].nFrom, 100u);
  EXPECT_EQ(records[0].nTo, 200u);
  EXPECT_EQ(records[0].nItems, 2);
  EXPECT_EQ(records[1].nFrom, 200u);
  EXPECT_EQ(records[1].nTo, 300u);
  EXPECT_EQ(records[1].nItems, 2);
  EXPECT_EQ(store.GetStart()->nStarted, 50u);
  // Nothing counted before the start is a play.
  EXPECT_EQ(AllPlays(store, 0), (Rows{{u"Old", 3}, {u"New", 1}}));
}

TEST_F(HistoryStore, WithoutAFileStartsFromNothing) {
  CHistoryStore store(HistoryPath(), true);
  CountsFile missing;
  EXPECT_EQ(RecordCounts(store, missing, 50), RecordingResult::kStarted);
  EXPECT_EQ(RecordCounts(store, FileOf({{0, u"A", 2}}, 200), 60), RecordingResult::kRecorded);
  ASSERT_EQ(store.Records().size(), 1u);
  EXPECT_EQ(store.Records()[0].nFrom, 50u);
  EXPECT_EQ(AllPlays(store, 0), (Rows{{u"A", 2}}));
}

TEST_F(HistoryStore, ADamagedFileRecordsNothing) {
  CHistoryStore store(HistoryPath(), true);
  RecordCounts(store, FileOf({{0, u"A", 1}}, 100), 50);
  CountsFile damaged = FileOf({{0, u"A", 5}}, 200);
  ReadCountsBytes(damaged, damaged.strBytes.substr(0, damaged.strBytes.size() - 3));
  ASSERT_EQ(damaged.state, CountsFileState::kDamaged);
  EXPECT_EQ(RecordCounts(store, damaged, 60), RecordingResult::kDamaged);
  EXPECT_TRUE(store.Records().empty());
  EXPECT_EQ(store.GetStart()->nCountsTime, 100u);
}

TEST_F(HistoryStore, AClearIsARecordWithoutPlaysFromWhichTheNextSaveCounts) {
  CHistoryStore store(HistoryPath(), true);
  RecordCounts(store, FileOf({{0, u"A", 5}}, 100), 50);
  EXPECT_EQ(RecordCounts(store, FileOf({{0, u"A", 1}}, 200), 60), RecordingResult::kRecorded);
  EXPECT_EQ(RecordCounts(store, FileOf({{0, u"A", 3}}, 300), 70), RecordingResult::kRecorded);
  const auto records = store.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(records[0].bCleared);
  EXPECT_EQ(records[0].nItems, 0);
  EXPECT_EQ(AllPlays(store, 0), (Rows{{u"A", 2}}));
}

TEST_F(HistoryStore, KeepsEveryUnitOfAValueAndTakesNoneAsSql) {
  const std::u16string values[] = {u"'); DROP TABLE plays; --", u"a\"b,c", std::u16string(u"lone \xD800 surrogate"),
                                   u"\U0001F3B5 note"};
  CHistoryStore store(HistoryPath(), true);
  RecordCounts(store, FileOf({}, 100), 50);
  std::vector<Plays> plays;
  for (const auto& v : values) plays.push_back({1, v, 1});
  RecordCounts(store, FileOf(plays, 200), 60);
  const Rows rows = AllPlays(store, 1);
  ASSERT_EQ(rows.size(), std::size(values));
  for (const auto& v : values) {
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::make_pair(v, int64_t{1})), rows.end());
  }
}

TEST_F(HistoryStore, ARecordThatIsNotCommittedLeavesTheHistoryAsItWas) {
  CHistoryStore store(HistoryPath(), true);
  RecordCounts(store, FileOf({{0, u"A", 1}}, 100), 50);
  {
    CHistoryTransaction transaction(store);
    RecordCountsIn(store, FileOf({{0, u"A", 4}}, 200), 60);
  }
  EXPECT_TRUE(store.Records().empty());
  EXPECT_EQ(store.GetStart()->nCountsTime, 100u);
  // The next record catches up.
  RecordCounts(store, FileOf({{0, u"A", 4}}, 200), 60);
  EXPECT_EQ(AllPlays(store, 0), (Rows{{u"A", 3}}));
}

TEST_F(HistoryStore, RefusesAFileOfAnotherVersionOrProgram) {
  { CHistoryStore store(HistoryPath(), true); }
  {
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open16(HistoryPath().c_str(), &pDb), SQLITE_OK);
    UniqueSqlite db(pDb);
    ASSERT_EQ(sqlite3_exec(db.get(), "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  EXPECT_THROW(CHistoryStore(HistoryPath(), false), CHistoryError);
  const std::u16string other = m_folder.Path(u"other.db");
  {
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open16(other.c_str(), &pDb), SQLITE_OK);
    UniqueSqlite db(pDb);
    ASSERT_EQ(sqlite3_exec(db.get(), "CREATE TABLE t (x)", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  EXPECT_THROW(CHistoryStore(other, true), CHistoryError);
  EXPECT_THROW(CHistoryStore(m_folder.Path(u"none.db"), false), CHistoryMissing);
}

// What a tool's change of the counts file does to the history.
class HistoryAfterChange : public HistoryStore {
 protected:
  void SetUp() override {
    CHistoryStore store(HistoryPath(), true);
    RecordCounts(store, FileOf({}, 100), 50);
    RecordCounts(store, FileOf({{0, u"A", 2}, {0, u"B", 1}, {4, u"Band", 3}}, 200), 60);
  }
  HistoryUpdate Change(const CountsFileChange& change) {
    std::string error;
    const HistoryUpdate update = BringHistoryUpToDate(CountsPath(), change, 70, &error);
    EXPECT_NE(update, HistoryUpdate::kFailed) << error;
    return update;
  }
};

TEST_F(HistoryAfterChange, MovesTheStartToTheFileWrittenSoThatItAddsNoPlays) {
  const CountsFile written = FileOf({{0, u"A", 50}, {0, u"B", 1}, {4, u"Band", 3}}, 300);
  EXPECT_EQ(Change({nullptr, written.strBytes, written.nLastWrite, {}, {}}), HistoryUpdate::kUpdated);
  CHistoryStore store(HistoryPath(), false);
  EXPECT_EQ(RecordCounts(store, written, 80), RecordingResult::kNothingNew);
  EXPECT_EQ(RecordCounts(store, FileOf({{0, u"A", 51}, {0, u"B", 1}, {4, u"Band", 3}}, 400), 80),
            RecordingResult::kRecorded);
  EXPECT_EQ(AllPlays(store, 0), (Rows{{u"A", 3}, {u"B", 1}}));
}

TEST_F(HistoryAfterChange, RecordsTheSavesItHadNotSeenBeforeTheChange) {
  const CountsFile before = FileOf({{0, u"A", 4}, {0, u"B", 1}, {4, u"Band", 3}}, 250);
  const CountsFile written = FileOf({{0, u"C", 1}}, 300);
  Change({&before, written.strBytes, written.nLastWrite, {}, {}});
  CHistoryStore store(HistoryPath(), false);
  EXPECT_EQ(AllPlays(store, 0), (Rows{{u"A", 4}, {u"B", 1}}));
  EXPECT_EQ(store.GetStart()->nCountsTime, 300u);
}

TEST_F(HistoryAfterChange, ARenameOrMergeMovesPastPlaysAndARemovalRemovesThem) {
  const CountsFile written = FileOf({}, 300);
  Change({nullptr, written.strBytes, written.nLastWrite,
          {{0, u"a", u"B"}, {4, u"band", u"The Band"}, {4, u"The Band", u"THE BAND"}}, {}});
  {
    CHistoryStore store(HistoryPath(), false);
    EXPECT_EQ(AllPlays(store, 0), (Rows{{u"B", 3}}));
    EXPECT_EQ(AllPlays(store, 4), (Rows{{u"THE BAND", 3}}));
    EXPECT_EQ(store.Records()[0].nItems, 3);
  }
  Change({nullptr, written.strBytes, written.nLastWrite, {{0, u"b", std::nullopt}}, {}});
  CHistoryStore store(HistoryPath(), false);
  EXPECT_TRUE(AllPlays(store, 0).empty());
  EXPECT_EQ(store.Records()[0].nItems, 0);
}

TEST_F(HistoryAfterChange, AMergeAddsTheOtherHistoryWithItsTimes) {
  CTestFolder otherPc;
  {
    CHistoryStore other(otherPc.Path(u"History.db"), true);
    RecordCounts(other, FileOf({}, 10), 5);
    RecordCounts(other, FileOf({{0, u"A", 7}}, 20), 6);
  }
  const CountsFile written = FileOf({{0, u"A", 9}}, 300);
  Change({nullptr, written.strBytes, written.nLastWrite, {}, otherPc.Path(u"TallixDB.dat")});
  CHistoryStore store(HistoryPath(), false);
  const auto records = store.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].nFrom, 10u);
  EXPECT_EQ(records[0].nTo, 20u);
  EXPECT_EQ(AllPlays(store, 0), (Rows{{u"A", 9}, {u"B", 1}}));
}

TEST(HistoryAfterChangeWithoutHistory, LeavesItAlone) {
  CTestFolder folder;
  const CountsFile written = FileOf({{0, u"A", 1}}, 300);
  EXPECT_EQ(BringHistoryUpToDate(folder.Path(u"TallixDB.dat"), {nullptr, written.strBytes, 300, {}, {}}, 70),
            HistoryUpdate::kNoHistory);
  EXPECT_FALSE(CHistoryStore::Exists(folder.Path(u"History.db")));
}

TEST(PlaySums, FoldValuesUnderTheirLatestTextAndSortByCategoryPlaysThenAToZ) {
  CPlaySums sums;
  // Newest record first.
  sums.Add(4, CSharedString(u"zebra"), 2);
  sums.Add(0, CSharedString(u"b"), 2);
  sums.Add(0, CSharedString(u"Apple"), 2);
  sums.Add(0, CSharedString(u"APPLE"), 1);
  sums.Add(0, CSharedString(u"c"), 5);
  std::vector<std::tuple<int, std::u16string, int64_t>> rows;
  for (const SummedPlays& row : sums.Sorted()) rows.emplace_back(row.nCategory, row.strValue.View(), row.nPlays);
  EXPECT_EQ(rows, (std::vector<std::tuple<int, std::u16string, int64_t>>{
                      {0, u"c", 5}, {0, u"Apple", 3}, {0, u"b", 2}, {4, u"zebra", 2}}));
}

TEST(HistoryPath, IsBesideTheCountsFile) {
  EXPECT_EQ(HistoryPathFor(u"C:\\Users\\me\\AppData\\Roaming\\Tallix\\TallixDB.dat"),
            u"C:\\Users\\me\\AppData\\Roaming\\Tallix\\History.db");
  EXPECT_EQ(HistoryPathFor(u"TallixDB.dat"), u"History.db");
}

}  // namespace
}  // namespace tallix::test
