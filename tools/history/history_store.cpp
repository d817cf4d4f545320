#include "tools/history/history_store.h"

#include <sqlite3.h>

#include <array>
#include <unordered_map>

#include "stats/categories.h"
#include "tools/formats/utf8.h"
#include "tools/history/period_sums.h"

namespace tallix {

namespace {

// The schema of version 1, as the README describes it. Text is kept as
// UTF-16, the units the values come in, so that no unit of a tag is changed
// on its way in and out.
constexpr const char* kSchema = R"sql(
CREATE TABLE categories (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL);
CREATE TABLE start (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  started INTEGER NOT NULL,
  counts_time INTEGER NOT NULL,
  counts BLOB NOT NULL);
CREATE TABLE records (
  id INTEGER PRIMARY KEY,
  from_time INTEGER NOT NULL,
  to_time INTEGER NOT NULL,
  cleared INTEGER NOT NULL DEFAULT 0,
  items INTEGER NOT NULL DEFAULT 0);
CREATE INDEX records_by_end ON records (to_time);
CREATE TABLE tag_values (
  id INTEGER PRIMARY KEY,
  category INTEGER NOT NULL REFERENCES categories (id),
  value TEXT NOT NULL,
  value_key TEXT NOT NULL,
  UNIQUE (category, value_key));
CREATE TABLE plays (
  record INTEGER NOT NULL REFERENCES records (id) ON DELETE CASCADE,
  value INTEGER NOT NULL REFERENCES tag_values (id),
  plays INTEGER NOT NULL,
  PRIMARY KEY (record, value)) WITHOUT ROWID;
CREATE INDEX plays_by_value ON plays (value);
)sql";

// Binds a text as UTF-16; an empty text binds as an empty text, not as NULL.
void BindText(sqlite3_stmt* statement, int index, std::u16string_view text) {
  static const char16_t kEmpty[1] = {0};
  sqlite3_bind_text16(statement, index, text.empty() ? kEmpty : text.data(),
                      static_cast<int>(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
}

CSharedString ColumnText(sqlite3_stmt* statement, int column) {
  const void* pUnits = sqlite3_column_text16(statement, column);
  const int bytes = sqlite3_column_bytes16(statement, column);
  if (!pUnits || bytes <= 0) return CSharedString();
  return CSharedString(static_cast<const char16_t*>(pUnits), static_cast<size_t>(bytes) / sizeof(char16_t));
}

HistoryTicks ColumnTicks(sqlite3_stmt* statement, int column) {
  return static_cast<HistoryTicks>(sqlite3_column_int64(statement, column));
}

}  // namespace

void SqliteCloser::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
void StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }

CHistoryStore::CHistoryStore(std::u16string_view path, bool bCreate) {
  const std::string utf8 = ToUtf8(path);
  sqlite3* pDb = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | (bCreate ? SQLITE_OPEN_CREATE : 0);
  const int rc = sqlite3_open_v2(utf8.c_str(), &pDb, flags, nullptr);
  m_db.reset(pDb);
  if (rc == SQLITE_CANTOPEN && !bCreate) throw CHistoryMissing("no history");
  if (rc != SQLITE_OK) Fail("cannot open the history");
  // Another reader or writer holds the file only for one transaction.
  sqlite3_busy_timeout(m_db.get(), 5000);
  sqlite3_extended_result_codes(m_db.get(), 1);
  Execute("PRAGMA foreign_keys = ON");
  // A year's sums read a few hundred thousand rows: through a map of the
  // file rather than a read per page, with room for the pages in the cache,
  // and SQLite's temporary data in memory rather than in files.
  Execute("PRAGMA temp_store = MEMORY");
  Execute("PRAGMA cache_size = -32768");
  Execute("PRAGMA mmap_size = 268435456");

  UniqueStatement version = Prepare("PRAGMA user_version");
  if (sqlite3_step(version.get()) != SQLITE_ROW) Fail("cannot read the history");
  const bool bVersioned = sqlite3_column_int(version.get(), 0) != 0;
  version.reset();
  if (!bVersioned) {
    UniqueStatement tables = Prepare("SELECT count(*) FROM sqlite_schema");
    if (sqlite3_step(tables.get()) != SQLITE_ROW) Fail("cannot read the history");
    const bool bEmpty = sqlite3_column_int(tables.get(), 0) == 0;
    tables.reset();
    if (!bEmpty || !bCreate) throw CHistoryError("the file is not a history of plays");
    CreateSchema();
  } else {
    CheckVersion();
  }
}

void CHistoryStore::CheckVersion() {
  UniqueStatement version = Prepare("PRAGMA user_version");
  if (sqlite3_step(version.get()) != SQLITE_ROW) Fail("cannot read the history");
  const int schemaVersion = sqlite3_column_int(version.get(), 0);
  if (schemaVersion != kHistorySchemaVersion) {
    throw CHistoryError("the history is of another version (" + std::to_string(schemaVersion) + ")");
  }
}

void CHistoryStore::CreateSchema() {
  // Only an empty database takes another encoding.
  Execute("PRAGMA encoding = 'UTF-16le'");
  CHistoryTransaction transaction(*this);
  // Another recorder may have made it meanwhile: the write lock decides.
  UniqueStatement version = Prepare("PRAGMA user_version");
  if (sqlite3_step(version.get()) != SQLITE_ROW) Fail("cannot read the history");
  const bool bMade = sqlite3_column_int(version.get(), 0) != 0;
  version.reset();
  if (bMade) {
    transaction.Commit();
    CheckVersion();
    return;
  }
  Execute(kSchema);
  UniqueStatement category = Prepare("INSERT INTO categories (id, name) VALUES (?, ?)");
  for (int i = 0; i < kCategoryCount; ++i) {
    sqlite3_bind_int(category.get(), 1, i);
    BindText(category.get(), 2, kCategories[i].pszTitle);
    if (sqlite3_step(category.get()) != SQLITE_DONE) Fail("cannot write the history");
    sqlite3_reset(category.get());
  }
  Execute("PRAGMA user_version = 1");
  transaction.Commit();
}

bool CHistoryStore::Exists(std::u16string_view path) {
  try {
    CHistoryStore store(path, false);
    return true;
  } catch (const CHistoryMissing&) {
    return false;
  }
}

void CHistoryStore::Execute(const char* sql) {
  char* pError = nullptr;
  if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, &pError) != SQLITE_OK) {
    std::string message = pError ? pError : "SQLite failed";
    sqlite3_free(pError);
    throw CHistoryError(message);
  }
}

UniqueStatement CHistoryStore::Prepare(const char* sql) {
  sqlite3_stmt* pStatement = nullptr;
  if (sqlite3_prepare_v2(m_db.get(), sql, -1, &pStatement, nullptr) != SQLITE_OK) Fail("cannot read the history");
  return UniqueStatement(pStatement);
}

void CHistoryStore::Fail(const char* what) {
  std::string message = what;
  if (m_db) {
    message += ": ";
    message += sqlite3_errmsg(m_db.get());
  }
  throw CHistoryError(message);
}

std::optional<HistoryStart> CHistoryStore::GetStart() {
  UniqueStatement query = Prepare("SELECT started, counts_time, counts FROM start WHERE id = 1");
  const int rc = sqlite3_step(query.get());
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) Fail("cannot read the history");
  HistoryStart start;
  start.nStarted = ColumnTicks(query.get(), 0);
  start.nCountsTime = ColumnTicks(query.get(), 1);
  const void* pBytes = sqlite3_column_blob(query.get(), 2);
  const int size = sqlite3_column_bytes(query.get(), 2);
  if (pBytes && size > 0) start.strCounts.assign(static_cast<const char*>(pBytes), static_cast<size_t>(size));
  return start;
}

void CHistoryStore::SetStart(const HistoryStart& start) {
  UniqueStatement insert = Prepare(
      "INSERT INTO start (id, started, counts_time, counts) VALUES (1, ?, ?, ?) "
      "ON CONFLICT (id) DO UPDATE SET started = excluded.started, counts_time = excluded.counts_time, "
      "counts = excluded.counts");
  sqlite3_bind_int64(insert.get(), 1, static_cast<sqlite3_int64>(start.nStarted));
  sqlite3_bind_int64(insert.get(), 2, static_cast<sqlite3_int64>(start.nCountsTime));
  sqlite3_bind_blob64(insert.get(), 3, start.strCounts.data(), start.strCounts.size(), SQLITE_TRANSIENT);
  if (sqlite3_step(insert.get()) != SQLITE_DONE) Fail("cannot write the history");
}

void CHistoryStore::MoveStart(HistoryTicks countsTime, const std::string& counts) {
  UniqueStatement update = Prepare("UPDATE start SET counts_time = ?, counts = ? WHERE id = 1");
  sqlite3_bind_int64(update.get(), 1, static_cast<sqlite3_int64>(countsTime));
  sqlite3_bind_blob64(update.get(), 2, counts.data(), counts.size(), SQLITE_TRANSIENT);
  if (sqlite3_step(update.get()) != SQLITE_DONE) Fail("cannot write the history");
}

int64_t CHistoryStore::AddRecord(HistoryTicks from, HistoryTicks to, const PlayRecord& record) {
  return AddRecord(from, to, record, true);
}

int64_t CHistoryStore::AddRecord(HistoryTicks from, HistoryTicks to, const PlayRecord& record, bool bLatest) {
  UniqueStatement insert = Prepare("INSERT INTO records (from_time, to_time, cleared, items) VALUES (?, ?, ?, ?)");
  sqlite3_bind_int64(insert.get(), 1, static_cast<sqlite3_int64>(from));
  sqlite3_bind_int64(insert.get(), 2, static_cast<sqlite3_int64>(to));
  sqlite3_bind_int(insert.get(), 3, record.bCleared ? 1 : 0);
  sqlite3_bind_int64(insert.get(), 4, ItemsPlayed(record));
  if (sqlite3_step(insert.get()) != SQLITE_DONE) Fail("cannot write the history");
  const int64_t id = sqlite3_last_insert_rowid(m_db.get());

  // A value is kept once with its latest text; a record's plays name it.
  UniqueStatement value = Prepare(
      "INSERT INTO tag_values (category, value, value_key) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (category, value_key) DO UPDATE SET value = CASE WHEN ?4 THEN excluded.value ELSE value END "
      "RETURNING id");
  UniqueStatement play = Prepare("INSERT INTO plays (record, value, plays) VALUES (?, ?, ?)");
  for (int category = 0; category < kCategoryCount; ++category) {
    for (const GainedPlays& gained : record.gained[category]) {
      sqlite3_bind_int(value.get(), 1, category);
      BindText(value.get(), 2, gained.strValue.View());
      BindText(value.get(), 3, FoldedKey(gained.strValue.View()));
      sqlite3_bind_int(value.get(), 4, bLatest ? 1 : 0);
      if (sqlite3_step(value.get()) != SQLITE_ROW) Fail("cannot write the history");
      const int64_t valueId = sqlite3_column_int64(value.get(), 0);
      if (sqlite3_step(value.get()) != SQLITE_DONE) Fail("cannot write the history");
      sqlite3_reset(value.get());
      sqlite3_bind_int64(play.get(), 1, id);
      sqlite3_bind_int64(play.get(), 2, valueId);
      sqlite3_bind_int64(play.get(), 3, gained.nPlays);
      if (sqlite3_step(play.get()) != SQLITE_DONE) Fail("cannot write the history");
      sqlite3_reset(play.get());
    }
  }
  return id;
}

std::vector<HistoryRecordInfo> CHistoryStore::Records() {
  UniqueStatement query = Prepare("SELECT id, from_time, to_time, cleared, items FROM records ORDER BY to_time, id");
  std::vector<HistoryRecordInfo> records;
  int rc;
  while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
    records.push_back({sqlite3_column_int64(query.get(), 0), ColumnTicks(query.get(), 1), ColumnTicks(query.get(), 2),
                       sqlite3_column_int(query.get(), 3) != 0, sqlite3_column_int64(query.get(), 4)});
  }
  if (rc != SQLITE_DONE) Fail("cannot read the history");
  return records;
}

void CHistoryStore::ForEachPlay(const std::vector<int64_t>& ids,
                                const std::function<void(int, const CSharedString&, int64_t)>& each) {
  CHistoryReading reading(*this);
  UniqueStatement query = Prepare(
      "SELECT tag_values.category, tag_values.value, plays.plays FROM plays "
      "JOIN tag_values ON tag_values.id = plays.value WHERE plays.record = ?");
  for (int64_t id : ids) {
    sqlite3_bind_int64(query.get(), 1, id);
    int rc;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
      each(sqlite3_column_int(query.get(), 0), ColumnText(query.get(), 1), sqlite3_column_int64(query.get(), 2));
    }
    if (rc != SQLITE_DONE) Fail("cannot read the history");
    sqlite3_reset(query.get());
  }
}

std::vector<SummedPlays> CHistoryStore::SumPlays(const std::vector<int64_t>& ids, std::optional<int> category) {
  // The records' plays are pairs of numbers: summed by value first, then the
  // texts of the values that have plays.
  CHistoryReading reading(*this);
  std::unordered_map<int64_t, int64_t> sums;
  {
    UniqueStatement query = Prepare("SELECT value, plays FROM plays WHERE record = ?");
    for (int64_t id : ids) {
      sqlite3_bind_int64(query.get(), 1, id);
      int rc;
      while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
        sums[sqlite3_column_int64(query.get(), 0)] += sqlite3_column_int64(query.get(), 1);
      }
      if (rc != SQLITE_DONE) Fail("cannot read the history");
      sqlite3_reset(query.get());
    }
  }
  std::vector<SummedPlays> rows;
  if (sums.empty()) return rows;
  rows.reserve(sums.size());
  UniqueStatement values = Prepare("SELECT id, category, value FROM tag_values WHERE ?1 IS NULL OR category = ?1");
  if (category) sqlite3_bind_int(values.get(), 1, *category);
  int rc;
  while ((rc = sqlite3_step(values.get())) == SQLITE_ROW) {
    const auto found = sums.find(sqlite3_column_int64(values.get(), 0));
    const int rowCategory = sqlite3_column_int(values.get(), 1);
    if (found == sums.end() || rowCategory < 0 || rowCategory >= kCategoryCount) continue;
    rows.push_back({rowCategory, ColumnText(values.get(), 2), found->second});
  }
  if (rc != SQLITE_DONE) Fail("cannot read the history");
  return rows;
}

std::optional<int64_t> CHistoryStore::FindValue(int category, std::u16string_view key) {
  UniqueStatement query = Prepare("SELECT id FROM tag_values WHERE category = ? AND value_key = ?");
  sqlite3_bind_int(query.get(), 1, category);
  BindText(query.get(), 2, key);
  const int rc = sqlite3_step(query.get());
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) Fail("cannot read the history");
  return sqlite3_column_int64(query.get(), 0);
}

void CHistoryStore::Step(const char* sql, std::initializer_list<int64_t> numbers, std::u16string_view text) {
  UniqueStatement statement = Prepare(sql);
  int index = 1;
  for (int64_t number : numbers) sqlite3_bind_int64(statement.get(), index++, number);
  if (index <= sqlite3_bind_parameter_count(statement.get())) BindText(statement.get(), index, text);
  if (sqlite3_step(statement.get()) != SQLITE_DONE) Fail("cannot write the history");
}

void CHistoryStore::MovePlays(int category, std::u16string_view from, std::u16string_view to) {
  const std::optional<int64_t> fromId = FindValue(category, FoldedKey(from));
  if (!fromId) return;
  const std::u16string toKey = FoldedKey(to);
  const std::optional<int64_t> toId = FindValue(category, toKey);
  if (!toId || *toId == *fromId) {
    // A new text (or the same one in other case): the value itself takes it.
    UniqueStatement update = Prepare("UPDATE tag_values SET value = ?, value_key = ? WHERE id = ?");
    BindText(update.get(), 1, to);
    BindText(update.get(), 2, toKey);
    sqlite3_bind_int64(update.get(), 3, *fromId);
    if (sqlite3_step(update.get()) != SQLITE_DONE) Fail("cannot write the history");
    return;
  }
  // A merge into a value that has plays of its own: where a record holds
  // both, their plays add up.
  Step("INSERT INTO plays (record, value, plays) SELECT record, ?2, plays FROM plays WHERE value = ?1 "
       "ON CONFLICT (record, value) DO UPDATE SET plays = plays + excluded.plays",
       {*fromId, *toId});
  Step("DELETE FROM plays WHERE value = ?", {*fromId});
  Step("DELETE FROM tag_values WHERE id = ?", {*fromId});
  Step("UPDATE tag_values SET value = ?2 WHERE id = ?1", {*toId}, to);
}

void CHistoryStore::RemovePlays(int category, std::u16string_view value) {
  const std::optional<int64_t> id = FindValue(category, FoldedKey(value));
  if (!id) return;
  if (category == 0) {
    // The items a record played are its titles' plays.
    Step("UPDATE records SET items = items - (SELECT plays FROM plays WHERE plays.record = records.id AND value = ?1) "
         "WHERE id IN (SELECT record FROM plays WHERE value = ?1)",
         {*id});
  }
  Step("DELETE FROM plays WHERE value = ?", {*id});
  Step("DELETE FROM tag_values WHERE id = ?", {*id});
}

void CHistoryStore::AddRecordsOf(CHistoryStore& other) {
  for (const HistoryRecordInfo& info : other.Records()) {
    PlayRecord record;
    record.bCleared = info.bCleared;
    other.ForEachPlay({info.nId}, [&](int category, const CSharedString& value, int64_t plays) {
      if (category >= 0 && category < kCategoryCount) record.gained[category].push_back({value, plays});
    });
    // This history's texts are the latest of its own values.
    AddRecord(info.nFrom, info.nTo, record, false);
  }
}

CHistoryTransaction::CHistoryTransaction(CHistoryStore& store) : m_store(store) { m_store.Execute("BEGIN IMMEDIATE"); }

CHistoryTransaction::~CHistoryTransaction() {
  if (!m_bDone) sqlite3_exec(m_store.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void CHistoryTransaction::Commit() {
  m_store.Execute("COMMIT");
  m_bDone = true;
}

CHistoryReading::CHistoryReading(CHistoryStore& store) : m_store(store) {
  if (!sqlite3_get_autocommit(m_store.Handle())) return;
  m_store.Execute("BEGIN");
  m_bOwn = true;
}

CHistoryReading::~CHistoryReading() {
  // Nothing was written: a rollback ends it as a commit would.
  if (m_bOwn) sqlite3_exec(m_store.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace tallix
