// tallix-db merge, rename, remove, backups and restore, run as a separate
// program on database files written by the plug-in's own saving code: a
// table of cases per command, each checking the exit status, what the file
// holds afterwards (or that it kept every byte) and the backup made of it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "stats/database_codec.h"
#include "stats/database_file.h"
#include "stats/memory_stream.h"
#include "tests/stats/database_bytes.h"
#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/testing/child_process.h"
#include "tests/tools/testing/plugin_host.h"
#include "text/wide_text.h"
#include "tools/counts_file/writers_lock.h"

namespace tallix {
namespace {

using test::Exists;
using test::ProcessResult;
using test::Quoted;
using test::ReadBytes;
using test::WriteBytes;
using Entries = test::StoreContents::Entries;

constexpr int kTitle = 0, kAlbum = 1, kAlbumArtist = 2, kArtist = 4, kGenre = 5;

ProcessResult RunDb(const std::wstring& args) { return test::RunProcess(test::BuildPath(TALLIX_DB_EXE), args); }

struct Plays {
  int nCategory;
  std::u16string strText;
  int32_t nCount;
};

// The file the plug-in saves after these plays, in this order.
std::string FileOf(const std::vector<Plays>& plays) {
  CPlayDatabase db;
  for (const Plays& p : plays) db.AddPlays(p.nCategory, CSharedString(p.strText), p.nCount);
  CMemorySink sink;
  EXPECT_TRUE(WriteDatabase(db, sink));
  return std::string(sink.m_bytes.begin(), sink.m_bytes.end());
}

test::StoreContents ContentsOfFile(const std::wstring& path) {
  CPlayDatabase db;
  EXPECT_TRUE(LoadDatabaseFile(db, FromWide(path.c_str()))) << "not a complete file";
  return test::ContentsOf(db);
}

std::vector<Plays> TenTitles() {
  std::vector<Plays> plays;
  for (char16_t c = u'a'; c < u'a' + 10; ++c) plays.push_back({kTitle, std::u16string(1, c), 1});
  return plays;
}

template <typename T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The numbers of the summary's row of a category.
std::vector<long long> SummaryRow(const std::string& out, const std::string& category) {
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(category + "  ", 0) != 0) continue;
    std::istringstream fields(line.substr(category.size()));
    std::vector<long long> numbers;
    long long n = 0;
    while (fields >> n) numbers.push_back(n);
    return numbers;
  }
  return {};
}

std::vector<std::wstring> BackupNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  const UniqueFindHandle search(::FindFirstFileW((folder + L"\\Backups\\*.dat").c_str(), &found));
  if (!search) return names;
  do names.push_back(found.cFileName);
  while (::FindNextFileW(search.get(), &found));
  std::sort(names.begin(), names.end());
  return names;
}

struct EditCase {
  const char* pszName;
  std::wstring strArgs;
  DWORD dwExit;
  int nCategory;  // written cases: the category that changed
  Entries list;
  Entries map;
};

class TallixDbCuration : public testing::Test {
 protected:
  // `database` as the file's bytes, or no file; the backups of earlier cases go.
  void Reset(const std::optional<std::string>& database) {
    for (const std::wstring& name : BackupNames(m_folder.Path(L""))) {
      ::DeleteFileW(Backups(name).c_str());
      ::DeleteFileW(Backups(name.substr(0, name.size() - 4) + L".txt").c_str());  // its note
    }
    ::RemoveDirectoryW(m_folder.Path(L"Backups").c_str());
    ::DeleteFileW(m_folder.Path(L"Backups").c_str());
    ::DeleteFileW(m_database.c_str());
    if (database) {
      ASSERT_TRUE(WriteBytes(m_database, *database));
    }
  }
  std::wstring Backups(const std::wstring& name) const { return m_folder.Path(L"Backups\\" + name); }

  // After a written case: one backup, with the old bytes; otherwise none and
  // every byte kept.
  void ExpectWrittenOrKept(const char* pszCase, bool bWritten, const std::optional<std::string>& before) {
    const std::vector<std::wstring> backups = BackupNames(m_folder.Path(L""));
    if (!bWritten) {
      EXPECT_EQ(ReadBytes(m_database), before) << pszCase;
      EXPECT_TRUE(backups.empty()) << pszCase;
    } else if (before) {
      ASSERT_EQ(backups.size(), 1u) << pszCase;
      EXPECT_EQ(ReadBytes(Backups(backups[0])), before) << pszCase;
    } else {
      EXPECT_TRUE(backups.empty()) << pszCase;
    }
    EXPECT_FALSE(Exists(m_database + L".tmp")) << pszCase;
  }

  // Each case on a fresh copy of `before`: the exit status, the backup, and
  // the ranked list (and map) of the category that changed.
  template <size_t N>
  void RunEditCases(const std::wstring& command, const EditCase (&cases)[N], const std::string& before) {
    for (const EditCase& c : cases) {
      Reset(before);
      const ProcessResult result = RunDb(command + c.strArgs + L" " + Quoted(m_database));
      EXPECT_EQ(result.dwExitCode, c.dwExit) << c.pszName << ": " << result.strErr;
      const bool bDryRun = c.strArgs.find(L"--dry-run") != std::wstring::npos;
      const bool bWritten = c.dwExit == 0 && !bDryRun;
      ExpectWrittenOrKept(c.pszName, bWritten, before);
      // What it says is what it did.
      EXPECT_EQ(result.strOut.find("\nWrote ") != std::string::npos, bWritten) << c.pszName << ": " << result.strOut;
      if (c.dwExit == 0 && bDryRun) {
        EXPECT_NE(result.strOut.find("Dry run: "), std::string::npos) << c.pszName << ": " << result.strOut;
      }
      if (!bWritten || c.list.empty()) continue;
      const test::StoreContents after = ContentsOfFile(m_database);
      EXPECT_EQ(after.lists[c.nCategory], c.list) << c.pszName;
      if (!c.map.empty()) {
        EXPECT_EQ(after.maps[c.nCategory], c.map) << c.pszName;
      }
      EXPECT_EQ(after.lists[kGenre], Entries{}) << c.pszName;  // no other category changes
    }
  }

  test::TempFolder m_folder{L"tallix_db_curation_test"};
  const std::wstring m_database = m_folder.Path(L"TallixDB.dat");
};

TEST_F(TallixDbCuration, MergeAddsEveryCountOfTheOtherFileOrRefusesAndWritesNothing) {
  const std::string other =
      FileOf({{kTitle, u"ABBA", 2}, {kTitle, u"Bj\u00F6rk", 4}, {kTitle, u"MAX", 5}, {kGenre, u"Folk", 1}});
  const std::wstring otherPath = m_folder.Path(L"other.dat");
  ASSERT_TRUE(WriteBytes(otherPath, other));
  const std::string database =
      FileOf({{kTitle, u"Max", INT32_MAX - 1}, {kTitle, u"Abba", 3}, {kTitle, u"Queen", 1}, {kArtist, u"Ann", 2}});
  std::string truncated = other.substr(0, other.size() - 3);
  std::string version2 = other;
  version2[0] = 2;
  ASSERT_TRUE(WriteBytes(m_folder.Path(L"truncated.dat"), truncated));
  ASSERT_TRUE(WriteBytes(m_folder.Path(L"version2.dat"), version2));

  struct Case {
    const char* pszName;
    std::optional<std::string> database;
    std::wstring strOther;
    std::wstring strOptions;
    DWORD dwExit;
    bool bWritten;
    std::function<void()> prepare;
  };
  const std::function<void()> none;
  const Case cases[] = {
      {"sums", database, otherPath, L"", 0, true, none},
      {"dry run", database, otherPath, L"--dry-run ", 0, false, none},
      {"no database yet", std::nullopt, otherPath, L"", 0, true, none},
      {"other missing", database, m_folder.Path(L"missing.dat"), L"", 2, false, none},
      {"other damaged", database, m_folder.Path(L"truncated.dat"), L"", 2, false, none},
      {"other of another version", database, m_folder.Path(L"version2.dat"), L"", 4, false, none},
      {"other is the database by another name", database, m_folder.Path(L".\\TALLIXDB.DAT"), L"", 2, false, none},
      {"other is a hard link to the database", database, m_folder.Path(L"link.dat"), L"", 2, false,
       [&] {
         ::DeleteFileW(m_folder.Path(L"link.dat").c_str());
         ASSERT_TRUE(::CreateHardLinkW(m_folder.Path(L"link.dat").c_str(), m_database.c_str(), nullptr));
       }},
      {"database damaged", truncated, otherPath, L"", 2, false, none},
      {"database of another version", version2, otherPath, L"", 4, false, none},
      {"no backup can be made", database, otherPath, L"", 1, false,
       [&] { ASSERT_TRUE(WriteBytes(m_folder.Path(L"Backups"), "a file, not a folder")); }},
  };
  for (const Case& c : cases) {
    Reset(c.database);
    if (c.prepare) c.prepare();
    const ProcessResult result = RunDb(L"merge " + c.strOptions + Quoted(c.strOther) + L" " + Quoted(m_database));
    EXPECT_EQ(result.dwExitCode, c.dwExit) << c.pszName << ": " << result.strErr;
    if (c.dwExit != 0) {
      EXPECT_NE(result.strErr.find("Nothing was written"), std::string::npos) << c.pszName;
    }
    ExpectWrittenOrKept(c.pszName, c.bWritten, c.database);
    ::DeleteFileW(m_folder.Path(L"Backups").c_str());
    ::DeleteFileW(m_folder.Path(L"link.dat").c_str());
    if (c.dwExit != 0 || !c.bWritten) continue;
    if (!c.database) {
      EXPECT_EQ(ReadBytes(m_database), other) << c.pszName;
      continue;
    }
    const test::StoreContents merged = ContentsOfFile(m_database);
    EXPECT_EQ(merged.lists[kTitle],
              (Entries{{u"Max", INT32_MAX}, {u"Abba", 5}, {u"Bj\u00F6rk", 4}, {u"Queen", 1}}));
    EXPECT_EQ(merged.maps[kTitle],
              (Entries{{u"Abba", 5}, {u"Bj\u00F6rk", 4}, {u"Max", INT32_MAX}, {u"Queen", 1}}));
    EXPECT_EQ(merged.maps[kArtist], (Entries{{u"Ann", 2}}));
    EXPECT_EQ(merged.maps[kGenre], (Entries{{u"Folk", 1}}));
    EXPECT_EQ(SummaryRow(result.strOut, "Title"), (std::vector<long long>{1, 2, 7}));
    EXPECT_EQ(SummaryRow(result.strOut, "Genre"), (std::vector<long long>{1, 0, 1}));
    EXPECT_EQ(SummaryRow(result.strOut, "Artist"), (std::vector<long long>{0, 0, 0}));
  }

  // Ranked lists: values raised and new ones take their places as plays would.
  Reset(FileOf(TenTitles()));
  ASSERT_TRUE(WriteBytes(otherPath, FileOf({{kTitle, u"J", 1}, {kTitle, u"k", 2}})));
  ASSERT_EQ(RunDb(L"merge " + Quoted(otherPath) + L" " + Quoted(m_database)).dwExitCode, 0u);
  EXPECT_EQ(ContentsOfFile(m_database).lists[kTitle],
            (Entries{{u"k", 2}, {u"j", 2}, {u"a", 1}, {u"b", 1}, {u"c", 1}, {u"d", 1}, {u"e", 1}, {u"f", 1}, {u"g", 1},
                     {u"h", 1}}));
}

// Titles with a case fix, a merge and a full list to refill; an artist of
// the same name; an album at the greatest count but one.
std::string EditedFile() {
  return FileOf(std::vector<Plays>{{kTitle, u"Beatles", 5}, {kTitle, u"The Beatles", 3}} + TenTitles() +
                std::vector<Plays>{{kArtist, u"Beatles", 7},
                                   {kAlbum, u"Big", INT32_MAX - 1},
                                   {kAlbum, u"small", 9},
                                   {kAlbumArtist, u" (The Glass Orchard)", 4},
                                   {kAlbumArtist, u"Ann", 1}});
}


TEST_F(TallixDbCuration, RenameMovesThePlaysOrRefuses) {
  const std::string before = EditedFile();
  const Entries titleTail = {{u"a", 1}, {u"b", 1}, {u"c", 1}, {u"d", 1}, {u"e", 1}, {u"f", 1}, {u"g", 1}, {u"h", 1}};
  const EditCase cases[] = {
      {"into an existing value, folded", L"--category Title BEATLES \"the BEATLES\"", 0, kTitle,
       Entries{{u"The Beatles", 8}} + titleTail + Entries{{u"i", 1}}, {}},
      {"a new name in its category alone", L"--category artist beatles \"The Beatles\"", 0, kArtist,
       {{u"The Beatles", 7}}, {{u"The Beatles", 7}}},
      {"a case fix", L"--category Title beatles BEATLES", 0, kTitle,
       Entries{{u"BEATLES", 5}, {u"The Beatles", 3}} + titleTail, {}},
      {"a sum at the greatest count", L"--category \"album title\" Small BIG", 0, kAlbum, {{u"Big", INT32_MAX}},
       {{u"Big", INT32_MAX}}},
      {"no such value", L"--category Title Nobody x", 2, 0, {}, {}},
      {"a value of another category", L"--category Genre Beatles x", 2, 0, {}, {}},
      {"an empty new text", L"--category Title a \"\"", 2, 0, {}, {}},
      {"a new text too long", L"--category Title a " + std::wstring(257, L'x'), 2, 0, {}, {}},
      {"the longest new text", L"--category Title a " + std::wstring(256, L'x'), 0, kTitle, {}, {}},
      {"an unknown category", L"--category Mood a b", 2, 0, {}, {}},
      {"no category", L"a b", 2, 0, {}, {}},
      {"dry run", L"--dry-run --category Title a b", 0, 0, {}, {}},
  };
  RunEditCases(L"rename ", cases, before);
  Reset(std::nullopt);
  EXPECT_EQ(RunDb(L"rename --category Title a b " + Quoted(m_database)).dwExitCode, 2u);
  EXPECT_FALSE(Exists(m_database));
}

TEST_F(TallixDbCuration, RemoveTakesTheValueAndItsPlaysOrRefuses) {
  const std::string before = EditedFile();
  const EditCase cases[] = {
      // The freed place goes to the first counted of those left out.
      {"a listed value", L"--category title \"THE BEATLES\"", 0, kTitle,
       {{u"Beatles", 5}, {u"a", 1}, {u"b", 1}, {u"c", 1}, {u"d", 1}, {u"e", 1}, {u"f", 1}, {u"g", 1}, {u"h", 1},
        {u"i", 1}},
       {}},
      {"a blank title with its album artist", L"--category \"Album Artist\" \" (the glass orchard)\"", 0, kAlbumArtist,
       {{u"Ann", 1}}, {{u"Ann", 1}}},
      {"no such value", L"--category Title Nobody", 2, 0, {}, {}},
      {"dry run", L"--dry-run --category Title a", 0, 0, {}, {}},
  };
  RunEditCases(L"remove ", cases, before);
}

TEST_F(TallixDbCuration, TheTwentyNewestBackupsAreKeptListedAndRestoredByteForByte) {
  // Run i renames "v<i>" to "v<i+1>": each run leaves a file of its own.
  const auto name = [](int i) { return L"v" + std::to_wstring(i); };
  Reset(FileOf({{kTitle, u"v0", 5}, {kGenre, u"Folk", 2}}));
  std::vector<std::string> before;
  for (int i = 0; i < 22; ++i) {
    before.push_back(*ReadBytes(m_database));
    const ProcessResult result =
        RunDb(L"rename --category Title " + name(i) + L" " + name(i + 1) + L" " + Quoted(m_database));
    ASSERT_EQ(result.dwExitCode, 0u) << result.strErr;
  }
  ASSERT_EQ(BackupNames(m_folder.Path(L"")).size(), 20u);
  // A damaged file of a backup's name, older than them all, is listed too.
  ASSERT_TRUE(WriteBytes(Backups(L"TallixDB-20000101-000000.dat"), before[0].substr(0, 20)));

  const ProcessResult listed = RunDb(L"backups " + Quoted(m_database));
  ASSERT_EQ(listed.dwExitCode, 0u) << listed.strErr;
  std::istringstream lines(listed.strOut);
  std::string line;
  std::getline(lines, line);  // the heading
  for (int k = 1; k <= 21; ++k) {
    ASSERT_TRUE(std::getline(lines, line)) << k;
    std::istringstream fields(line);
    int number = 0;
    std::string file;
    fields >> number >> file;
    EXPECT_EQ(number, k);
    if (k == 21) {
      EXPECT_EQ(file, "TallixDB-20000101-000000.dat");
      EXPECT_NE(line.find("20 bytes  damaged"), std::string::npos) << line;
      continue;
    }
    EXPECT_EQ(ReadBytes(Backups(std::wstring(file.begin(), file.end()))), before[static_cast<size_t>(22 - k)]) << k;
    EXPECT_NE(line.find(" local)  " + std::to_string(before[22 - k].size()) + " bytes  2 values, 7 plays  before "
                        "Rename of Title \"v" + std::to_string(22 - k) + "\""),
              std::string::npos)
        << line;
  }

  // Restore a number of the list: the file is that backup byte for byte, and
  // the file as it was is the newest backup; the oldest goes.
  const std::string current = *ReadBytes(m_database);
  EXPECT_EQ(RunDb(L"restore --dry-run 3 " + Quoted(m_database)).dwExitCode, 0u);
  EXPECT_EQ(ReadBytes(m_database), current);
  const ProcessResult restored = RunDb(L"restore 3 " + Quoted(m_database));
  ASSERT_EQ(restored.dwExitCode, 0u) << restored.strErr;
  EXPECT_EQ(ReadBytes(m_database), before[19]);
  const std::vector<std::wstring> names = BackupNames(m_folder.Path(L""));
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(std::count(names.begin(), names.end(), L"TallixDB-20000101-000000.dat"), 0);
  const ProcessResult again = RunDb(L"backups " + Quoted(m_database));
  std::istringstream firstLines(again.strOut);
  std::getline(firstLines, line);
  std::getline(firstLines, line);
  std::istringstream fields(line);
  int number = 0;
  std::string newest;
  fields >> number >> newest;
  EXPECT_EQ(ReadBytes(Backups(std::wstring(newest.begin(), newest.end()))), current);

  // A path, a missing number, damaged or of another version; no file yet.
  const std::wstring elsewhere = m_folder.Path(L"elsewhere.dat");
  struct Case {
    const char* pszName;
    std::optional<std::string> file;  // at `elsewhere`
    std::wstring strBackup;
    DWORD dwExit;
  };
  std::string version2 = before[5];
  version2[0] = 2;
  const Case cases[] = {
      {"a path", before[7], elsewhere, 0},
      {"a number beyond the list", std::nullopt, L"21", 2},
      {"no such file", std::nullopt, m_folder.Path(L"none.dat"), 2},
      {"a damaged file", before[7].substr(0, before[7].size() - 1), elsewhere, 2},
      {"another version", version2, elsewhere, 4},
  };
  for (const Case& c : cases) {
    const std::string kept = *ReadBytes(m_database);
    if (c.file) {
      ASSERT_TRUE(WriteBytes(elsewhere, *c.file));
    }
    const ProcessResult result = RunDb(L"restore " + Quoted(c.strBackup) + L" " + Quoted(m_database));
    EXPECT_EQ(result.dwExitCode, c.dwExit) << c.pszName << ": " << result.strErr;
    EXPECT_EQ(ReadBytes(m_database), c.dwExit == 0 ? *c.file : kept) << c.pszName;
  }
  Reset(std::nullopt);
  ASSERT_TRUE(WriteBytes(elsewhere, before[3]));
  EXPECT_EQ(RunDb(L"restore " + Quoted(elsewhere) + L" " + Quoted(m_database)).dwExitCode, 0u);
  EXPECT_EQ(ReadBytes(m_database), before[3]);
  EXPECT_TRUE(BackupNames(m_folder.Path(L"")).empty());

  // An import over the file makes a backup too.
  const std::wstring csv = m_folder.Path(L"one.csv");
  ASSERT_TRUE(WriteBytes(csv, "category,rank,value,plays\r\nLanguage,,Basque,9\r\n"));
  ASSERT_EQ(RunDb(L"import --replace " + Quoted(csv) + L" " + Quoted(m_database)).dwExitCode, 0u);
  const std::vector<std::wstring> afterImport = BackupNames(m_folder.Path(L""));
  ASSERT_EQ(afterImport.size(), 1u);
  EXPECT_EQ(ReadBytes(Backups(afterImport[0])), before[3]);
}

TEST_F(TallixDbCuration, EveryChangeIsRefusedWhileAPluginObjectLives) {
  const std::string before = EditedFile();
  Reset(before);
  const std::wstring other = m_folder.Path(L"other.dat");
  ASSERT_TRUE(WriteBytes(other, before));
  test::PluginHost host;
  ASSERT_TRUE(host.IsRunning());
  for (const std::wstring& args : {L"merge " + Quoted(other), std::wstring(L"rename --category Title a b"),
                                   std::wstring(L"remove --category Title a"), L"restore " + Quoted(other),
                                   std::wstring(L"merge --dry-run ") + Quoted(other)}) {
    const ProcessResult result = RunDb(args + L" " + Quoted(m_database));
    EXPECT_EQ(result.dwExitCode, 3u) << result.strErr;
    EXPECT_NE(result.strErr.find("running with the Tallix plug-in"), std::string::npos) << result.strErr;
    ExpectWrittenOrKept("plug-in alive", false, before);
  }
}

// Backups copied in from a PC whose clock runs ahead, or made before the
// clock was set back: the new one is never among those pruned, the oldest
// of the others go, and the list says which lie in the future.
TEST_F(TallixDbCuration, ABackupMadeBesideNamesFromALaterClockSurvives) {
  const std::string before = EditedFile();
  Reset(before);
  ASSERT_TRUE(::CreateDirectoryW(m_folder.Path(L"Backups").c_str(), nullptr));
  for (int i = 0; i < 25; ++i) {
    ASSERT_TRUE(WriteBytes(Backups(L"TallixDB-20990101-0000" + std::wstring(i < 10 ? L"0" : L"") +
                                   std::to_wstring(i) + L".dat"),
                           before));
  }
  const ProcessResult result = RunDb(L"rename --category Title a z " + Quoted(m_database));
  ASSERT_EQ(result.dwExitCode, 0u) << result.strErr;
  const size_t at = result.strOut.find("The file as it was: ");
  ASSERT_NE(at, std::string::npos) << result.strOut;
  std::string made = result.strOut.substr(at + 20);
  made.resize(made.find_first_of("\r\n"));
  EXPECT_EQ(ReadBytes(std::wstring(made.begin(), made.end())), before);
  const std::vector<std::wstring> names = BackupNames(m_folder.Path(L""));
  EXPECT_EQ(names.size(), 20u);
  // The oldest of the later ones went.
  EXPECT_FALSE(Exists(Backups(L"TallixDB-20990101-000005.dat")));
  EXPECT_TRUE(Exists(Backups(L"TallixDB-20990101-000006.dat")));

  const ProcessResult listed = RunDb(L"backups " + Quoted(m_database));
  ASSERT_EQ(listed.dwExitCode, 0u) << listed.strErr;
  size_t inTheFuture = 0;
  for (size_t line = listed.strOut.find(" in the future"); line != std::string::npos;
       line = listed.strOut.find(" in the future", line + 1)) {
    ++inTheFuture;
  }
  EXPECT_EQ(inTheFuture, 19u) << listed.strOut;
}

// Another program replaces the file after a command read it: the command
// waits for the writers' lock, which the test holds, then finds the file
// changed, says so, exits with 3 and keeps the other program's file.
TEST_F(TallixDbCuration, EveryChangeRefusesAFileChangedMeanwhile) {
  const std::string before = EditedFile();
  const std::string others = FileOf({{kTitle, u"x", 1}});
  const std::wstring other = m_folder.Path(L"other.dat");
  for (const std::wstring& args : {L"merge " + Quoted(other), std::wstring(L"rename --category Title a b"),
                                   std::wstring(L"remove --category Title a"), L"restore " + Quoted(other)}) {
    SCOPED_TRACE(std::string(args.begin(), args.end()));
    Reset(before);
    ASSERT_TRUE(WriteBytes(other, before));
    std::optional<CWritersLock> lock = CWritersLock::Take(0);
    ASSERT_TRUE(lock);
    test::ChildProcess db;
    ASSERT_TRUE(db.Start(test::BuildPath(TALLIX_DB_EXE), args + L" " + Quoted(m_database)));
    // The saver's new file beside the old one: the command has read the file
    // and waits for the lock.
    ASSERT_TRUE(test::WaitUntil([&] { return Exists(m_database + L".tmp"); }));
    ASSERT_TRUE(WriteBytes(m_database, others));
    lock.reset();
    const ProcessResult result = db.Wait();
    EXPECT_EQ(result.dwExitCode, 3u) << result.strErr;
    EXPECT_NE(result.strErr.find("changed meanwhile"), std::string::npos) << result.strErr;
    EXPECT_EQ(result.strOut.find("Wrote "), std::string::npos) << result.strOut;
    EXPECT_EQ(ReadBytes(m_database), others);
    EXPECT_TRUE(BackupNames(m_folder.Path(L"")).empty());
  }
}

TEST(TallixDbCurationCommandLine, HelpForEachCommand) {
  for (const wchar_t* command : {L"merge", L"rename", L"remove", L"backups", L"restore"}) {
    const ProcessResult result = RunDb(std::wstring(command) + L" --help");
    EXPECT_EQ(result.dwExitCode, 0u) << command;
    EXPECT_EQ(result.strOut.rfind("Usage: tallix-db " + std::string(command, command + wcslen(command)), 0), 0u);
  }
}

}  // namespace
}  // namespace tallix
