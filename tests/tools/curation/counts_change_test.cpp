// The workflow that the Tallix window runs for a change of the counts file
// writes what tallix-db writes for the same change, backup and all; a
// confirmation that says no, and a dry run, write nothing.
#include "tools/curation/counts_change.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "stats/database_codec.h"
#include "stats/memory_stream.h"
#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/testing/child_process.h"
#include "snapshot/tallix_list.h"
#include "text/wide_text.h"
#include "tools/curation/change_words.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

using test::ReadBytes;
using test::WriteBytes;

std::string Bytes(const CPlayDatabase& db) {
  CMemorySink sink;
  EXPECT_TRUE(WriteDatabase(db, sink));
  return std::string(sink.m_bytes.begin(), sink.m_bytes.end());
}

std::string Played(const std::vector<std::pair<std::u16string, int32_t>>& titles) {
  CPlayDatabase db;
  for (const auto& [text, count] : titles) db.AddPlays(0, CSharedString(text), count);
  db.AddPlays(4, CSharedString(u"Ann"), 2);
  return Bytes(db);
}

// The one backup in `folder`'s Backups, or nothing.
std::optional<std::string> OnlyBackup(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  const UniqueFindHandle search(::FindFirstFileW((folder + L"\\Backups\\*.dat").c_str(), &found));
  if (!search) return std::nullopt;
  const std::wstring name = found.cFileName;
  if (::FindNextFileW(search.get(), &found)) return std::nullopt;
  return ReadBytes(folder + L"\\Backups\\" + name);
}

TEST(CountsChange, WritesWhatTallixDbWritesForTheSameChange) {
  const std::string database = Played({{u"Beatles", 5}, {u"The Beatles", 3}, {u"c", 2}, {u"d", 1}});
  const std::string other = Played({{u"BEATLES", 4}, {u"e", 9}});
  struct Case {
    const char* pszName;
    ChangeKind kind;
    std::wstring strArgs;  // tallix-db's, before the database
    std::u16string strValue;
    std::u16string strNewText;
  };
  const Case cases[] = {
      {"merge", ChangeKind::kMerge, L"merge OTHER", u"", u""},
      {"rename into another value", ChangeKind::kRename, L"rename --category Title beatles \"the beatles\"",
       u"beatles", u"the beatles"},
      {"a case fix", ChangeKind::kRename, L"rename --category Title c C", u"c", u"C"},
      {"remove", ChangeKind::kRemove, L"remove --category Title \"The Beatles\"", u"The Beatles", u""},
      {"restore", ChangeKind::kRestore, L"restore OTHER", u"", u""},
  };
  for (const Case& c : cases) {
    test::TempFolder byTool(L"counts_change_tool");
    test::TempFolder byWindow(L"counts_change_window");
    for (const test::TempFolder* pFolder : {&byTool, &byWindow}) {
      ASSERT_TRUE(WriteBytes(pFolder->Path(L"TallixDB.dat"), database));
      ASSERT_TRUE(WriteBytes(pFolder->Path(L"other.dat"), other));
    }
    std::wstring args = c.strArgs;
    if (const size_t at = args.find(L"OTHER"); at != std::wstring::npos) {
      args.replace(at, 5, test::Quoted(byTool.Path(L"other.dat")));
    }
    const test::ProcessResult tool =
        test::RunProcess(test::BuildPath(TALLIX_DB_EXE), args + L" " + test::Quoted(byTool.Path(L"TallixDB.dat")));
    ASSERT_EQ(tool.dwExitCode, 0u) << c.pszName << ": " << tool.strErr;

    ChangeRequest request;
    request.kind = c.kind;
    request.strDatabase = FromWide(byWindow.Path(L"TallixDB.dat").c_str());
    request.strSource = FromWide(byWindow.Path(L"other.dat").c_str());
    request.nCategory = 0;
    request.strValue = c.strValue;
    request.strNewText = c.strNewText;
    // Asked once, with the change made on the store as read.
    int asked = 0;
    ChangeHooks hooks;
    hooks.confirm = [&](const ChangeResult& change) {
      ++asked;
      EXPECT_EQ(change.database.strBytes, database);
      return true;
    };
    const ChangeResult result = RunCountsChange(request, hooks);
    EXPECT_EQ(result.outcome, ChangeOutcome::kDone) << c.pszName;
    EXPECT_EQ(asked, 1) << c.pszName;
    EXPECT_EQ(ReadBytes(byWindow.Path(L"TallixDB.dat")), ReadBytes(byTool.Path(L"TallixDB.dat"))) << c.pszName;
    EXPECT_EQ(OnlyBackup(byWindow.Path(L"")), database) << c.pszName;
    EXPECT_EQ(OnlyBackup(byTool.Path(L"")), database) << c.pszName;
    EXPECT_EQ(ReadBytes(result.strBackup.empty() ? L"" : std::wstring(AsWide(result.strBackup))), database);

    // The undo of the window: the backup restored.
    ChangeRequest undo;
    undo.kind = ChangeKind::kRestore;
    undo.strDatabase = request.strDatabase;
    undo.strSource = CSharedString(result.strBackup);
    EXPECT_EQ(RunCountsChange(undo).outcome, ChangeOutcome::kDone) << c.pszName;
    EXPECT_EQ(ReadBytes(byWindow.Path(L"TallixDB.dat")), database) << c.pszName;
  }
}

TEST(CountsChange, ADeclinedDryRunOrRefusedChangeWritesNothing) {
  test::TempFolder folder(L"counts_change_declined");
  const std::string database = Played({{u"a", 2}, {u"b", 1}});
  ASSERT_TRUE(WriteBytes(folder.Path(L"TallixDB.dat"), database));
  ChangeRequest request;
  request.kind = ChangeKind::kRemove;
  request.strDatabase = FromWide(folder.Path(L"TallixDB.dat").c_str());
  request.strValue = std::u16string(u"A");
  request.moreValues = {u"b"};
  ChangeHooks declining;
  declining.confirm = [](const ChangeResult& change) {
    EXPECT_EQ(change.database.db.m_maps[0].GetCount(), 0);
    return false;
  };
  const ChangeResult declined = RunCountsChange(request, declining);
  EXPECT_EQ(declined.outcome, ChangeOutcome::kDeclined);
  ASSERT_EQ(declined.removals.size(), 2u);
  EXPECT_EQ(declined.removals[0].removed.nCount, 2);
  EXPECT_EQ(declined.removals[1].removed.nCount, 1);
  request.bDryRun = true;
  EXPECT_EQ(RunCountsChange(request).outcome, ChangeOutcome::kDryRun);
  request.bDryRun = false;
  request.moreValues = {u"z", u"b"};  // one of them not counted: none goes, and the removal stops there
  const ChangeResult refused = RunCountsChange(request);
  EXPECT_EQ(refused.outcome, ChangeOutcome::kEditRefused);
  EXPECT_EQ(refused.editRefusal, EditRefusal::kNoSuchValue);
  EXPECT_EQ(refused.removals.size(), 2u);
  EXPECT_EQ(ReadBytes(folder.Path(L"TallixDB.dat")), database);
  EXPECT_FALSE(OnlyBackup(folder.Path(L"")));
}

// What happens inside the write, with the writers' lock held: a save that
// holds the file for a moment is waited for; a player that starts between
// the last check and the move is told of, with the change written; another
// program's replace is refused.
TEST(CountsChange, TheWriteWaitsForAHeldFileAndTellsOfAPlayerThatStarted) {
  test::TempFolder folder(L"counts_change_write");
  const std::string database = Played({{u"a", 2}, {u"b", 1}});
  const std::wstring path = folder.Path(L"TallixDB.dat");
  ChangeRequest request;
  request.kind = ChangeKind::kRename;
  request.strDatabase = FromWide(path.c_str());
  request.strValue = u"a";
  request.strNewText = u"c";

  {
    SCOPED_TRACE("held for a moment at the replace");
    ASSERT_TRUE(WriteBytes(path, database));
    std::thread release;
    UniqueFileHandle held;
    ChangeHooks hooks;
    hooks.confirm = [&](const ChangeResult&) {
      held.reset(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
      EXPECT_TRUE(held);
      release = std::thread([&] {
        ::Sleep(300);
        held.reset();
      });
      return true;
    };
    const ChangeResult result = RunCountsChange(request, hooks);
    release.join();
    EXPECT_EQ(result.outcome, ChangeOutcome::kDone);
    EXPECT_NE(ReadBytes(path), database);
  }
  {
    SCOPED_TRACE("a player that starts between the check and the move");
    ASSERT_TRUE(WriteBytes(path, database));
    UniqueHandle player;
    ChangeHooks hooks;
    hooks.write.beforeMove = [&] { player.reset(::CreateMutexW(nullptr, TRUE, TALLIX_SERVER_MUTEX_NAME)); };
    const ChangeResult result = RunCountsChange(request, hooks);
    EXPECT_EQ(result.outcome, ChangeOutcome::kDonePlayerStarted);
    EXPECT_TRUE(IsWritten(result.outcome));
    EXPECT_NE(ReadBytes(path), database);
    EXPECT_EQ(ReadBytes(std::wstring(AsWide(result.strBackup))), database);
    const std::u16string words = OutcomeWords(request, result, WordsFor::kCommandLine);
    EXPECT_NE(words.find(u"the player started meanwhile"), std::u16string::npos);
    EXPECT_NE(words.find(result.strBackup), std::u16string::npos);
  }
  {
    SCOPED_TRACE("another program's replace after the reading");
    ASSERT_TRUE(WriteBytes(path, database));
    const std::string other = Played({{u"x", 1}});
    ChangeHooks hooks;
    hooks.confirm = [&](const ChangeResult&) { return WriteBytes(path, other); };
    const ChangeResult result = RunCountsChange(request, hooks);
    EXPECT_EQ(result.outcome, ChangeOutcome::kFileChanged);
    EXPECT_EQ(ReadBytes(path), other);
  }
}

}  // namespace
}  // namespace tallix
