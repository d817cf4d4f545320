// History.db, the history of plays beside the counts file, over SQLite.
//
// A starting point (the counts as the history last saw them, with the time of
// that file) and one record per save: its span and the plays each value
// gained. Values reach SQL only as bound parameters. Every change goes inside
// one transaction (CHistoryTransaction), so a process killed halfway leaves
// the history as it was. The schema is written down in the README.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "text/shared_string.h"
#include "tools/history/period_sums.h"
#include "tools/history/play_record.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tallix {

// The schema version in PRAGMA user_version.
constexpr int kHistorySchemaVersion = 1;

// 100-nanosecond ticks since 1601 (UTC), as Windows keeps file times.
using HistoryTicks = uint64_t;

// A failure of SQLite or a history it cannot use, with its message.
class CHistoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// No history at the path (and none to be made there).
class CHistoryMissing : public CHistoryError {
 public:
  using CHistoryError::CHistoryError;
};

struct HistoryStart {
  HistoryTicks nStarted = 0;     // when the history began
  HistoryTicks nCountsTime = 0;  // the last write of the file the counts are from (0: no file)
  std::string strCounts;         // that file's bytes (empty: nothing counted)
};

struct HistoryRecordInfo {
  int64_t nId = 0;
  HistoryTicks nFrom = 0;  // the previous record's save, or the start
  HistoryTicks nTo = 0;    // this save
  bool bCleared = false;   // the counts went down: cleared or replaced, no plays
  int64_t nItems = 0;      // items played (one per title)
};

struct SqliteCloser {
  void operator()(sqlite3* db) const noexcept;
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const noexcept;
};
using UniqueSqlite = std::unique_ptr<sqlite3, SqliteCloser>;
using UniqueStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

class CHistoryStore {
 public:
  // Opens the history at `path`; with bCreate a missing one is made with the
  // schema. Throws CHistoryMissing when there is none (and none is to be
  // made), CHistoryError for a file that is not a history, one of another
  // schema version, or any failure of SQLite.
  CHistoryStore(std::u16string_view path, bool bCreate);

  // Whether a history exists at `path`. Throws CHistoryError when one is
  // there but cannot be used.
  static bool Exists(std::u16string_view path);

  std::optional<HistoryStart> GetStart();
  // Sets the starting point (the first time, with its start).
  void SetStart(const HistoryStart& start);
  // Moves the starting point to the counts of another file.
  void MoveStart(HistoryTicks countsTime, const std::string& counts);

  // Adds one record; its id.
  int64_t AddRecord(HistoryTicks from, HistoryTicks to, const PlayRecord& record);

  // Every record, oldest first.
  std::vector<HistoryRecordInfo> Records();
  // The plays of the records `ids`, newest first, handed to `each`.
  void ForEachPlay(const std::vector<int64_t>& ids,
                   const std::function<void(int category, const CSharedString& value, int64_t plays)>& each);

  // The plays of the records `ids` (oldest first) summed per value of each
  // category (of `category` alone when given), values folded A to Z, each
  // under the text of the last of the records. In no order.
  std::vector<SummedPlays> SumPlays(const std::vector<int64_t>& ids, std::optional<int> category);

  // A value's past plays go to another value (a rename or merge of values):
  // where a record holds both, their plays add up under the new text.
  void MovePlays(int category, std::u16string_view from, std::u16string_view to);
  // A value's past plays go away (a removal).
  void RemovePlays(int category, std::u16string_view value);
  // Adds every record of another history with its times and plays.
  void AddRecordsOf(CHistoryStore& other);

  sqlite3* Handle() const noexcept { return m_db.get(); }
  // Runs a statement without parameters (schema, transactions).
  void Execute(const char* sql);
  UniqueStatement Prepare(const char* sql);
  [[noreturn]] void Fail(const char* what);

 private:
  void CreateSchema();
  void CheckVersion();
  // bLatest: the record's texts become the values' texts.
  int64_t AddRecord(HistoryTicks from, HistoryTicks to, const PlayRecord& record, bool bLatest);
  std::optional<int64_t> FindValue(int category, std::u16string_view key);
  // Runs a statement that binds `numbers` from ?1 on, then `text` if it has one more parameter.
  void Step(const char* sql, std::initializer_list<int64_t> numbers, std::u16string_view text = {});

  UniqueSqlite m_db;
};

// One transaction, rolled back unless committed: BEGIN IMMEDIATE takes the
// write lock at once, so two writers never interleave.
class CHistoryTransaction {
 public:
  explicit CHistoryTransaction(CHistoryStore& store);
  ~CHistoryTransaction();
  CHistoryTransaction(const CHistoryTransaction&) = delete;
  CHistoryTransaction& operator=(const CHistoryTransaction&) = delete;
  void Commit();

 private:
  CHistoryStore& m_store;
  bool m_bDone = false;
};

// One snapshot for several reads. Outside a transaction every statement
// takes and leaves the file's read lock, and on Windows SQLite unmaps the
// file each time it leaves it: a period's thousand queries would map it a
// thousand times. Inside another transaction it does nothing.
class CHistoryReading {
 public:
  explicit CHistoryReading(CHistoryStore& store);
  ~CHistoryReading();
  CHistoryReading(const CHistoryReading&) = delete;
  CHistoryReading& operator=(const CHistoryReading&) = delete;

 private:
  CHistoryStore& m_store;
  bool m_bOwn = false;
};

}  // namespace tallix
