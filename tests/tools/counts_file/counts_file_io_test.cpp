// The counts file on disk: the state its reading gives each file a user can
// have, and the write path against a file that appears, vanishes, grows or
// changes between the load and the replace, a live plug-in object and a
// folder that is not there.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "stats/atomic_file_writer.h"
#include "stats/database_file.h"
#include "tests/stats/database_bytes.h"
#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/testing/plugin_host.h"
#include "tests/tools/testing/store_plays.h"
#include "text/wide_text.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/counts_file/counts_file_writing.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

class CountsFileOnDisk : public testing::Test {
 protected:
  CSharedString Path(const wchar_t* pszName) const { return FromWide(m_folder.Path(pszName).c_str()); }
  bool Save(const CPlayDatabase& db, const wchar_t* pszName) const {
    CPlayDatabase copy = db;
    CAtomicFileWriter file;
    return SaveDatabaseFile(copy, Path(pszName), file);
  }
  test::TempFolder m_folder{L"counts_file_io_test"};
};

TEST_F(CountsFileOnDisk, ReadingTellsWhatTheFileHoldsAsThePluginLoadsIt) {
  CPlayDatabase withCounts;
  test::Play(withCounts, 0, u"Song", 3);
  CPlayDatabase cleared;
  cleared.ClearAll();
  ASSERT_TRUE(Save(withCounts, L"counts.dat"));
  ASSERT_TRUE(Save(cleared, L"cleared.dat"));
  const std::optional<std::string> bytes = test::ReadBytes(m_folder.Path(L"counts.dat"));
  ASSERT_TRUE(bytes);
  ASSERT_TRUE(test::WriteBytes(m_folder.Path(L"damaged.dat"), bytes->substr(0, bytes->size() - 3)));
  std::string version2 = *bytes;
  version2[0] = '\x02';
  ASSERT_TRUE(test::WriteBytes(m_folder.Path(L"version2.dat"), version2));
  ASSERT_TRUE(test::WriteBytes(m_folder.Path(L"empty.dat"), ""));
  ::CreateDirectoryW(m_folder.Path(L"folder.dat").c_str(), nullptr);
  UniqueFileHandle locked(::CreateFileW(m_folder.Path(L"locked.dat").c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(locked);

  const std::pair<const wchar_t*, CountsFileState> cases[] = {
      {L"none.dat", CountsFileState::kMissing},          {L"empty.dat", CountsFileState::kNothingCounted},
      {L"cleared.dat", CountsFileState::kNothingCounted}, {L"counts.dat", CountsFileState::kComplete},
      {L"damaged.dat", CountsFileState::kDamaged},        {L"version2.dat", CountsFileState::kOtherVersion},
      {L"folder.dat", CountsFileState::kUnreadable},      {L"locked.dat", CountsFileState::kUnreadable},
      {L"no folder\\none.dat", CountsFileState::kMissing},
  };
  for (const auto& [pszName, state] : cases) {
    EXPECT_EQ(ReadCountsFile(Path(pszName)).state, state) << std::string(pszName, pszName + wcslen(pszName));
  }
  const CountsFile loaded = ReadCountsFile(Path(L"counts.dat"));
  EXPECT_EQ(test::ContentsOf(loaded.db), test::ContentsOf(withCounts));
  EXPECT_EQ(loaded.strBytes, *bytes);
  EXPECT_EQ(loaded.strPath, std::u16string(AsView(m_folder.Path(L"counts.dat").c_str())));
  EXPECT_NE(loaded.nLastWrite, 0u);
  EXPECT_TRUE(loaded.lastWritten);
}

// Saves that land while a program keeps reading the file: each save puts its
// file in place (waiting out a read that holds the file), and each read gets
// a whole file, the one before a save or the one after it.
TEST_F(CountsFileOnDisk, SavesLandWhileAProgramKeepsReadingTheFile) {
  std::vector<CPlayDatabase> saves(6);
  std::set<std::string> saved;
  for (size_t n = 0; n < saves.size(); ++n) {
    test::Play(saves[n], 0, u"Song", static_cast<int>(n + 1));
  }
  ASSERT_TRUE(Save(saves[0], L"TallixDB.dat"));

  std::atomic<bool> bSaving{true};
  std::vector<CountsFileState> states;
  std::vector<std::string> reads;
  std::thread reader([&] {
    while (bSaving) {
      CountsFile file = ReadCountsFile(Path(L"TallixDB.dat"));
      states.push_back(file.state);
      reads.push_back(std::move(file.strBytes));
      ::Sleep(2);
    }
  });
  bool bAllSaved = true;
  for (size_t n = 0; n < saves.size(); ++n) {
    saved.insert(*test::ReadBytes(m_folder.Path(L"TallixDB.dat")));
    if (n == 0) continue;
    ::Sleep(20);
    if (!Save(saves[n], L"TallixDB.dat")) bAllSaved = false;
  }
  saved.insert(*test::ReadBytes(m_folder.Path(L"TallixDB.dat")));
  bSaving = false;
  reader.join();

  EXPECT_TRUE(bAllSaved) << "a save failed while the file was read";
  EXPECT_EQ(saved.size(), saves.size());
  ASSERT_FALSE(reads.empty());
  for (size_t k = 0; k < reads.size(); ++k) {
    EXPECT_EQ(states[k], CountsFileState::kComplete) << "read " << k;
    EXPECT_EQ(saved.count(reads[k]), 1u) << "read " << k << " is no file that was saved";
  }
  EXPECT_EQ(test::ContentsOf(ReadCountsFile(Path(L"TallixDB.dat")).db), test::ContentsOf(saves.back()));
}

// What happens to the file between its load and its replace.
TEST_F(CountsFileOnDisk, AReplaceIsRefusedWhenTheFileIsNoLongerTheOneLoaded) {
  CPlayDatabase before;
  test::Play(before, 0, u"Before", 2);
  CPlayDatabase players;  // what the player saved meanwhile
  test::Play(players, 0, u"Played meanwhile", 1);
  const std::wstring db = m_folder.Path(L"TallixDB.dat");
  struct Case {
    const char* pszName;
    bool bExistsAtLoad;
    std::function<void()> meanwhile;
    CountsWriteOutcome outcome;
  } const cases[] = {
      {"still missing", false, [] {}, CountsWriteOutcome::kDone},
      {"unchanged", true, [] {}, CountsWriteOutcome::kDone},
      {"appears", false, [&] { ASSERT_TRUE(Save(players, L"TallixDB.dat")); }, CountsWriteOutcome::kFileChanged},
      {"vanishes", true, [&] { ASSERT_TRUE(::DeleteFileW(db.c_str())); }, CountsWriteOutcome::kFileChanged},
      {"replaced by a save", true, [&] { ASSERT_TRUE(Save(players, L"TallixDB.dat")); },
       CountsWriteOutcome::kFileChanged},
      {"grows", true,
       [&] {
         const std::optional<std::string> bytes = test::ReadBytes(db);
         ASSERT_TRUE(bytes && test::WriteBytes(db, *bytes + "x"));
       },
       CountsWriteOutcome::kFileChanged},
      // Same size and last write, another byte: only the bytes tell.
      {"another byte, same size and time", true,
       [&] {
         std::string bytes = *test::ReadBytes(db);
         UniqueFileHandle file(::CreateFileW(db.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                             nullptr));
         ASSERT_TRUE(file);
         FILETIME written{};
         ASSERT_TRUE(::GetFileTime(file.get(), nullptr, nullptr, &written));
         bytes.back() = static_cast<char>(bytes.back() ^ 1);
         DWORD dwWritten = 0;
         ASSERT_TRUE(::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &dwWritten, nullptr));
         ASSERT_TRUE(::SetFileTime(file.get(), nullptr, nullptr, &written));
       },
       CountsWriteOutcome::kFileChanged},
  };
  CPlayDatabase imported;
  test::Play(imported, 0, u"Imported", 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    ::DeleteFileW(db.c_str());
    if (c.bExistsAtLoad) {
      ASSERT_TRUE(Save(before, L"TallixDB.dat"));
    }
    const CountsFile loaded = ReadCountsFile(Path(L"TallixDB.dat"));
    c.meanwhile();
    const std::optional<std::string> meanwhile = test::ReadBytes(db);
    CPlayDatabase written = imported;
    const CountsWriteResult result = ReplaceCountsFile(loaded, written);
    EXPECT_EQ(result.outcome, c.outcome);
    if (c.outcome == CountsWriteOutcome::kDone) {
      EXPECT_EQ(test::ContentsOf(ReadCountsFile(Path(L"TallixDB.dat")).db), test::ContentsOf(imported));
    } else {
      EXPECT_EQ(test::ReadBytes(db), meanwhile);  // byte for byte, or still missing
    }
  }
  // Nothing left behind beside the file.
  EXPECT_FALSE(test::Exists(db + L".tmp"));
}

TEST_F(CountsFileOnDisk, AReplaceIsRefusedWhileAPluginObjectLivesAndReportsTheSaversError) {
  CPlayDatabase imported;
  test::Play(imported, 0, u"Imported", 5);
  {
    test::PluginHost host;
    ASSERT_TRUE(host.IsRunning());
    const CountsFile loaded = ReadCountsFile(Path(L"TallixDB.dat"));
    EXPECT_EQ(ReplaceCountsFile(loaded, imported).outcome, CountsWriteOutcome::kPluginAlive);
    EXPECT_FALSE(test::Exists(m_folder.Path(L"TallixDB.dat")));
    host.Release();
    test::DeleteDatabaseFile();
  }
  const CountsWriteResult nowhere = ReplaceCountsFile(ReadCountsFile(Path(L"no folder\\TallixDB.dat")), imported);
  EXPECT_EQ(nowhere.outcome, CountsWriteOutcome::kNotWritten);
  EXPECT_EQ(nowhere.dwError, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// A reading that fails tells why through the thread's last error, set
// before it returns: the write path tells a moment's hold from a lasting
// failure by it, and the messages show it.
TEST_F(CountsFileOnDisk, AFailedReadingSetsItsError) {
  const UniqueFileHandle folder(::CreateFileW(m_folder.Path(L"").c_str(), GENERIC_READ,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  ASSERT_TRUE(folder);
  std::string bytes;
  FileTicks lastWrite = 0;
  ::SetLastError(ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(ReadOpenFile(folder.get(), bytes, lastWrite));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

}  // namespace
}  // namespace tallix
