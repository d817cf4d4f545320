// The database file at its real place in the application-data folder of the
// test prefix.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "stats/database_file.h"
#include "stats/database_path.h"
#include "tests/stats/database_bytes.h"
#include "text/wide_text.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

using test::ContentsOf;

std::wstring AppDataFolder() {
  wchar_t szFolder[MAX_PATH] = {};
  EXPECT_EQ(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, szFolder), S_OK);
  return szFolder;
}

std::wstring TallixFolder() { return AppDataFolder() + L"\\Tallix"; }
std::wstring DatabaseFile() { return TallixFolder() + L"\\TallixDB.dat"; }
std::wstring TemporaryFile() { return DatabaseFile() + L".tmp"; }

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::optional<std::vector<uint8_t>> ReadAll(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good());
}

struct FindHandleTraits {
  using Type = HANDLE;
  static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) noexcept { ::FindClose(h); }
};

// The names of the files in the folder Tallix, sorted.
std::vector<std::wstring> FilesInTallixFolder() {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  UniqueAny<FindHandleTraits> find(::FindFirstFileW((TallixFolder() + L"\\*").c_str(), &found));
  if (!find) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (::FindNextFileW(find.get(), &found));
  std::sort(names.begin(), names.end());
  return names;
}

// The attribute as Windows reads it; Wine reports a file without write
// permission as read-only.
bool IsReadOnly(const std::wstring& path) {
  const DWORD dwAttributes = ::GetFileAttributesW(path.c_str());
  return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY);
}

void RemoveTallixFolder() {
  for (const std::wstring& name : FilesInTallixFolder()) {
    const std::wstring path = TallixFolder() + L"\\" + name;
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(path.c_str());
  }
  ::RemoveDirectoryW(TallixFolder().c_str());
  ASSERT_FALSE(Exists(TallixFolder()));
}

void Play(CPlayDatabase& db, int category, const char16_t* text) {
  CategoryValues values;
  values[static_cast<size_t>(category)] = {CSharedString(text)};
  db.RecordValues(values);
}

// A store of about 200 KB, so that saving takes several writes.
CPlayDatabase LargeStore() {
  CPlayDatabase db;
  for (int i = 0; i < 3000; ++i) {
    std::u16string text = u"A rather long song title, number ";
    for (int n = i; n > 0; n /= 10) text += static_cast<char16_t>(u'0' + n % 10);
    CategoryValues values;
    values[static_cast<size_t>(i % kCategoryCount)] = {CSharedString(text)};
    db.RecordValues(values);
  }
  return db;
}

class DatabaseFileTest : public ::testing::Test {
 protected:
  void SetUp() override { RemoveTallixFolder(); }
  void TearDown() override { RemoveTallixFolder(); }
};

TEST_F(DatabaseFileTest, ThePathLiesInTheApplicationDataFolderWhichGetsTheFolderTallix) {
  const CSharedString path = GetDatabasePath();
  EXPECT_EQ(std::wstring(AsWide(path)), DatabaseFile());
  EXPECT_TRUE(::GetFileAttributesW(TallixFolder().c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_TRUE(Exists(TallixFolder()));
}

TEST_F(DatabaseFileTest, AtTheFirstStartNothingLoadsAndNothingIsWrittenUnlessCounted) {
  CPlayDatabase db;
  EXPECT_FALSE(db.Load());
  EXPECT_TRUE(Exists(TallixFolder()));
  EXPECT_FALSE(db.m_bDirty);
  EXPECT_TRUE(db.Save());
  EXPECT_FALSE(Exists(DatabaseFile()));
}

TEST_F(DatabaseFileTest, CountsSurviveIntoASecondStore) {
  CPlayDatabase first;
  first.Load();
  Play(first, 0, u"Song (Band)");
  Play(first, 4, u"Band");
  Play(first, 4, u"band");
  EXPECT_TRUE(first.Save());
  EXPECT_FALSE(first.m_bDirty);
  EXPECT_FALSE(Exists(TemporaryFile()));

  CPlayDatabase second;
  EXPECT_TRUE(second.Load());
  EXPECT_FALSE(second.m_bDirty);
  EXPECT_EQ(ContentsOf(second), ContentsOf(first));
  ASSERT_EQ(second.m_lists[4].GetCount(), 1);
  EXPECT_EQ(second.m_lists[4].GetAt(0).nCount, 2);
}

TEST_F(DatabaseFileTest, ClearingWritesTheEmptyStoreOverTheOldFile) {
  CPlayDatabase db;
  Play(db, 2, u"Someone");
  ASSERT_TRUE(db.Save());
  db.ClearAll();
  EXPECT_TRUE(db.Save());
  const auto bytes = ReadAll(DatabaseFile());
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 68u);
}

TEST_F(DatabaseFileTest, AnUnchangedStoreLeavesADamagedFileAlone) {
  ::CreateDirectoryW(TallixFolder().c_str(), nullptr);
  const std::vector<uint8_t> damaged = {1, 9, 0, 0, 0};
  WriteAll(DatabaseFile(), damaged);
  CPlayDatabase db;
  db.m_bDirty = true;
  EXPECT_FALSE(db.Load());
  EXPECT_FALSE(db.m_bDirty);
  EXPECT_TRUE(db.Save());
  EXPECT_EQ(ReadAll(DatabaseFile()), damaged);
}

// Runs hold_file_helper beside this test, which opens `path` with `dwShare`
// and keeps it open until this object goes, or for `dwHoldMs` when given.
class CFileHolder {
 public:
  CFileHolder(const std::wstring& path, DWORD dwShare, std::optional<DWORD> dwHoldMs = std::nullopt) {
    wchar_t szSelf[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, szSelf, MAX_PATH);
    std::wstring helper(szSelf, length);
    helper = helper.substr(0, helper.find_last_of(L'\\') + 1) + L"hold_file_helper.exe";
    std::wstring commandLine = L"\"" + helper + L"\" \"" + path + L"\" " + std::to_wstring(dwShare);
    if (dwHoldMs) commandLine += L" " + std::to_wstring(*dwHoldMs);

    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    UniqueHandle childStdin, childStdout;
    EXPECT_TRUE(::CreatePipe(childStdin.put(), m_stdinWrite.put(), &inherit, 0));
    EXPECT_TRUE(::CreatePipe(m_stdoutRead.put(), childStdout.put(), &inherit, 0));
    ::SetHandleInformation(m_stdinWrite.get(), HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(m_stdoutRead.get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childStdin.get();
    startup.hStdOutput = childStdout.get();
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    const BOOL bStarted = ::CreateProcessW(helper.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                           nullptr, &startup, &process);
    EXPECT_TRUE(bStarted) << ::GetLastError();
    if (!bStarted) return;
    m_process.reset(process.hProcess);
    UniqueHandle thread(process.hThread);
    childStdout.reset();
    char reply[5] = {};
    DWORD dwRead = 0;
    ::ReadFile(m_stdoutRead.get(), reply, 4, &dwRead, nullptr);
    m_bOpen = std::string(reply, dwRead) == "open";
  }
  ~CFileHolder() {
    m_stdinWrite.reset();
    if (m_process) ::WaitForSingleObject(m_process.get(), 10000);
  }
  bool IsOpen() const { return m_bOpen; }

 private:
  UniqueHandle m_stdinWrite, m_stdoutRead, m_process;
  bool m_bOpen = false;
};

TEST_F(DatabaseFileTest, ASaveIsRefusedWhileAnotherProcessHoldsTheFileWithoutDeleteSharing) {
  CPlayDatabase before;
  Play(before, 1, u"Old Album");
  ASSERT_TRUE(before.Save());
  const auto oldBytes = ReadAll(DatabaseFile());
  for (DWORD dwShare : {DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
    CFileHolder holder(DatabaseFile(), dwShare);
    ASSERT_TRUE(holder.IsOpen());
    CPlayDatabase db;
    Play(db, 1, u"New Album");
    EXPECT_FALSE(db.Save()) << dwShare;
    EXPECT_TRUE(db.m_bDirty);
    EXPECT_FALSE(Exists(TemporaryFile()));
    EXPECT_EQ(ReadAll(DatabaseFile()), oldBytes);
  }
  CPlayDatabase after;
  Play(after, 1, u"New Album");
  EXPECT_TRUE(after.Save());
  EXPECT_FALSE(after.m_bDirty);
}

TEST_F(DatabaseFileTest, ASaveWaitsForAFileHeldForAMomentButNotForLong) {
  CPlayDatabase before;
  Play(before, 1, u"Old Album");
  ASSERT_TRUE(before.Save());
  const auto oldBytes = ReadAll(DatabaseFile());

  // Held for 5 s, well past the second of retries: refused, as before.
  {
    CFileHolder holder(DatabaseFile(), FILE_SHARE_READ, 5000);
    ASSERT_TRUE(holder.IsOpen());
    CPlayDatabase db;
    Play(db, 1, u"New Album");
    EXPECT_FALSE(db.Save());
    EXPECT_TRUE(db.m_bDirty);
    EXPECT_FALSE(Exists(TemporaryFile()));
    EXPECT_EQ(ReadAll(DatabaseFile()), oldBytes);
  }
  // Held for 200 ms: the save outlasts the holder.
  {
    CFileHolder holder(DatabaseFile(), FILE_SHARE_READ, 200);
    ASSERT_TRUE(holder.IsOpen());
    CPlayDatabase db;
    Play(db, 1, u"New Album");
    EXPECT_TRUE(db.Save());
    EXPECT_FALSE(db.m_bDirty);
    EXPECT_FALSE(Exists(TemporaryFile()));
    CPlayDatabase loaded;
    EXPECT_TRUE(loaded.Load());
    EXPECT_EQ(ContentsOf(loaded), ContentsOf(db));
  }
}

// A save putting its file in place, or a scanner, holds the file for a
// moment. A load that failed then would start the store empty, and its next
// save would keep only the new plays: it waits, but not for long.
TEST_F(DatabaseFileTest, ALoadWaitsForAFileHeldForAMomentButNotForLong) {
  CPlayDatabase before;
  Play(before, 1, u"Old Album");
  ASSERT_TRUE(before.Save());
  {
    CFileHolder holder(DatabaseFile(), 0);
    ASSERT_TRUE(holder.IsOpen());
    CPlayDatabase db;
    EXPECT_FALSE(db.Load());
    EXPECT_EQ(ContentsOf(db), ContentsOf(CPlayDatabase()));
  }
  {
    CFileHolder holder(DatabaseFile(), 0, 200);
    ASSERT_TRUE(holder.IsOpen());
    CPlayDatabase db;
    EXPECT_TRUE(db.Load());
    EXPECT_EQ(ContentsOf(db), ContentsOf(before));
  }
}

// A replace that fails `nFailures` times with `dwError`, then is made; the
// pauses between the tries are counted, not slept.
class CHeldTargetWriter : public CAtomicFileWriter {
 public:
  CHeldTargetWriter(DWORD dwError, int nFailures) : m_dwError(dwError), m_nFailures(nFailures) {}
  int m_nTries = 0;
  DWORD m_dwPausedMs = 0;

 protected:
  bool ReplaceTarget(const wchar_t* pszFrom, const wchar_t* pszTo) override {
    if (m_nTries++ < m_nFailures) {
      ::SetLastError(m_dwError);
      return false;
    }
    return CAtomicFileWriter::ReplaceTarget(pszFrom, pszTo);
  }
  void WaitBeforeRetry(DWORD dwMilliseconds) override { m_dwPausedMs += dwMilliseconds; }

 private:
  DWORD m_dwError;
  int m_nFailures;
};

TEST_F(DatabaseFileTest, AReplaceIsTriedAgainForAboutASecondOnlyWhileTheFileIsHeld) {
  struct Case {
    const char* pszName;
    DWORD dwError;
    int nFailures;
    bool bSaved;
    int nTries;
  };
  const Case cases[] = {
      {"sharing violation, then free", ERROR_SHARING_VIOLATION, 3, true, 4},
      {"lock violation, then free", ERROR_LOCK_VIOLATION, 1, true, 2},
      {"access denied until the last try", ERROR_ACCESS_DENIED, 6, true, 7},
      {"held past the last try", ERROR_SHARING_VIOLATION, 7, false, 7},
      {"a full disk is not waited for", ERROR_DISK_FULL, 1, false, 1},
      {"a missing folder is not waited for", ERROR_PATH_NOT_FOUND, 1, false, 1},
  };
  CPlayDatabase old;
  Play(old, 3, u"Old Composer");
  ASSERT_TRUE(old.Save());
  const auto oldBytes = ReadAll(DatabaseFile());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    WriteAll(DatabaseFile(), *oldBytes);
    CPlayDatabase db;
    Play(db, 3, u"New Composer");
    {
      CHeldTargetWriter file(c.dwError, c.nFailures);
      EXPECT_EQ(c.bSaved, SaveDatabaseFile(db, GetDatabasePath(), file));
      EXPECT_EQ(c.nTries, file.m_nTries);
      if (c.nTries == 7) {
        EXPECT_GE(file.m_dwPausedMs, 800u);
        EXPECT_LE(file.m_dwPausedMs, 1500u);
      }
    }
    EXPECT_EQ(!c.bSaved, db.m_bDirty);
    EXPECT_FALSE(Exists(TemporaryFile()));
    if (!c.bSaved) {
      EXPECT_EQ(ReadAll(DatabaseFile()), oldBytes);
    }
  }
}

// Fails one chosen step of a save, each with a reason of its own: the n-th
// write (ERROR_DISK_FULL), the flush (ERROR_IO_DEVICE) or the replace
// (ERROR_WRITE_FAULT). Given `pBlocker`, it also opens the temporary file
// there without delete sharing, so that the writer's cleanup fails too, with
// a sharing violation.
class CFailingFileWriter : public CAtomicFileWriter {
 public:
  enum class Step { kWrite, kFlush, kReplace, kNone };
  CFailingFileWriter(Step step, int nWrite, UniqueFileHandle* pBlocker = nullptr)
      : m_step(step), m_nFailingWrite(nWrite), m_pBlocker(pBlocker) {}
  int m_nWrites = 0;

 protected:
  UniqueFileHandle CreateTemporary(const wchar_t* pszPath, DWORD dwDisposition) override {
    if (!m_pBlocker) return CAtomicFileWriter::CreateTemporary(pszPath, dwDisposition);
    // Delete access only, which the writer's own handle shares.
    m_pBlocker->reset(::CreateFileW(pszPath, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, dwDisposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_TRUE(*m_pBlocker) << ::GetLastError();
    return CAtomicFileWriter::CreateTemporary(pszPath, OPEN_EXISTING);
  }
  bool WriteBytes(HANDLE hFile, const void* pBytes, DWORD size) override {
    if (m_step == Step::kWrite && m_nWrites == m_nFailingWrite) {
      // Half a buffer reaches the disk first, as when the disk fills up.
      CAtomicFileWriter::WriteBytes(hFile, pBytes, size / 2);
      ::SetLastError(ERROR_DISK_FULL);
      return false;
    }
    ++m_nWrites;
    return CAtomicFileWriter::WriteBytes(hFile, pBytes, size);
  }
  bool FlushToDisk(HANDLE hFile) override {
    if (m_step != Step::kFlush) return CAtomicFileWriter::FlushToDisk(hFile);
    ::SetLastError(ERROR_IO_DEVICE);
    return false;
  }
  bool ReplaceTarget(const wchar_t* pszFrom, const wchar_t* pszTo) override {
    if (m_step != Step::kReplace) return CAtomicFileWriter::ReplaceTarget(pszFrom, pszTo);
    // A failure that waiting would not mend.
    ::SetLastError(ERROR_WRITE_FAULT);
    return false;
  }

 private:
  Step m_step;
  int m_nFailingWrite;
  UniqueFileHandle* m_pBlocker;
};

TEST_F(DatabaseFileTest, AFailureAtAnyStepOfASaveLeavesTheOldFileAndTheMark) {
  CPlayDatabase old;
  Play(old, 3, u"Old Composer");
  ASSERT_TRUE(old.Save());
  const auto oldBytes = ReadAll(DatabaseFile());
  const CSharedString path = GetDatabasePath();

  CPlayDatabase db = LargeStore();
  // A save that fails nowhere tells how many writes there are to fail.
  CFailingFileWriter counting(CFailingFileWriter::Step::kNone, 0);
  CPlayDatabase copy = LargeStore();
  ASSERT_TRUE(SaveDatabaseFile(copy, path, counting));
  ASSERT_GT(counting.m_nWrites, 2);
  WriteAll(DatabaseFile(), *oldBytes);

  struct Failure {
    CFailingFileWriter::Step step;
    int nWrite;
  };
  std::vector<Failure> failures = {{CFailingFileWriter::Step::kFlush, 0}, {CFailingFileWriter::Step::kReplace, 0}};
  for (int n = 0; n < counting.m_nWrites; ++n) failures.push_back({CFailingFileWriter::Step::kWrite, n});
  for (const Failure& failure : failures) {
    {
      CFailingFileWriter file(failure.step, failure.nWrite);
      EXPECT_FALSE(SaveDatabaseFile(db, path, file));
    }
    SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(failure.step) << " write " << failure.nWrite);
    EXPECT_TRUE(db.m_bDirty);
    EXPECT_EQ(ReadAll(DatabaseFile()), oldBytes);
    EXPECT_FALSE(Exists(TemporaryFile()));
  }
}

TEST_F(DatabaseFileTest, AFailedSaveTellsItsOwnReasonWhateverItsCleanupMeets) {
  CPlayDatabase old;
  Play(old, 3, u"Old Composer");
  ASSERT_TRUE(old.Save());
  const auto oldBytes = ReadAll(DatabaseFile());
  const std::pair<CFailingFileWriter::Step, DWORD> cases[] = {
      {CFailingFileWriter::Step::kWrite, ERROR_DISK_FULL},
      {CFailingFileWriter::Step::kFlush, ERROR_IO_DEVICE},
      {CFailingFileWriter::Step::kReplace, ERROR_WRITE_FAULT},
  };
  for (const auto& [step, dwError] : cases) {
    SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(step));
    CPlayDatabase db;
    Play(db, 3, u"New Composer");
    UniqueFileHandle blocker;
    {
      CFailingFileWriter file(step, 0, &blocker);
      EXPECT_FALSE(SaveDatabaseFile(db, GetDatabasePath(), file));
      EXPECT_EQ(::GetLastError(), dwError);
    }
    // The writer is gone and its cleanup failed: the reason is still the step's.
    EXPECT_EQ(::GetLastError(), dwError);
    EXPECT_TRUE(Exists(TemporaryFile()));
    blocker.reset();
    ::DeleteFileW(TemporaryFile().c_str());
    EXPECT_TRUE(db.m_bDirty);
    EXPECT_EQ(ReadAll(DatabaseFile()), oldBytes);
  }
}

TEST_F(DatabaseFileTest, ASuccessfulSaveWritesExactlyTheFormat) {
  CPlayDatabase db;
  Play(db, 0, u"Abc");
  ASSERT_TRUE(db.Save());
  test::DatabaseBytes expected;
  expected.Header(7).Section(0, 1, 1).Record(u"Abc", 1).Record(u"Abc", 1);
  for (uint8_t index = 1; index < 7; ++index) expected.Section(index, 0, 0);
  EXPECT_EQ(ReadAll(DatabaseFile()), expected.Bytes());
}

// A writer held to the rules of Windows where Wine is more lenient (as root
// it writes over read-only files): an existing read-only file is not opened
// for writing, nor a hidden or system one overwritten, and a read-only target
// is not replaced. At every write and at the replace it checks that the
// database file still holds its old bytes, and that the temporary file lies
// in the database file's folder.
class CWindowsRulesWriter : public CAtomicFileWriter {
 public:
  explicit CWindowsRulesWriter(std::optional<std::vector<uint8_t>> oldBytes) : m_oldBytes(std::move(oldBytes)) {}
  int m_nChecks = 0;

 protected:
  UniqueFileHandle CreateTemporary(const wchar_t* pszPath, DWORD dwDisposition) override {
    const DWORD dwAttributes = ::GetFileAttributesW(pszPath);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES &&
        ((dwAttributes & FILE_ATTRIBUTE_READONLY) ||
         (dwDisposition == CREATE_ALWAYS && (dwAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))))) {
      ::SetLastError(ERROR_ACCESS_DENIED);
      return UniqueFileHandle();
    }
    return CAtomicFileWriter::CreateTemporary(pszPath, dwDisposition);
  }
  bool WriteBytes(HANDLE hFile, const void* pBytes, DWORD size) override {
    ExpectOldFile();
    return CAtomicFileWriter::WriteBytes(hFile, pBytes, size);
  }
  bool ReplaceTarget(const wchar_t* pszFrom, const wchar_t* pszTo) override {
    ExpectOldFile();
    const std::wstring from(pszFrom), to(pszTo);
    EXPECT_EQ(from.substr(0, from.find_last_of(L'\\')), to.substr(0, to.find_last_of(L'\\')));
    if (IsReadOnly(to)) {
      ::SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    return CAtomicFileWriter::ReplaceTarget(pszFrom, pszTo);
  }
  void WaitBeforeRetry(DWORD) override {}

 private:
  void ExpectOldFile() {
    ++m_nChecks;
    EXPECT_EQ(ReadAll(DatabaseFile()), m_oldBytes) << "the database file changed before the new one was complete";
  }

  std::optional<std::vector<uint8_t>> m_oldBytes;
};

// What a backup tool or a user may have set on a leftover temporary file.
constexpr DWORD kLeftoverAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// The file a save of one play of `title` in category 0 writes.
std::vector<uint8_t> OnePlayFile(const char16_t* title) {
  test::DatabaseBytes bytes;
  bytes.Header(7).Section(0, 1, 1).Record(title, 1).Record(title, 1);
  for (uint8_t index = 1; index < 7; ++index) bytes.Section(index, 0, 0);
  return bytes.Bytes();
}

// What a killed save leaves in the temporary file: the start of a larger store.
std::vector<uint8_t> StartOfALargeFile() {
  CPlayDatabase large = LargeStore();
  EXPECT_TRUE(large.Save());
  std::vector<uint8_t> bytes = ReadAll(DatabaseFile()).value_or(std::vector<uint8_t>());
  ::DeleteFileW(DatabaseFile().c_str());
  bytes.resize(std::min<size_t>(bytes.size(), 4000));
  return bytes;
}

TEST_F(DatabaseFileTest, AKilledSavesLeftoverNeverCostsALaterSaveItsCounts) {
  const std::vector<uint8_t> partial = StartOfALargeFile();
  ASSERT_GT(partial.size(), OnePlayFile(u"Later Title").size());
  struct Case {
    const char* pszName;
    bool bLeftover;
    std::vector<uint8_t> leftover;
    DWORD dwAttributes;
    std::optional<DWORD> dwHolderShare;  // another process holds the leftover
  };
  const Case cases[] = {
      {"no leftover", false, {}, 0, std::nullopt},
      {"an empty leftover", true, {}, FILE_ATTRIBUTE_NORMAL, std::nullopt},
      {"a partial leftover, longer than the new file", true, partial, FILE_ATTRIBUTE_NORMAL, std::nullopt},
      {"a read-only leftover", true, partial, FILE_ATTRIBUTE_READONLY, std::nullopt},
      {"a hidden leftover", true, partial, FILE_ATTRIBUTE_HIDDEN, std::nullopt},
      {"a system leftover", true, partial, FILE_ATTRIBUTE_SYSTEM, std::nullopt},
      {"a hidden system leftover", true, {}, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, std::nullopt},
      {"a read-only system leftover", true, {}, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM, std::nullopt},
      {"a read-only hidden leftover, as a backup restores it", true, {},
       FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE, std::nullopt},
      {"a leftover held without sharing", true, partial, FILE_ATTRIBUTE_NORMAL, DWORD{0}},
      {"a leftover held by a scanner that shares it", true, {}, FILE_ATTRIBUTE_NORMAL,
       DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE}},
  };
  for (const bool bWindowsRules : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.pszName << (bWindowsRules ? ", Windows' rules" : ", the plug-in's save"));
      RemoveTallixFolder();
      CPlayDatabase old;
      Play(old, 0, u"Old Title");
      ASSERT_TRUE(old.Save());
      if (c.bLeftover) {
        WriteAll(TemporaryFile(), c.leftover);
        ASSERT_TRUE(::SetFileAttributesW(TemporaryFile().c_str(), c.dwAttributes));
        ASSERT_EQ(::GetFileAttributesW(TemporaryFile().c_str()) & kLeftoverAttributes,
                  c.dwAttributes & kLeftoverAttributes);
      }
      std::optional<CFileHolder> holder;
      if (c.dwHolderShare) {
        holder.emplace(TemporaryFile(), *c.dwHolderShare);
        ASSERT_TRUE(holder->IsOpen());
      }
      // This save, and the next one, each replace the file whole.
      for (const char16_t* title : {u"New Title", u"Later Title"}) {
        CPlayDatabase db;
        Play(db, 0, title);
        if (bWindowsRules) {
          CWindowsRulesWriter file(ReadAll(DatabaseFile()));
          EXPECT_TRUE(SaveDatabaseFile(db, GetDatabasePath(), file));
          EXPECT_GT(file.m_nChecks, 1);
        } else {
          EXPECT_TRUE(db.Save());
        }
        EXPECT_FALSE(db.m_bDirty);
        EXPECT_EQ(ReadAll(DatabaseFile()), OnePlayFile(title));
        EXPECT_EQ(::GetFileAttributesW(DatabaseFile().c_str()) & kLeftoverAttributes, 0u);
        // Nothing of the save's own stays; a held leftover is not its own.
        std::vector<std::wstring> expectedFiles = {L"TallixDB.dat"};
        if (c.dwHolderShare) expectedFiles.push_back(L"TallixDB.dat.tmp");
        EXPECT_EQ(FilesInTallixFolder(), expectedFiles);
      }
    }
  }
}

TEST_F(DatabaseFileTest, AFailedSaveBesideAHeldLeftoverLeavesNothingOfItsOwn) {
  CPlayDatabase old;
  Play(old, 0, u"Old Title");
  ASSERT_TRUE(old.Save());
  const auto oldBytes = ReadAll(DatabaseFile());
  WriteAll(TemporaryFile(), {});
  CFileHolder holder(TemporaryFile(), 0);
  ASSERT_TRUE(holder.IsOpen());
  for (const auto step : {CFailingFileWriter::Step::kWrite, CFailingFileWriter::Step::kReplace}) {
    CPlayDatabase db;
    Play(db, 0, u"New Title");
    {
      CFailingFileWriter file(step, 0);
      EXPECT_FALSE(SaveDatabaseFile(db, GetDatabasePath(), file));
    }
    EXPECT_TRUE(db.m_bDirty);
    EXPECT_EQ(ReadAll(DatabaseFile()), oldBytes);
    EXPECT_EQ(FilesInTallixFolder(), (std::vector<std::wstring>{L"TallixDB.dat", L"TallixDB.dat.tmp"}));
  }
}

// Records the temporary files it creates.
class CRecordingWriter : public CAtomicFileWriter {
 public:
  std::vector<std::wstring> m_created;

 protected:
  UniqueFileHandle CreateTemporary(const wchar_t* pszPath, DWORD dwDisposition) override {
    UniqueFileHandle file = CAtomicFileWriter::CreateTemporary(pszPath, dwDisposition);
    if (file) m_created.push_back(pszPath);
    return file;
  }
};

TEST_F(DatabaseFileTest, AnotherTemporaryNameIsTakenOnlyWhereNoFileIsYet) {
  CPlayDatabase old;
  Play(old, 0, u"Old Title");
  ASSERT_TRUE(old.Save());
  WriteAll(TemporaryFile(), {});
  CFileHolder holder(TemporaryFile(), 0);
  ASSERT_TRUE(holder.IsOpen());
  const std::wstring prefix = L"TallixDB.dat." + std::to_wstring(::GetCurrentProcessId());
  const std::wstring planted = TallixFolder() + L"\\" + prefix + L"-1.tmp";
  const std::vector<uint8_t> notOurs = {'n', 'o', 't', ' ', 'o', 'u', 'r', 's'};
  WriteAll(planted, notOurs);

  CPlayDatabase db;
  Play(db, 0, u"New Title");
  CRecordingWriter file;
  EXPECT_TRUE(SaveDatabaseFile(db, GetDatabasePath(), file));
  EXPECT_EQ(file.m_created, (std::vector<std::wstring>{TallixFolder() + L"\\" + prefix + L"-2.tmp"}));
  EXPECT_EQ(ReadAll(DatabaseFile()), OnePlayFile(u"New Title"));
  EXPECT_EQ(ReadAll(planted), notOurs);
  EXPECT_EQ(FilesInTallixFolder(), (std::vector<std::wstring>{L"TallixDB.dat", prefix + L"-1.tmp", L"TallixDB.dat.tmp"}));
}

// A save whose replace runs `beforeReplace` first, once.
class CSteppedWriter : public CAtomicFileWriter {
 public:
  std::function<void()> beforeReplace;

 protected:
  bool ReplaceTarget(const wchar_t* pszFrom, const wchar_t* pszTo) override {
    if (auto step = std::exchange(beforeReplace, nullptr)) step();
    return CAtomicFileWriter::ReplaceTarget(pszFrom, pszTo);
  }
  void WaitBeforeRetry(DWORD) override {}
};

// The 32-bit and the 64-bit player closing at the same moment, both saving
// through the same temporary name: the second has written its file and
// waits to move it when the first moves its own.
TEST_F(DatabaseFileTest, TwoSavesAtOnceEachReportOnlyTheirOwnBytes) {
  CPlayDatabase first, second;
  Play(first, 0, u"First Player");
  Play(second, 0, u"Second Player");
  UniqueHandle secondReady(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  UniqueHandle secondGo(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  CSteppedWriter firstFile, secondFile;
  secondFile.beforeReplace = [&] {
    ::SetEvent(secondReady.get());
    EXPECT_EQ(::WaitForSingleObject(secondGo.get(), 10000), WAIT_OBJECT_0);
  };
  bool bSecondSaved = false;
  std::thread secondSaver;
  firstFile.beforeReplace = [&] {
    secondSaver = std::thread([&] { bSecondSaved = SaveDatabaseFile(second, GetDatabasePath(), secondFile); });
    EXPECT_EQ(::WaitForSingleObject(secondReady.get(), 10000), WAIT_OBJECT_0);
  };
  const bool bFirstSaved = SaveDatabaseFile(first, GetDatabasePath(), firstFile);
  const auto afterFirst = ReadAll(DatabaseFile());
  ::SetEvent(secondGo.get());
  if (secondSaver.joinable()) secondSaver.join();
  const auto afterSecond = ReadAll(DatabaseFile());

  // Neither reports the other's bytes as its own save; here both are saved,
  // one after the other.
  EXPECT_TRUE(bFirstSaved);
  EXPECT_EQ(afterFirst, OnePlayFile(u"First Player"));
  EXPECT_TRUE(bSecondSaved);
  EXPECT_EQ(afterSecond, OnePlayFile(u"Second Player"));
  EXPECT_EQ(FilesInTallixFolder(), std::vector<std::wstring>{L"TallixDB.dat"});
}

}  // namespace
}  // namespace tallix
