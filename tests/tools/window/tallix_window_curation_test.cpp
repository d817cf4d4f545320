// The window's changes of the counts by hand, driven as a user drives them:
// rename, merge, the removal of two values, undo, the counts of another
// file added and a backup restored. Each leaves the file byte for byte as
// tallix-db leaves a copy of it for the same change; and while a plug-in
// object lives, each says why it cannot run and writes nothing.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "stats/atomic_file_writer.h"
#include "stats/database_file.h"
#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/testing/child_process.h"
#include "tests/tools/testing/plugin_host.h"
#include "tests/tools/testing/store_plays.h"
#include "tests/tools/window/dialog_reading.h"
#include "tests/tools/window/window_driver.h"
#include "tests/ui/screenshot.h"
#include "text/wide_text.h"
#include "tools/window/backup_list_dialog.h"
#include "tools/window/dpi_support.h"
#include "tools/window/help_actions.h"
#include "tools/window/merge_summary_dialog.h"
#include "tools/window/rename_dialog.h"
#include "tools/window/window_ids.h"

namespace tallix::test {
namespace {

constexpr int kArtistTab = 4;

bool SaveStore(CPlayDatabase db, const std::wstring& file) {
  CAtomicFileWriter writer;
  db.m_bDirty = true;
  return SaveDatabaseFile(db, FromWide(file.c_str()), writer);
}

// Five artists, two of them the same band under two names.
CPlayDatabase Artists() {
  CPlayDatabase db;
  Play(db, 0, u"Paper Lanterns", 2);
  Play(db, kArtistTab, u"The Beatles", 5);
  Play(db, kArtistTab, u"Cy", 4);
  Play(db, kArtistTab, u"Beatles", 3);
  Play(db, kArtistTab, u"Ann", 2);
  Play(db, kArtistTab, u"Ben", 1);
  return db;
}

std::string Utf8(const std::wstring& text) {
  std::string bytes(static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr)),
                    '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
  bytes.pop_back();
  return bytes;
}

class TallixWindowCuration : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SaveStore(Artists(), m_database));
    ASSERT_TRUE(::CopyFileW(m_database.c_str(), m_reference.c_str(), FALSE));
  }

  WindowOptions Options() const {
    WindowOptions options;
    options.strDatabasePath = FromWide(m_database.c_str());
    return options;
  }

  // tallix-db with these arguments on the reference copy; its exit code.
  DWORD TallixDb(const std::wstring& arguments) const {
    const ProcessResult result = RunProcess(BuildPath(TALLIX_DB_EXE), arguments + L" " + Quoted(m_reference));
    EXPECT_EQ(result.dwExitCode, 0u) << result.strErr;
    return result.dwExitCode;
  }

  // Selects exactly these values of the list, as clicks with Ctrl do.
  static bool Select(const WindowUnderTest& window, const std::vector<std::wstring>& values) {
    HWND hList = window.Control(IDC_VALUES);
    const std::vector<ShownRow> rows = window.Rows();
    DWORD_PTR result = 0;
    size_t found = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      bool bWanted = false;
      for (const std::wstring& value : values) bWanted = bWanted || rows[i].strValue == value;
      found += bWanted ? 1 : 0;
      LVITEMW item{};
      item.stateMask = LVIS_SELECTED | (bWanted ? LVIS_FOCUSED : 0u);
      item.state = bWanted ? item.stateMask : 0u;
      ::SendMessageTimeoutW(hList, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item), SMTO_ABORTIFHUNG, kWaitMs,
                            &result);
    }
    return found == values.size();
  }

  // Waits until the window shows the file with these bytes.
  bool ShowsFile(const WindowUnderTest& window, const std::optional<std::string>& bytes) const {
    return WindowUnderTest::WaitFor([&] { return ReadBytes(m_database) == bytes; }) && window.Sync();
  }

  TempFolder m_folder{L"tallix_window_curation"};
  TempFolder m_referenceFolder{L"tallix_window_curation_reference"};  // its own Backups
  const std::wstring m_database = m_folder.Path(L"TallixDB.dat");
  const std::wstring m_reference = m_referenceFolder.Path(L"TallixDB.dat");
};

TEST_F(TallixWindowCuration, EachChangeWritesWhatTallixDbWritesAndUndoGoesBackInOrder) {
  WindowUnderTest window(Options());
  ASSERT_NE(window.Window(), nullptr);
  window.SelectTab(kArtistTab);
  std::vector<std::optional<std::string>> before;  // the file before each change

  // A new name, then a merge: the dialog says so as the text is typed, with both counts.
  struct Rename {
    std::wstring strOld, strNew, strNotice, strButton;
  } const renames[] = {
      {L"Cy", L"Cyrus", L"Artist: \"Cy\" (4 plays) is renamed \"Cyrus\".", L"Rename"},
      {L"Beatles", L"the beatles",
       L"Artist: \"Beatles\" (3 plays) merges into \"The Beatles\" (5 plays), which then has 8 plays.", L"Merge"},
  };
  for (const Rename& rename : renames) {
    SCOPED_TRACE(Utf8(rename.strNew));
    ASSERT_TRUE(Select(window, {rename.strOld}));
    before.push_back(ReadBytes(m_database));
    window.PressKey(VK_F2, false, [] { return true; });
    const HWND hDlg = window.WaitForDialog(kRenameTitle);
    ASSERT_NE(hDlg, nullptr);
    EXPECT_EQ(DialogText(hDlg, IDC_RENAME_TEXT), rename.strOld);
    EXPECT_EQ(DialogText(hDlg, IDC_RENAME_NOTICE), L"");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, IDOK)));  // nothing changed yet
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(::GetDlgItem(hDlg, IDC_RENAME_TEXT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""),
                          SMTO_ABORTIFHUNG, kWaitMs, &result);
    EXPECT_EQ(DialogText(hDlg, IDC_RENAME_NOTICE), L"The new text is empty.");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, IDOK)));
    ::SendMessageTimeoutW(::GetDlgItem(hDlg, IDC_RENAME_TEXT), WM_SETTEXT, 0,
                          reinterpret_cast<LPARAM>(rename.strNew.c_str()), SMTO_ABORTIFHUNG, kWaitMs, &result);
    EXPECT_EQ(DialogText(hDlg, IDC_RENAME_NOTICE), rename.strNotice);
    EXPECT_EQ(DialogText(hDlg, IDOK), rename.strButton);
    PressButton(hDlg, IDOK);
    ASSERT_EQ(TallixDb(L"rename --category Artist " + Quoted(rename.strOld) + L" " + Quoted(rename.strNew)), 0u);
    EXPECT_TRUE(ShowsFile(window, ReadBytes(m_reference)));
    // The status line says what was done, and the value that holds the plays
    // is the one selected.
    EXPECT_EQ(window.StatusPart(0), rename.strNotice);
    const std::vector<int> selected = window.SelectedRows();
    ASSERT_EQ(selected.size(), 1u);
    const std::wstring holder = rename.strButton == L"Merge" ? L"The Beatles" : rename.strNew;
    EXPECT_EQ(window.Rows()[static_cast<size_t>(selected[0])].strValue, holder);
    // Undo's item names the change it undoes.
    HMENU hEdit = ::GetSubMenu(::GetMenu(window.Window()), 1);
    DWORD_PTR done = 0;
    ::SendMessageTimeoutW(window.Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hEdit), 1, SMTO_ABORTIFHUNG,
                          kWaitMs, &done);
    wchar_t szUndo[128] = {};
    ::GetMenuStringW(hEdit, IDM_UNDO, szUndo, 128, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(szUndo), L"&Undo Rename of Artist \"" + rename.strOld + L"\"\tCtrl+Z");
  }
  const std::vector<ShownRow> merged = {
      {L"1", L"The Beatles", L"8"}, {L"2", L"Cyrus", L"4"}, {L"3", L"Ann", L"2"}, {L"4", L"Ben", L"1"}};
  EXPECT_EQ(window.Rows(), merged);

  // Two values at once, after one question that names both.
  ASSERT_TRUE(Select(window, {L"Ann", L"Ben"}));
  before.push_back(ReadBytes(m_database));
  ASSERT_EQ(window.FocusedControl(), window.Control(IDC_VALUES));
  window.PressKey(VK_DELETE, false, [] { return true; });
  const HWND hBox = window.WaitForDialog(L"Tallix");
  ASSERT_NE(hBox, nullptr);
  const std::wstring question = MessageText(hBox);
  EXPECT_NE(question.find(L"Remove these 2 values of Artist with their 3 plays?"), std::wstring::npos);
  EXPECT_NE(question.find(L"Artist: \"Ann\" is removed with its 2 plays."), std::wstring::npos);
  EXPECT_NE(question.find(L"Artist: \"Ben\" is removed with its 1 play."), std::wstring::npos);
  PressButton(hBox, IDYES);
  ASSERT_EQ(TallixDb(L"remove --category Artist Ann"), 0u);
  ASSERT_EQ(TallixDb(L"remove --category Artist Ben"), 0u);
  EXPECT_TRUE(ShowsFile(window, ReadBytes(m_reference)));
  EXPECT_EQ(window.Rows().size(), 2u);

  // Undo, once per change, the last first, each saying what it undid; then
  // there is nothing to undo.
  const wchar_t* const undone[] = {L"Undid Rename of Artist \"Cy\".", L"Undid Rename of Artist \"Beatles\".",
                                   L"Undid Removal of Artist \"Ann\" and 1 more."};
  for (size_t step = before.size(); step-- > 0;) {
    SCOPED_TRACE(step);
    window.PressKey('Z', true, [&] { return ReadBytes(m_database) == before[step]; });
    EXPECT_TRUE(ShowsFile(window, before[step]));
    EXPECT_EQ(window.StatusPart(0), undone[step]);
  }
  HMENU hEdit = ::GetSubMenu(::GetMenu(window.Window()), 1);
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(window.Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hEdit), 1, SMTO_ABORTIFHUNG,
                        kWaitMs, &result);
  EXPECT_NE(::GetMenuState(hEdit, IDM_UNDO, MF_BYCOMMAND) & MF_GRAYED, 0u);

  // Another program writes after a change: its undo would lose what was
  // written, and writes nothing. Also when the file keeps its size and last
  // write, which most rewrites keep, and coarse file systems' times hide.
  struct Write {
    const char* pszName;
    std::function<void()> write;
  } const writes[] = {
      {"a save of the player", [&] { ASSERT_TRUE(SaveStore(Artists(), m_database)); }},
      {"other bytes of the same size and last write",
       [&] {
         std::string bytes = *ReadBytes(m_database);
         FILETIME written{};
         {
           const UniqueFileHandle file(::CreateFileW(m_database.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                     OPEN_EXISTING, 0, nullptr));
           ASSERT_TRUE(::GetFileTime(file.get(), nullptr, nullptr, &written));
         }
         bytes[bytes.size() - 3] ^= 1;  // a unit of the last text
         ASSERT_TRUE(WriteBytes(m_database, bytes));
         const UniqueFileHandle file(
             ::CreateFileW(m_database.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
         ASSERT_TRUE(::SetFileTime(file.get(), nullptr, nullptr, &written));
       }},
  };
  for (const Write& write : writes) {
    SCOPED_TRACE(write.pszName);
    ASSERT_TRUE(Select(window, {L"Ben"}));
    const std::optional<std::string> unchanged = ReadBytes(m_database);
    window.Command(IDM_REMOVE);
    HWND hQuestion = window.WaitForDialog(L"Tallix");
    ASSERT_NE(hQuestion, nullptr);
    PressButton(hQuestion, IDYES);
    ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return ReadBytes(m_database) != unchanged; }));
    window.Sync();
    write.write();
    const std::optional<std::string> saved = ReadBytes(m_database);
    window.Command(IDM_UNDO);
    hQuestion = window.WaitForDialog(L"Tallix");
    ASSERT_NE(hQuestion, nullptr);
    EXPECT_NE(MessageText(hQuestion).find(L"was written since this window's last change"), std::wstring::npos)
        << Utf8(MessageText(hQuestion));
    PressButton(hQuestion, IDOK);
    window.Sync();
    EXPECT_EQ(ReadBytes(m_database), saved);
  }
}

// Another program writes between two of the window's changes: the second
// is undone, and the first no longer can be, since its backup would put
// back what came before the other program's write.
TEST_F(TallixWindowCuration, AWriteBetweenTwoChangesEndsTheUndoChain) {
  WindowUnderTest window(Options());
  ASSERT_NE(window.Window(), nullptr);
  window.SelectTab(kArtistTab);
  const auto remove = [&](const wchar_t* pszValue) {
    ASSERT_TRUE(Select(window, {pszValue}));
    const std::optional<std::string> before = ReadBytes(m_database);
    window.Command(IDM_REMOVE);
    const HWND hQuestion = window.WaitForDialog(L"Tallix");
    ASSERT_NE(hQuestion, nullptr);
    PressButton(hQuestion, IDYES);
    ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return ReadBytes(m_database) != before; }));
    window.Sync();
  };
  remove(L"Ben");
  CPlayDatabase others = Artists();
  others.AddPlays(kArtistTab, CSharedString(u"Dee"), 1);
  ASSERT_TRUE(SaveStore(std::move(others), m_database));
  const std::optional<std::string> othersWrite = ReadBytes(m_database);
  remove(L"Ann");
  window.PressKey('Z', true, [&] { return ReadBytes(m_database) == othersWrite; });
  window.Sync();
  EXPECT_EQ(ReadBytes(m_database), othersWrite);
  HMENU hEdit = ::GetSubMenu(::GetMenu(window.Window()), 1);
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(window.Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hEdit), 1, SMTO_ABORTIFHUNG,
                        kWaitMs, &result);
  EXPECT_NE(::GetMenuState(hEdit, IDM_UNDO, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

// A save while the Rename dialog is open makes its new text a counted value:
// the rename would now be a merge, so the window asks again, and No writes
// nothing.
TEST_F(TallixWindowCuration, ARenameWhoseTargetChangedAsksAgain) {
  WindowUnderTest window(Options());
  ASSERT_NE(window.Window(), nullptr);
  window.SelectTab(kArtistTab);
  ASSERT_TRUE(Select(window, {L"Cy"}));
  window.Command(IDM_RENAME);
  const HWND hDlg = window.WaitForDialog(kRenameTitle);
  ASSERT_NE(hDlg, nullptr);
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(::GetDlgItem(hDlg, IDC_RENAME_TEXT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Cyrus"),
                        SMTO_ABORTIFHUNG, kWaitMs, &result);
  EXPECT_EQ(DialogText(hDlg, IDOK), L"Rename");
  CPlayDatabase saved = Artists();
  Play(saved, kArtistTab, u"Cyrus", 7);
  ASSERT_TRUE(SaveStore(std::move(saved), m_database));
  const std::optional<std::string> bytes = ReadBytes(m_database);
  PressButton(hDlg, IDOK);
  const HWND hQuestion = window.WaitForDialog(L"Tallix");
  ASSERT_NE(hQuestion, nullptr);
  const std::wstring question = MessageText(hQuestion);
  EXPECT_NE(question.find(L"changed while the dialog was open"), std::wstring::npos) << Utf8(question);
  EXPECT_NE(question.find(L"merges into \"Cyrus\" (7 plays)"), std::wstring::npos) << Utf8(question);
  PressButton(hQuestion, IDNO);
  window.Sync();
  EXPECT_EQ(ReadBytes(m_database), bytes);
}

TEST_F(TallixWindowCuration, AddsAnotherFilesCountsAndRestoresABackupAsTallixDbDoes) {
  CPlayDatabase other;
  Play(other, kArtistTab, u"BEN", 6);
  Play(other, kArtistTab, u"Dora", 2);
  Play(other, 5, u"Indie Folk", 3);
  const std::wstring otherFile = m_referenceFolder.Path(L"other.dat");
  ASSERT_TRUE(SaveStore(other, otherFile));
  WindowUnderTest window(Options());
  ASSERT_NE(window.Window(), nullptr);

  // The Open dialog, then tallix-db merge's summary and a question.
  const ProcessResult dryRun = RunProcess(BuildPath(TALLIX_DB_EXE), L"merge --dry-run " + Quoted(otherFile) + L" " +
                                                                        Quoted(m_reference));
  ASSERT_EQ(dryRun.dwExitCode, 0u) << dryRun.strErr;
  const size_t tableStart = dryRun.strOut.find("Category");
  const size_t tableEnd = dryRun.strOut.find("\n\n", tableStart);
  ASSERT_NE(tableEnd, std::string::npos) << dryRun.strOut;
  std::string table = dryRun.strOut.substr(tableStart, tableEnd + 1 - tableStart);
  for (size_t at = 0; (at = table.find("\r\n", at)) != std::string::npos;) table.erase(at, 1);
  const std::optional<std::string> unchanged = ReadBytes(m_database);
  window.Command(IDM_ADD_FROM_FILE);
  const HWND hOpen = window.WaitForDialog(kAddFromFileTitle);
  ASSERT_NE(hOpen, nullptr);
  HWND hName = ::GetDlgItem(hOpen, 0x47C);  // cmb13, or edt1
  if (!hName) hName = ::GetDlgItem(hOpen, 0x480);
  ASSERT_NE(hName, nullptr);
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(hName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(otherFile.c_str()), SMTO_ABORTIFHUNG, kWaitMs,
                        &result);
  PressButton(hOpen, IDOK);
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return !::IsWindow(hOpen); }));
  const HWND hSummary = window.WaitForDialog(kAddFromFileTitle);
  ASSERT_NE(hSummary, nullptr);
  // tallix-db's table, a row per category, as the list's rows.
  std::string shown = "Category Values added Values raised Plays added\n";
  for (const std::vector<std::wstring>& row : ListRows(::GetDlgItem(hSummary, IDC_MERGE_TABLE), 4)) {
    shown += Utf8(row[0] + L" " + row[1] + L" " + row[2] + L" " + row[3]) + "\n";
  }
  for (size_t at = 0; (at = table.find("  ", at)) != std::string::npos;) table.erase(at, 1);
  for (size_t at = 0; (at = table.find(" \n", at)) != std::string::npos;) table.erase(at, 1);
  EXPECT_EQ(shown, table);
  EXPECT_NE(DialogText(hSummary, IDC_MERGE_SOURCE).find(otherFile), std::wstring::npos);
  EXPECT_EQ(ReadBytes(m_database), unchanged);  // nothing written before Add
  PressButton(hSummary, IDOK);
  ASSERT_EQ(TallixDb(L"merge " + Quoted(otherFile)), 0u);
  EXPECT_TRUE(ShowsFile(window, ReadBytes(m_reference)));

  // The list tallix-db backups shows; the third backup put back byte for
  // byte, after a question.
  window.SelectTab(kArtistTab);
  for (const wchar_t* pszValue : {L"Ann", L"Cy"}) {
    ASSERT_TRUE(Select(window, {pszValue}));
    window.Command(IDM_REMOVE);
    const HWND hBox = window.WaitForDialog(L"Tallix");
    ASSERT_NE(hBox, nullptr);
    const std::optional<std::string> now = ReadBytes(m_database);
    PressButton(hBox, IDYES);
    ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return ReadBytes(m_database) != now; }));
  }
  const ProcessResult listed = RunProcess(BuildPath(TALLIX_DB_EXE), L"backups " + Quoted(m_database));
  ASSERT_EQ(listed.dwExitCode, 0u) << listed.strErr;
  window.Command(IDM_RESTORE_BACKUP);
  const HWND hList = window.WaitForDialog(kRestoreBackupTitle);
  ASSERT_NE(hList, nullptr);
  const std::vector<std::vector<std::wstring>> rows = ListRows(::GetDlgItem(hList, IDC_BACKUP_LIST), 6);
  ASSERT_EQ(rows.size(), 3u);
  // tallix-db's list, line by line: the same backups, sizes, contents and
  // notes; the window shows the time in the user's own form.
  std::vector<std::string> lines;
  for (size_t at = listed.strOut.find('\n') + 1; at < listed.strOut.size();) {
    const size_t end = listed.strOut.find('\n', at);
    lines.push_back(listed.strOut.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::wstring>& row = rows[i];
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(lines[i].rfind("  " + Utf8(row[0]) + "  " + Utf8(row[1]) + "  ", 0), 0u);
    EXPECT_NE(lines[i].find("  " + Utf8(row[3]) + "  " + Utf8(row[4])), std::string::npos);
    EXPECT_NE(lines[i].find("  before " + Utf8(row[5])), std::string::npos);
    BackupFile file;
    file.name = *ParseBackupFileName(std::u16string(row[1].begin(), row[1].end()));
    const std::u16string local = BackupLocalTime(file);
    EXPECT_EQ(row[2], std::wstring(local.begin(), local.end()));
  }
  const std::optional<std::string> third = ReadBytes(m_folder.Path(L"Backups\\" + rows[2][1]));
  ASSERT_TRUE(third);
  EXPECT_EQ(third, unchanged);  // the file before the merge
  DWORD_PTR ignored = 0;
  LVITEMW item{};
  item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageTimeoutW(::GetDlgItem(hList, IDC_BACKUP_LIST), LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&item),
                        SMTO_ABORTIFHUNG, kWaitMs, &ignored);
  PressButton(hList, IDOK);
  const HWND hQuestion = window.WaitForDialog(L"Tallix");
  ASSERT_NE(hQuestion, nullptr);
  const std::wstring question = MessageText(hQuestion);
  EXPECT_EQ(question.rfind(L"Restore the counts from this backup?", 0), 0u) << Utf8(question);
  EXPECT_NE(question.find(L"The backup of " + rows[2][2] + L", made before the " + rows[2][5] + L":"),
            std::wstring::npos)
      << Utf8(question);
  EXPECT_NE(question.find(rows[2][1] + L", 6 values, 17 plays"), std::wstring::npos) << Utf8(question);
  PressButton(hQuestion, IDYES);
  EXPECT_TRUE(ShowsFile(window, third));
  EXPECT_EQ(window.StatusPart(2), L"Complete");
}

// While the player runs with the plug-in, every change says why it cannot
// run, and the file stays as it is.
TEST_F(TallixWindowCuration, IsRefusedWhileAPlugInObjectLives) {
  PluginHost host;
  ASSERT_TRUE(host.IsRunning());
  WindowUnderTest window(Options());
  ASSERT_NE(window.Window(), nullptr);
  window.SelectTab(kArtistTab);
  const std::optional<std::string> bytes = ReadBytes(m_database);
  for (const int nCommand : {IDM_RENAME, IDM_REMOVE, IDM_ADD_FROM_FILE, IDM_RESTORE_BACKUP}) {
    SCOPED_TRACE(nCommand);
    ASSERT_TRUE(Select(window, {L"Ann"}));
    HMENU hMenu = ::GetSubMenu(::GetMenu(window.Window()), nCommand == IDM_RENAME || nCommand == IDM_REMOVE ? 1 : 0);
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(window.Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0, SMTO_ABORTIFHUNG,
                          kWaitMs, &result);
    EXPECT_EQ(::GetMenuState(hMenu, static_cast<UINT>(nCommand), MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), 0u);
    window.Command(nCommand);
    const HWND hBox = window.WaitForDialog(L"Tallix");
    ASSERT_NE(hBox, nullptr);
    EXPECT_NE(MessageText(hBox).find(L"The player is running with the Tallix plug-in"), std::wstring::npos);
    EXPECT_NE(MessageText(hBox).find(L"Close the player, then try again. Nothing was written."), std::wstring::npos);
    PressButton(hBox, IDOK);
    ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return !::IsWindow(hBox); }));
  }
  EXPECT_EQ(ReadBytes(m_database), bytes);
  host.Release();
  DeleteDatabaseFile();
}

// The Rename dialog with its merge notice, for a person to look at, in
// screenshots/ of the test build (tallix-window-rename-<dpi>dpi.png); run
// by window_at_dpi.sh at the prefix's DPI.
TEST(TallixWindowScreenshot, TheRenameDialogAtThePrefixDpi) {
  const char* pszExpected = std::getenv("TALLIX_EXPECTED_DPI");
  if (!pszExpected) GTEST_SKIP() << "run at a DPI of its own";
  TempFolder folder(L"tallix_window_rename");
  const std::wstring file = folder.Path(L"TallixDB.dat");
  ASSERT_TRUE(SaveStore(Artists(), file));
  WindowOptions options;
  options.strDatabasePath = FromWide(file.c_str());
  WindowUnderTest window(std::move(options));
  ASSERT_NE(window.Window(), nullptr);
  window.SelectTab(kArtistTab);
  HWND hList = window.Control(IDC_VALUES);
  const std::vector<ShownRow> rows = window.Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].strValue != L"Beatles") continue;
    LVITEMW item{};
    item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(hList, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item), SMTO_ABORTIFHUNG, kWaitMs,
                          &result);
  }
  window.Command(IDM_RENAME);
  const HWND hDlg = window.WaitForDialog(kRenameTitle);
  ASSERT_NE(hDlg, nullptr);
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(::GetDlgItem(hDlg, IDC_RENAME_TEXT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"The Beatles"),
                        SMTO_ABORTIFHUNG, kWaitMs, &result);
  EXPECT_NE(DialogText(hDlg, IDC_RENAME_NOTICE).find(L"merges into"), std::wstring::npos);
  ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ::Sleep(500);
  EXPECT_TRUE(SaveScreenshot(TALLIX_SCREENSHOT_DIR,
                             L"tallix-window-rename-" + std::to_wstring(WindowDpi(window.Window())) + L"dpi.png"));
  PressButton(hDlg, IDCANCEL);
}

TEST(TallixWindowScreenshot, TheMergeSummaryAtThePrefixDpi) {
  const char* pszExpected = std::getenv("TALLIX_EXPECTED_DPI");
  if (!pszExpected) GTEST_SKIP() << "run at a DPI of its own";
  MergeSummary summary{};
  summary[0] = {12, 3, 41};
  summary[4] = {2, 1, 9};
  std::atomic<DWORD> dwThreadId{0};
  std::thread ui([&] {
    dwThreadId = ::GetCurrentThreadId();
    ConfirmMerge(nullptr, u"C:\\Users\\Ann\\Documents\\Old PC\\TallixDB.dat",
                 u"C:\\Users\\Ann\\AppData\\Roaming\\Tallix\\TallixDB.dat", summary);
  });
  HWND hDlg = nullptr;
  EXPECT_TRUE(WindowUnderTest::WaitFor([&] {
    hDlg = ::FindWindowW(nullptr, kAddFromFileTitle);
    return hDlg != nullptr && ::IsWindowVisible(hDlg);
  }));
  if (hDlg) {
    EXPECT_EQ(ListRows(::GetDlgItem(hDlg, IDC_MERGE_TABLE), 4).size(), 7u);
    ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::Sleep(500);
    EXPECT_TRUE(SaveScreenshot(TALLIX_SCREENSHOT_DIR,
                               L"tallix-window-merge-" + std::to_wstring(WindowDpi(hDlg)) + L"dpi.png"));
    PressButton(hDlg, IDCANCEL);
  }
  ui.join();
}

// Setup's Close Tallix posts WM_CLOSE, as File > Exit would be chosen, also
// while the window shows a modal box: the box is answered as cancelled, so
// nothing it asked about is done, and the window closes.
TEST_F(TallixWindowCuration, SetupsCloseEndsTheWindowWhileItShowsAModalBox) {
  struct Case {
    const char* pszBox;
    int nCommand;
    const wchar_t* pszCaption;
    bool bSelectAValue;
  } const cases[] = {
      {"About", IDM_ABOUT, kAboutBoxTitle, false},
      {"the Export file dialog", IDM_EXPORT, L"Export Counts", false},
      {"the question before a removal", IDM_REMOVE, L"Tallix", true},
  };
  const std::optional<std::string> bytes = ReadBytes(m_database);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszBox);
    WindowUnderTest window(Options());
    ASSERT_NE(window.Window(), nullptr);
    window.SelectTab(kArtistTab);
    if (c.bSelectAValue) {
      ASSERT_TRUE(Select(window, {L"Ann"}));
    }
    window.Command(c.nCommand);
    ASSERT_NE(window.WaitForDialog(c.pszCaption), nullptr);
    ::PostMessageW(window.Window(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(WindowUnderTest::WaitFor([&] { return !::IsWindow(window.Window()); }))
        << "the window stayed open under its box";
    EXPECT_EQ(ReadBytes(m_database), bytes);
  }
}

}  // namespace
}  // namespace tallix::test
