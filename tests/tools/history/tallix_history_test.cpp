// The recorder with the real plug-in: sessions of tallix-playsim in a prefix
// where the module is registered, the history read back with tallix-db
// history and compared with the difference of tallix-db export before and
// after.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "stats/atomic_file_writer.h"
#include "stats/database_file.h"
#include "stats/database_path.h"
#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/history/history_fixture.h"
#include "tests/tools/testing/child_process.h"
#include "text/wide_text.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/counts_file/counts_file_writing.h"
#include "tools/formats/csv_reader.h"
#include "tools/history/history_after_write.h"
#include "tools/history/history_path.h"
#include "tools/history/history_setting.h"
#include "tools/history/history_store.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

using test::BuildPath;
using test::ProcessResult;
using test::RunProcess;
// (category, value) -> plays
using PlayTable = std::map<std::pair<std::u16string, std::u16string>, long long>;

using ModuleEntry = HRESULT(STDAPICALLTYPE*)();

// A CSV of rows: the first column the category, the last the plays, the
// value the one before it.
PlayTable ReadTable(const std::string& csv) {
  PlayTable table;
  CCsvReader reader(csv);
  std::vector<std::u16string> fields;
  bool bHeader = true;
  while (reader.Next(fields)) {
    if (std::exchange(bHeader, false)) continue;
    if (fields.size() < 3) continue;
    table[{fields.front(), fields[fields.size() - 2]}] += std::stoll(std::string(fields.back().begin(), fields.back().end()));
  }
  EXPECT_FALSE(reader.GetError());
  return table;
}

// What `after` counts beyond `before`.
PlayTable Difference(const PlayTable& before, const PlayTable& after) {
  PlayTable gained;
  for (const auto& [key, plays] : after) {
    const auto it = before.find(key);
    const long long diff = plays - (it == before.end() ? 0 : it->second);
    if (diff != 0) gained[key] = diff;
  }
  return gained;
}

size_t LineCount(const std::string& text) {
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// The value Enabled of a history setting for one scope, set (or left out)
// and taken away again: the user's under HKEY_CURRENT_USER, setup's under
// HKEY_LOCAL_MACHINE in the 32-bit view, where setup writes it.
class ScopedHistorySetting {
 public:
  ScopedHistorySetting(HKEY hRoot, std::wstring key, std::optional<DWORD> value)
      : m_hRoot(hRoot), m_key(std::move(key)) {
    Remove();
    if (!value) return;
    UniqueRegistryKey hKey;
    EXPECT_EQ(::RegCreateKeyExW(m_hRoot, m_key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | View(), nullptr, hKey.put(),
                                nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(::RegSetValueExW(hKey.get(), L"Enabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*value),
                               sizeof *value),
              ERROR_SUCCESS);
  }
  ~ScopedHistorySetting() { Remove(); }
  ScopedHistorySetting(const ScopedHistorySetting&) = delete;
  ScopedHistorySetting& operator=(const ScopedHistorySetting&) = delete;

 private:
  REGSAM View() const { return m_hRoot == HKEY_LOCAL_MACHINE ? KEY_WOW64_32KEY : 0; }
  void Remove() const {
    UniqueRegistryKey hKey;
    if (::RegOpenKeyExW(m_hRoot, m_key.c_str(), 0, KEY_SET_VALUE | View(), hKey.put()) == ERROR_SUCCESS) {
      ::RegDeleteValueW(hKey.get(), L"Enabled");
    }
  }

  HKEY m_hRoot;
  std::wstring m_key;
};

class HistoryWithThePlugin : public testing::Test {
 protected:
  void SetUp() override {
    m_module.reset(::LoadLibraryW(BuildPath(TALLIX_SERVER_DLL).c_str()));
    ASSERT_TRUE(m_module);
    ASSERT_EQ(Call("DllRegisterServer"), S_OK);
    m_counts = std::wstring(AsWide(GetDatabasePath()));
    ASSERT_FALSE(m_counts.empty());
    m_history = std::wstring(AsWide(HistoryPathFor(AsView(m_counts.c_str()))));
    DeleteFiles();
  }
  void TearDown() override {
    RunProcess(BuildPath(TALLIX_HISTORY_EXE), L"--stop", 15000);
    DeleteFiles();
    Call("DllUnregisterServer");
  }

  HRESULT Call(const char* pszEntry) {
    const auto pEntry =
        reinterpret_cast<ModuleEntry>(reinterpret_cast<void*>(::GetProcAddress(m_module.get(), pszEntry)));
    return pEntry ? pEntry() : E_FAIL;
  }
  // The files of the user's folder that these tests make, and the backups a
  // tool's change leaves beside them.
  void DeleteFiles() {
    ::DeleteFileW(m_counts.c_str());
    ::DeleteFileW(m_history.c_str());
    ::DeleteFileW((m_history + L"-journal").c_str());
    const std::wstring backups = m_counts.substr(0, m_counts.find_last_of(L'\\')) + L"\\Backups";
    WIN32_FIND_DATAW found{};
    UniqueFindHandle search(::FindFirstFileW((backups + L"\\*").c_str(), &found));
    if (search) {
      do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ::DeleteFileW((backups + L"\\" + found.cFileName).c_str());
      } while (::FindNextFileW(search.get(), &found));
    }
    search.reset();
    ::RemoveDirectoryW(backups.c_str());
  }

  void PlaySession() {
    const ProcessResult run = RunProcess(BuildPath(TALLIX_PLAYSIM_EXE), L"", 60000);
    ASSERT_EQ(run.dwExitCode, 0u) << run.strOut << run.strErr;
  }
  ProcessResult Db(const std::wstring& args) { return RunProcess(BuildPath(TALLIX_DB_EXE), args, 60000); }
  PlayTable Export() {
    const ProcessResult run = Db(L"export --csv");
    EXPECT_EQ(run.dwExitCode, 0u) << run.strErr;
    return ReadTable(run.strOut);
  }
  PlayTable History() {
    const ProcessResult run = Db(L"history --csv");
    EXPECT_EQ(run.dwExitCode, 0u) << run.strErr;
    return ReadTable(run.strOut);
  }
  // The records, without the header.
  size_t Sessions() {
    const ProcessResult run = Db(L"history --sessions");
    EXPECT_EQ(run.dwExitCode, 0u) << run.strErr;
    return LineCount(run.strOut) - 1;
  }
  DWORD Once() { return RunProcess(BuildPath(TALLIX_HISTORY_EXE), L"--once", 60000).dwExitCode; }
  // Waits at most 20 seconds for the watcher to have made `count` records.
  bool WaitForSessions(size_t count) {
    for (int i = 0; i < 200; ++i) {
      if (::GetFileAttributesW(m_history.c_str()) != INVALID_FILE_ATTRIBUTES && Sessions() >= count) return true;
      ::Sleep(100);
    }
    return false;
  }

  UniqueLibrary m_module;
  std::wstring m_counts;
  std::wstring m_history;
};

TEST_F(HistoryWithThePlugin, TheWatcherRecordsEachSessionAsItsExportsDiffer) {
  PlaySession();  // counts from before the history: no plays of it
  test::ChildProcess watcher;
  ASSERT_TRUE(watcher.Start(BuildPath(TALLIX_HISTORY_EXE), L"--watch"));
  ASSERT_TRUE(WaitForSessions(0));
  const PlayTable start = Export();

  // Only one watcher per file: a second one ends at once, with success.
  const DWORD dwBefore = ::GetTickCount();
  EXPECT_EQ(RunProcess(BuildPath(TALLIX_HISTORY_EXE), L"--watch", 20000).dwExitCode, 0u);
  EXPECT_LT(::GetTickCount() - dwBefore, 10000u);

  for (size_t session = 1; session <= 3; ++session) {
    PlaySession();
    ASSERT_TRUE(WaitForSessions(session)) << "session " << session;
  }
  const PlayTable history = History();
  EXPECT_FALSE(history.empty());
  EXPECT_EQ(history, Difference(start, Export()));
  EXPECT_EQ(Sessions(), 3u);

  EXPECT_EQ(RunProcess(BuildPath(TALLIX_HISTORY_EXE), L"--stop", 15000).dwExitCode, 0u);
  const ProcessResult ended = watcher.Wait(10000);
  EXPECT_FALSE(ended.bTimedOut);
  EXPECT_EQ(ended.dwExitCode, 0u);
}

TEST_F(HistoryWithThePlugin, OnAPcWhereThePlayerNeverRanTheWatcherMakesTheFolder) {
  const std::wstring folder = m_counts.substr(0, m_counts.find_last_of(L'\\'));
  ASSERT_TRUE(::RemoveDirectoryW(folder.c_str())) << ::GetLastError();
  test::ChildProcess watcher;
  ASSERT_TRUE(watcher.Start(BuildPath(TALLIX_HISTORY_EXE), L"--watch"));
  EXPECT_TRUE(WaitForSessions(0));  // the history, started from no file, in the folder made
  PlaySession();
  EXPECT_TRUE(WaitForSessions(1));
  EXPECT_EQ(History(), Export());
}

// Setup starts the watcher at every logon. A user who turned the history off
// in the window, or every user when setup's box was cleared and the user chose
// nothing, gets none, and no history is begun.
TEST_F(HistoryWithThePlugin, AWatcherStartedWhereTheHistoryIsOffEndsAtOnce) {
  PlaySession();
  for (HKEY hRoot : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    const bool bUser = hRoot == HKEY_CURRENT_USER;
    const ScopedHistorySetting off(hRoot, kHistorySettingKey, 0);
    const ProcessResult result = RunProcess(BuildPath(TALLIX_HISTORY_EXE), L"--watch", 20000);
    EXPECT_FALSE(result.bTimedOut) << (bUser ? "the user's" : "setup's");
    EXPECT_EQ(result.dwExitCode, 0u);
    EXPECT_EQ(::GetFileAttributesW(m_history.c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

// The user's own choice comes first, then setup's for every user, then on.
TEST(HistorySetting, IsTheUsersChoiceElseSetupsElseOn) {
  const std::wstring key = L"Software\\Tallix\\TestHistorySetting";
  const std::optional<DWORD> choices[] = {std::nullopt, 0, 1};
  for (const std::optional<DWORD>& user : choices) {
    for (const std::optional<DWORD>& machine : choices) {
      const ScopedHistorySetting userValue(HKEY_CURRENT_USER, key, user);
      const ScopedHistorySetting machineValue(HKEY_LOCAL_MACHINE, key, machine);
      const bool bExpected = user ? *user != 0 : machine ? *machine != 0 : true;
      EXPECT_EQ(HistoryEnabled(key), bExpected) << "user " << (user ? static_cast<int>(*user) : -1) << ", setup "
                                                << (machine ? static_cast<int>(*machine) : -1);
    }
  }
}

TEST_F(HistoryWithThePlugin, SessionsWithoutTheWatcherComeAsOneRecordOfAllTheirPlays) {
  PlaySession();
  ASSERT_EQ(Once(), 0u);
  PlaySession();
  ASSERT_EQ(Once(), 0u);
  const PlayTable before = Export();
  const PlayTable history = History();
  PlaySession();
  PlaySession();
  ASSERT_EQ(Once(), 0u);
  EXPECT_EQ(Sessions(), 2u);
  PlayTable expected = Difference(before, Export());
  for (const auto& [key, plays] : history) expected[key] += plays;
  EXPECT_FALSE(history.empty());
  EXPECT_EQ(History(), expected);
  // Nothing counted twice: a run with nothing new adds nothing.
  ASSERT_EQ(Once(), 0u);
  EXPECT_EQ(Sessions(), 2u);
}

TEST_F(HistoryWithThePlugin, ADamagedCountsFileRecordsNothing) {
  PlaySession();
  ASSERT_EQ(Once(), 0u);
  PlaySession();
  {
    // Cut the file short in the middle of its records.
    UniqueFileHandle file(::CreateFileW(m_counts.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    ASSERT_NE(::SetFilePointer(file.get(), 40, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    ASSERT_TRUE(::SetEndOfFile(file.get()));
  }
  EXPECT_EQ(Once(), 2u);
  EXPECT_EQ(Sessions(), 0u);
  EXPECT_TRUE(History().empty());
  // Nor does a first run start a history from it.
  ASSERT_TRUE(::DeleteFileW(m_history.c_str()));
  EXPECT_EQ(Once(), 2u);
  EXPECT_EQ(::GetFileAttributesW(m_history.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A recorder ended by TerminateProcess at several moments of its record of a
// large file: the history is then either as it was or holds the whole record,
// so a run to the end afterwards gives exactly the plays, once.
TEST_F(HistoryWithThePlugin, ARecorderKilledHalfwayLosesNothing) {
  ASSERT_EQ(Once(), 0u);  // the history starts from no file
  CPlayDatabase db;
  for (int i = 0; i < 100000; ++i) {
    const std::string text = "value " + std::to_string(i);
    db.AddPlays(i % kCategoryCount, CSharedString(std::u16string(text.begin(), text.end())), 1 + i % 3);
  }
  db.m_bDirty = true;
  ASSERT_TRUE(db.Save());

  const std::wstring commandLine = L"\"" + BuildPath(TALLIX_HISTORY_EXE) + L"\" --once";
  for (DWORD dwDelay : {20u, 60u, 120u, 250u, 500u, 1000u}) {
    std::wstring mutableLine = commandLine;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    ASSERT_TRUE(::CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &info));
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    ::Sleep(dwDelay);
    ::TerminateProcess(process.get(), 99);
    ASSERT_EQ(::WaitForSingleObject(process.get(), 30000), WAIT_OBJECT_0);
  }
  ASSERT_EQ(Once(), 0u);
  EXPECT_EQ(Sessions(), 1u);
  const PlayTable history = History();
  EXPECT_EQ(history.size(), 100000u);
  EXPECT_EQ(history, Export());
}

// A tool's change through the write path, with the history's update in its
// afterMove hook: a save the history had not seen is recorded as plays, the
// rename moves them, and the change itself adds none.
TEST_F(HistoryWithThePlugin, AToolsChangeAddsNoPlaysAndARenameMovesThem) {
  test::Plays first{0, u"Old Name", 2};
  CPlayDatabase db = test::StoreOf({first});
  db.m_bDirty = true;
  ASSERT_TRUE(db.Save());
  ASSERT_EQ(Once(), 0u);
  db.AddPlays(0, CSharedString(u"Old Name"), 1);
  db.m_bDirty = true;
  ASSERT_TRUE(db.Save());  // a session the history has not recorded yet

  const CountsFile before = ReadCountsFile(GetDatabasePath());
  CPlayDatabase renamed = test::StoreOf({{0, u"New Name", 3}, {4, u"Band", 5}});
  HistoryUpdate update = HistoryUpdate::kFailed;
  CountsWriteHooks hooks;
  hooks.afterMove = [&](const CountsWriteResult&) {
    update = UpdateHistoryAfterWrite(before, {{0, u"old name", u"New Name"}});
  };
  ASSERT_EQ(ReplaceCountsFile(before, renamed, hooks).outcome, CountsWriteOutcome::kDone);
  EXPECT_EQ(update, HistoryUpdate::kUpdated);

  ASSERT_EQ(Once(), 0u);
  EXPECT_EQ(Sessions(), 1u);
  EXPECT_EQ(History(), (PlayTable{{{u"Title", u"New Name"}, 1}}));
}

// Sessions of the real plug-in with tallix-db's changes between them: a
// rename, a merge of another file, a restore and an import add no plays, and
// the renamed value keeps its past plays under its new name.
TEST_F(HistoryWithThePlugin, ToolsChangesBetweenSessionsAddNoPlays) {
  ASSERT_EQ(Once(), 0u);  // the history starts from nothing
  PlayTable expected;
  const auto session = [&] {
    const PlayTable before = ::GetFileAttributesW(m_counts.c_str()) == INVALID_FILE_ATTRIBUTES ? PlayTable() : Export();
    PlaySession();
    ASSERT_EQ(Once(), 0u);
    for (const auto& [key, plays] : Difference(before, Export())) expected[key] += plays;
  };
  session();
  const auto played = std::find_if(expected.begin(), expected.end(),
                                   [](const auto& entry) { return entry.first.first == u"Title"; });
  ASSERT_NE(played, expected.end());
  const std::u16string title = played->first.second;
  const std::wstring wideTitle(title.begin(), title.end());
  const ProcessResult renamed =
      Db(L"rename --category Title " + test::Quoted(wideTitle) + L" " + test::Quoted(wideTitle + L" (renamed)"));
  ASSERT_EQ(renamed.dwExitCode, 0u) << renamed.strErr;
  expected[{u"Title", title + u" (renamed)"}] = expected[{u"Title", title}];
  expected.erase({u"Title", title});
  EXPECT_EQ(History(), expected);
  session();

  // Another PC's file copied in beside the counts file: the history beside
  // it is this one, which must not join itself.
  const std::wstring folder = m_counts.substr(0, m_counts.find_last_of(L'\\'));
  const std::wstring other = folder + L"\\other.dat";
  CPlayDatabase others = test::StoreOf({{0, u"Merged Title", 5}});
  others.m_bDirty = true;
  CAtomicFileWriter writer;
  ASSERT_TRUE(SaveDatabaseFile(others, FromWide(other.c_str()), writer));
  const ProcessResult merged = Db(L"merge " + test::Quoted(other));
  ASSERT_EQ(merged.dwExitCode, 0u) << merged.strErr;
  // The backup the merge made, by the path it names.
  const size_t named = merged.strOut.find("The file as it was: ");
  ASSERT_NE(named, std::string::npos) << merged.strOut;
  std::string backup = merged.strOut.substr(named + 20);
  backup.resize(backup.find_first_of("\r\n"));
  const ProcessResult restored = Db(L"restore " + test::Quoted(std::wstring(backup.begin(), backup.end())));
  EXPECT_EQ(restored.dwExitCode, 0u) << restored.strErr;
  const std::wstring csv = folder + L"\\counts.csv";
  ASSERT_EQ(Db(L"export --output " + test::Quoted(csv)).dwExitCode, 0u);
  const ProcessResult imported = Db(L"import --replace " + test::Quoted(csv));
  EXPECT_EQ(imported.dwExitCode, 0u) << imported.strErr;
  ::DeleteFileW(other.c_str());
  ::DeleteFileW(csv.c_str());
  session();

  EXPECT_EQ(History(), expected);
  EXPECT_EQ(Sessions(), 3u) << Db(L"history --sessions").strOut;
}

// A UTC file time of a local time of this PC.
HistoryTicks LocalTicks(int year, int month, int day, int hour, int minute) {
  SYSTEMTIME local = {};
  local.wYear = static_cast<WORD>(year);
  local.wMonth = static_cast<WORD>(month);
  local.wDay = static_cast<WORD>(day);
  local.wHour = static_cast<WORD>(hour);
  local.wMinute = static_cast<WORD>(minute);
  SYSTEMTIME utc;
  FILETIME file{};
  EXPECT_TRUE(::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) && ::SystemTimeToFileTime(&utc, &file));
  return (static_cast<HistoryTicks>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

// The periods of tallix-db history over records that end at the edges of
// days, months and years, in local time.
TEST(HistoryPeriods, TakeTheRecordsWhoseSaveFallsInThemByLocalDate) {
  test::CTestFolder folder;
  const std::u16string counts = folder.Path(u"TallixDB.dat");
  {
    CHistoryStore store(folder.Path(u"History.db"), true);
    store.SetStart({LocalTicks(2024, 12, 1, 0, 0), 0, std::string()});
    struct Save {
      HistoryTicks to;
      const char16_t* pszTitle;
    };
    const Save saves[] = {
        {LocalTicks(2024, 12, 31, 23, 59), u"Last of 2024"},
        {LocalTicks(2025, 1, 1, 0, 1), u"First of 2025"},
        {LocalTicks(2025, 2, 28, 23, 59), u"End of February"},
        {LocalTicks(2025, 3, 1, 0, 0), u"Start of March"},
        {LocalTicks(2025, 7, 1, 0, 30), u"Summer time"},
    };
    HistoryTicks from = LocalTicks(2024, 12, 1, 0, 0);
    for (const Save& save : saves) {
      PlayRecord record;
      record.gained[0].push_back({CSharedString(save.pszTitle), 1});
      store.AddRecord(from, save.to, record);
      from = save.to;
    }
  }
  struct PeriodCase {
    std::wstring args;
    std::vector<const char16_t*> titles;
  };
  const PeriodCase cases[] = {
      {L"", {u"End of February", u"First of 2025", u"Last of 2024", u"Start of March", u"Summer time"}},
      {L"--year 2024", {u"Last of 2024"}},
      {L"--year 2025", {u"End of February", u"First of 2025", u"Start of March", u"Summer time"}},
      {L"--month 2025-02", {u"End of February"}},
      {L"--month 2025-06", {}},
      {L"--month 2025-07", {u"Summer time"}},
      {L"--from 2025-01-01 --to 2025-02-28", {u"End of February", u"First of 2025"}},
      {L"--from 2025-03-01", {u"Start of March", u"Summer time"}},
      {L"--to 2024-12-31", {u"Last of 2024"}},
      {L"--year 2023", {}},
  };
  const std::wstring database = L" \"" + std::wstring(AsWide(counts)) + L"\"";
  for (const PeriodCase& c : cases) {
    const ProcessResult run = RunProcess(BuildPath(TALLIX_DB_EXE), L"history " + c.args + database, 60000);
    ASSERT_EQ(run.dwExitCode, 0u) << run.strErr;
    PlayTable expected;
    for (const char16_t* pszTitle : c.titles) expected[{u"Title", pszTitle}] = 1;
    EXPECT_EQ(ReadTable(run.strOut), expected) << std::string(c.args.begin(), c.args.end());
    EXPECT_NE(run.strErr.find("History since 2024-12-01"), std::string::npos) << run.strErr;
  }
  const ProcessResult sessions = RunProcess(BuildPath(TALLIX_DB_EXE), L"history --sessions --month 2025-03" + database);
  EXPECT_EQ(sessions.strOut, "from,to,plays\r\n2025-02-28 23:59:00,2025-03-01 00:00:00,1\r\n");
  EXPECT_EQ(RunProcess(BuildPath(TALLIX_DB_EXE), L"history --year 25" + database).dwExitCode, 2u);
}

}  // namespace
}  // namespace tallix
