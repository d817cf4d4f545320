// The Tallix window's actions and its life beside the player: the export
// through the Save As dialog against tallix-db's, the report and the web site
// through the prefix's URL recorder, the live view of a plug-in object of the
// real server code, saves while the window is open, a second start, and the
// start from the player's own counts through the fake library.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "stats/atomic_file_writer.h"
#include "stats/database_file.h"
#include "stats/database_path.h"
#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/library_import/fake_library_registration.h"
#include "tests/tools/library_import/library_fixture.h"
#include "tests/tools/testing/child_process.h"
#include "ui/property_dialog_ids.h"
#include "tests/tools/testing/plugin_host.h"
#include "tests/tools/window/dialog_reading.h"
#include "tests/tools/window/window_driver.h"
#include "text/wide_text.h"
#include "tools/formats/value_order.h"
#include "tools/window/library_reading_window.h"
#include "tools/window/window_ids.h"
#include "win32/unique_handle.h"

namespace tallix::test {
namespace {

constexpr DWORD kLiveViewMs = 1000;  // a published play shows within a second

std::vector<CComPtr<CFakeMedia>> SomePlays() {
  return {Song(L"Paper Lanterns", L"The Glass Orchard", {L"Indie Folk"}),
          Song(L"Paper Lanterns", L"The Glass Orchard", {L"Indie Folk"}),
          Song(L"Commas, and more", L"Ann", {L"Folk, Rock"}),
          Song(L"Say \"hello\"", L"Ben"),
          Song(L"\u05E9\u05DC\u05D5\u05DD", L"\u05D3\u05E0\u05D4", {L"Synth \U0001F3B9"})};
}

WindowOptions OptionsFor(const std::wstring& file) {
  WindowOptions options;
  options.strDatabasePath = FromWide(file.c_str());
  return options;
}

std::vector<std::wstring> ValuesOf(const std::vector<ShownRow>& rows) {
  std::vector<std::wstring> values;
  for (const ShownRow& row : rows) values.push_back(row.strValue);
  return values;
}

// Types a file name into the Save As dialog and presses Save.
bool SaveAs(const WindowUnderTest& window, const std::wstring& file) {
  const HWND hDialog = window.WaitForDialog(L"Export Counts");
  if (!hDialog) return false;
  // Explorer-style dialogs name the box cmb13 (a combo box) or edt1.
  HWND hName = ::GetDlgItem(hDialog, 0x47C);
  if (!hName) hName = ::GetDlgItem(hDialog, 0x480);
  if (!hName) return false;
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(hName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()), SMTO_ABORTIFHUNG, kWaitMs,
                        &result);
  PressButton(hDialog, IDOK);
  return WindowUnderTest::WaitFor([&] { return Exists(file); });
}

class TallixWindowActions : public testing::Test {
 protected:
  TempFolder m_folder{L"tallix_window_actions"};
};

TEST_F(TallixWindowActions, ExportWritesTheBytesOfTallixDbExport) {
  const std::wstring file = m_folder.Path(L"TallixDB.dat");
  ASSERT_TRUE(SaveThroughThePlugin(SomePlays(), file));
  WindowUnderTest window(OptionsFor(file));
  ASSERT_NE(window.Window(), nullptr);
  struct Case {
    std::wstring name;
    std::wstring options;
  } const cases[] = {{L"window.csv", L"export --output "}, {L"window.json", L"export --json --output "}};
  for (const Case& c : cases) {
    window.Command(IDM_EXPORT);
    const std::wstring exported = m_folder.Path(c.name);
    ASSERT_TRUE(SaveAs(window, exported)) << c.options;
    const std::wstring reference = m_folder.Path(L"tallix-db-" + c.name);
    const ProcessResult result =
        RunProcess(BuildPath(TALLIX_DB_EXE), c.options + Quoted(reference) + L" " + Quoted(file));
    ASSERT_EQ(result.dwExitCode, 0u) << result.strErr;
    ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return ReadBytes(exported).value_or("").size() > 0; }));
    EXPECT_EQ(ReadBytes(exported), ReadBytes(reference)) << c.options;
  }
}

// An empty file and a complete file without values have one verdict in
// every program: nothing counted yet, complete, with no values.
TEST_F(TallixWindowActions, AnEmptyFileAndAnEmptyStoreAreNothingCountedYetEverywhere) {
  const std::wstring empty = m_folder.Path(L"empty.dat");
  ASSERT_TRUE(WriteBytes(empty, ""));
  const std::wstring cleared = m_folder.Path(L"cleared.dat");
  {
    CPlayDatabase db;
    db.ClearAll();
    CAtomicFileWriter writer;
    ASSERT_TRUE(SaveDatabaseFile(db, FromWide(cleared.c_str()), writer));
  }
  for (const std::wstring& file : {empty, cleared}) {
    SCOPED_TRACE(std::string(file.begin(), file.end()));
    const ProcessResult exported = RunProcess(BuildPath(TALLIX_DB_EXE), L"export --json " + Quoted(file));
    EXPECT_EQ(exported.dwExitCode, 0u) << exported.strErr;
    EXPECT_NE(exported.strOut.find("\"complete\":true"), std::string::npos) << exported.strOut;
    const ProcessResult checked = RunProcess(BuildPath(TALLIX_DB_EXE), L"check " + Quoted(file));
    EXPECT_EQ(checked.dwExitCode, 0u) << checked.strOut;
    EXPECT_NE(checked.strOut.find("complete: nothing counted yet"), std::string::npos) << checked.strOut;
    const std::wstring page = m_folder.Path(L"report.html");
    const ProcessResult reported =
        RunProcess(BuildPath(TALLIX_DB_EXE), L"report --output " + Quoted(page) + L" " + Quoted(file));
    EXPECT_EQ(reported.dwExitCode, 0u) << reported.strErr;
    EXPECT_TRUE(reported.strErr.empty()) << reported.strErr;  // no damage to tell

    WindowUnderTest window(OptionsFor(file));
    ASSERT_NE(window.Window(), nullptr);
    EXPECT_EQ(window.StatusPart(2), L"Nothing counted yet");
    EXPECT_EQ(window.Text(IDC_NOTICE).find(L"Warning"), std::wstring::npos) << window.Text(IDC_NOTICE);
    window.Command(IDM_EXPORT);
    const std::wstring json = m_folder.Path(L"window.json");
    ::DeleteFileW(json.c_str());
    ASSERT_TRUE(SaveAs(window, json));
    ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return ReadBytes(json).value_or("").size() > 0; }));
    const std::wstring reference = m_folder.Path(L"tallix-db.json");
    ASSERT_EQ(RunProcess(BuildPath(TALLIX_DB_EXE), L"export --json --output " + Quoted(reference) + L" " +
                                                       Quoted(file))
                  .dwExitCode,
              0u);
    EXPECT_EQ(ReadBytes(json), ReadBytes(reference));
  }
}

TEST_F(TallixWindowActions, ReportAndWebSiteOpenThroughTheShell) {
  const std::wstring file = m_folder.Path(L"TallixDB.dat");
  ASSERT_TRUE(SaveThroughThePlugin(SomePlays(), file));
  const std::wstring record = m_folder.Path(L"url_record.txt");
  ASSERT_TRUE(::SetEnvironmentVariableW(L"TALLIX_URL_RECORD", record.c_str()));
  WindowUnderTest window(OptionsFor(file));
  ASSERT_NE(window.Window(), nullptr);

  auto opened = [&](int nCommand) {
    ::DeleteFileW(record.c_str());
    window.Command(nCommand);
    // The record can exist before it can be read (url_recorder.cpp): wait
    // for a reading of it.
    std::string bytes;
    if (!WindowUnderTest::WaitFor([&] {
          bytes = ReadBytes(record).value_or("");
          return !bytes.empty();
        })) {
      return std::wstring(L"(nothing opened)");
    }
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
  };
  const std::wstring report = opened(IDM_REPORT);
  EXPECT_NE(report.find(L"tallix-report.html"), std::wstring::npos) << std::string(report.begin(), report.end());
  wchar_t szTemp[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, szTemp);
  const std::string page = ReadBytes(std::wstring(szTemp, length) + L"tallix-report.html").value_or("");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("Paper Lanterns (The Glass Orchard)"), std::string::npos);
  EXPECT_NE(page.find("Say &quot;hello&quot; (Ben)"), std::string::npos);

  const std::wstring site = opened(IDM_WEB_SITE);
  EXPECT_NE(site.find(L"" TALLIX_WEB_ADDRESS), std::wstring::npos) << std::string(site.begin(), site.end());
  ::SetEnvironmentVariableW(L"TALLIX_URL_RECORD", nullptr);
}

TEST_F(TallixWindowActions, LiveViewFollowsThePlugInAndTheListsFollowItsSave) {
  PluginHost host;
  ASSERT_TRUE(host.IsRunning());
  WindowUnderTest window;  // the user's own database file, which the plug-in saves
  ASSERT_NE(window.Window(), nullptr);
  EXPECT_EQ(window.Text(IDC_LIVE_HEADING), L"Live top ten of the player: Title");
  EXPECT_EQ(window.Text(IDC_NOTICE).rfind(L"Nothing counted yet. The player is running", 0), 0u);

  host.Play(Song(L"Alpha", L"Ann"));
  const std::vector<ShownRow> once = {{L"1", L"Alpha (Ann)", L"1"}};
  EXPECT_TRUE(WindowUnderTest::WaitFor([&] { return window.Rows(IDC_LIVE) == once; }, kLiveViewMs));
  host.Play(Song(L"Alpha", L"Ann"));
  host.Play(Song(L"Beta", L"Ben"));
  const std::vector<ShownRow> thrice = {{L"1", L"Alpha (Ann)", L"2"}, {L"2", L"Beta (Ben)", L"1"}};
  EXPECT_TRUE(WindowUnderTest::WaitFor([&] { return window.Rows(IDC_LIVE) == thrice; }, kLiveViewMs));
  window.SelectTab(4);
  EXPECT_EQ(window.Text(IDC_LIVE_HEADING), L"Live top ten of the player: Artist");
  EXPECT_EQ(ValuesOf(window.Rows(IDC_LIVE)), (std::vector<std::wstring>{L"Ann", L"Ben"}));
  EXPECT_TRUE(window.Rows().empty());  // nothing saved yet
  window.SelectTab(0);

  host.Release();  // saves, then signals its shutdown
  EXPECT_TRUE(WindowUnderTest::WaitFor([&] { return window.Text(IDC_LIVE_HEADING) == L"The player is not running."; }));
  EXPECT_TRUE(window.Rows(IDC_LIVE).empty());
  const std::vector<ShownRow> saved = {{L"1", L"Alpha (Ann)", L"2"}, {L"2", L"Beta (Ben)", L"1"}};
  EXPECT_TRUE(WindowUnderTest::WaitFor([&] { return window.Rows() == saved; }));
  EXPECT_EQ(window.StatusPart(2), L"Complete");
  EXPECT_EQ(window.Text(IDC_NOTICE), L"");
  DeleteDatabaseFile();
}

// Counts the attempts of a save to put its file in place.
class CountingWriter : public CAtomicFileWriter {
 public:
  int m_nAttempts = 0;

 protected:
  bool ReplaceTarget(const wchar_t* pszFrom, const wchar_t* pszTo) override {
    ++m_nAttempts;
    return CAtomicFileWriter::ReplaceTarget(pszFrom, pszTo);
  }
};

TEST_F(TallixWindowActions, ASaveWhileTheWindowIsOpenSucceedsAtItsFirstAttempt) {
  const std::wstring file = m_folder.Path(L"TallixDB.dat");
  ASSERT_TRUE(SaveThroughThePlugin(SomePlays(), file));
  CPlayDatabase db;
  ASSERT_TRUE(LoadDatabaseFile(db, FromWide(file.c_str())));
  WindowUnderTest window(OptionsFor(file));
  ASSERT_NE(window.Window(), nullptr);
  for (int round = 0; round < 20; ++round) {
    // The window has read the file (it holds nothing open afterwards) and
    // keeps looking at the player meanwhile.
    window.Command(IDM_REFRESH);
    window.Sync();
    ::Sleep(20);
    CountingWriter writer;
    db.m_bDirty = true;
    EXPECT_TRUE(SaveDatabaseFile(db, FromWide(file.c_str()), writer)) << round;
    EXPECT_EQ(writer.m_nAttempts, 1) << round;
  }
  window.Sync();
  EXPECT_EQ(window.StatusPart(2), L"Complete");
}

TEST_F(TallixWindowActions, ASecondStartBringsTheFirstWindowForwardAndEnds) {
  const std::wstring file = m_folder.Path(L"TallixDB.dat");
  WindowUnderTest window(OptionsFor(file));
  ASSERT_NE(window.Window(), nullptr);
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(window.Window(), WM_SYSCOMMAND, SC_MINIMIZE, 0, SMTO_ABORTIFHUNG, kWaitMs, &result);
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return ::IsIconic(window.Window()) != FALSE; }));

  const ProcessResult second = RunProcess(BuildPath(TALLIX_WINDOW_EXE), L"");
  EXPECT_FALSE(second.bTimedOut);
  EXPECT_EQ(second.dwExitCode, 0u);
  EXPECT_TRUE(WindowUnderTest::WaitFor([&] { return !::IsIconic(window.Window()); }));
  EXPECT_EQ(TallixWindows(), std::vector<HWND>{window.Window()});
}

class StartFromThePlayersCounts : public TallixWindowActions {
 protected:
  void SetUp() override { ASSERT_TRUE(m_registration.IsRegistered()); }

  // Starts the action and gives its message box, or null.
  HWND StartImport(const WindowUnderTest& window, const wchar_t* pszCaption = kLibraryReadingTitle) const {
    window.Command(IDM_IMPORT_LIBRARY);
    return window.WaitForDialog(pszCaption);
  }

  const std::wstring m_database = m_folder.Path(L"TallixDB.dat");
  FakeLibraryRegistration m_registration{BuildPath(TALLIX_FAKE_LIBRARY_DLL)};
};

// The label and number of each line of `tallix-db import-library`'s
// summary ("Library items read      18", "  never played   3").
struct SummaryLine {
  bool bIndented;
  std::wstring strLabel;
  long long nValue;
};

std::vector<SummaryLine> SummaryLines(const std::string& out) {
  std::vector<SummaryLine> lines;
  size_t start = 0;
  for (size_t end; (end = out.find('\n', start)) != std::string::npos && end > start; start = end + 1) {
    std::string line = out.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t last = line.find_last_of(' ');
    const size_t labelEnd = line.find_last_not_of(' ', last);
    if (last == std::string::npos || labelEnd == std::string::npos || last + 1 == line.size() ||
        line.find_first_not_of("0123456789", last + 1) != std::string::npos) {
      continue;  // a heading
    }
    const size_t labelStart = line.find_first_not_of(' ');
    lines.push_back({labelStart > 0, std::wstring(line.begin() + labelStart, line.begin() + labelEnd + 1),
                     std::atoll(line.c_str() + last + 1)});
  }
  return lines;
}

TEST_F(StartFromThePlayersCounts, SaysWhatTheDryRunSaysAndWritesWhatTallixDbWrites) {
  WindowUnderTest window(OptionsFor(m_database));
  ASSERT_NE(window.Window(), nullptr);
  EXPECT_NE(window.Text(IDC_NOTICE).find(L"Start from the Player's Counts"), std::wstring::npos);

  // The items read, counted and skipped by reason, as the dry run gives them.
  const ProcessResult dryRun =
      RunProcess(BuildPath(TALLIX_DB_EXE), L"import-library --dry-run " + Quoted(m_folder.Path(L"dry.dat")));
  ASSERT_EQ(dryRun.dwExitCode, 0u) << dryRun.strErr;
  const std::vector<SummaryLine> summary = SummaryLines(dryRun.strOut);
  ASSERT_GE(summary.size(), 12u) << dryRun.strOut;
  ASSERT_EQ(summary[0].strLabel, L"Library items read");
  ASSERT_EQ(summary[1].strLabel, L"Items counted");
  ASSERT_EQ(summary[2].strLabel, L"Items skipped");
  std::wstring items = std::to_wstring(summary[0].nValue) + L" items read from the player's library\r\n" +
                       std::to_wstring(summary[1].nValue) + L" counted\r\n" + std::to_wstring(summary[2].nValue) +
                       L" skipped:";
  size_t line = 3;
  for (; summary[line].bIndented; ++line) {
    items += L"\r\n    " + std::to_wstring(summary[line].nValue) + L" " + summary[line].strLabel;
  }
  ASSERT_GT(line, 4u) << "the fake library skips items for more than one reason";
  // Then "Plays added" and the values added in each category.
  std::vector<std::wstring> categories;
  std::vector<long long> values;
  for (line += 1; line < summary.size() && summary[line].bIndented; ++line) {
    categories.push_back(summary[line].strLabel);
    values.push_back(summary[line].nValue);
  }
  ASSERT_EQ(categories.size(), 7u) << dryRun.strOut;

  // Cancel: nothing is written.
  HWND hDlg = StartImport(window);
  ASSERT_NE(hDlg, nullptr);
  EXPECT_EQ(DialogText(hDlg, IDC_IMPORT_ITEMS), items);
  EXPECT_EQ(DialogText(hDlg, IDC_IMPORT_QUESTION), L"Start Tallix's counts with these plays?");
  EXPECT_EQ(DialogText(hDlg, IDOK), L"Start");
  EXPECT_EQ(DialogText(hDlg, IDCANCEL), L"Cancel");
  const std::vector<std::vector<std::wstring>> shown = ListRows(::GetDlgItem(hDlg, IDC_IMPORT_CATEGORIES), 3);
  ASSERT_EQ(shown.size(), 7u);
  for (size_t c = 0; c < shown.size(); ++c) {
    EXPECT_EQ(shown[c][0], categories[c]);
    EXPECT_EQ(shown[c][1], std::to_wstring(values[c])) << c;
  }
  PressButton(hDlg, IDCANCEL);
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return !::IsWindow(hDlg); }));
  window.Sync();
  EXPECT_FALSE(Exists(m_database));

  // Start: the file holds the player's counts, as tallix-db import-library
  // writes them, with the plays the dialog said per category.
  hDlg = StartImport(window);
  ASSERT_NE(hDlg, nullptr);
  PressButton(hDlg, IDOK);
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return window.StatusPart(2) == L"Complete"; }));
  EXPECT_FALSE(window.Rows().empty());
  const std::wstring reference = m_folder.Path(L"reference.dat");
  const ProcessResult result = RunProcess(BuildPath(TALLIX_DB_EXE), L"import-library " + Quoted(reference));
  ASSERT_EQ(result.dwExitCode, 0u) << result.strErr;
  EXPECT_EQ(ReadBytes(m_database), ReadBytes(reference));
  CPlayDatabase written;
  LoadDatabaseFile(written, FromWide(m_database.c_str()));
  for (size_t c = 0; c < shown.size(); ++c) {
    EXPECT_EQ(shown[c][2], std::to_wstring(TotalPlays(written, static_cast<int>(c)))) << c;
  }

  // Now the file holds counts: the action is still offered, and asks first,
  // saying that a play counted by both would count twice. No writes nothing;
  // Yes adds the library's counts as tallix-db import-library --merge does.
  HMENU hFile = ::GetSubMenu(::GetMenu(window.Window()), 0);
  ::SendMessageW(window.Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hFile), 0);
  EXPECT_EQ(::GetMenuState(hFile, IDM_IMPORT_LIBRARY, MF_BYCOMMAND) & MF_GRAYED, 0u);
  HWND hBox = StartImport(window, L"Tallix");
  ASSERT_NE(hBox, nullptr);
  const std::wstring question = MessageText(hBox);
  EXPECT_NE(question.find(L"already holds counts"), std::wstring::npos) << question;
  EXPECT_NE(question.find(L"count twice"), std::wstring::npos) << question;
  EXPECT_EQ(question.find(L"tallix-db"), std::wstring::npos) << question;
  PressButton(hBox, IDNO);
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return !::IsWindow(hBox); }));
  EXPECT_EQ(ReadBytes(m_database), ReadBytes(reference));

  hBox = StartImport(window, L"Tallix");
  ASSERT_NE(hBox, nullptr);
  PressButton(hBox, IDYES);
  hDlg = window.WaitForDialog(kLibraryReadingTitle);
  ASSERT_NE(hDlg, nullptr);
  EXPECT_EQ(DialogText(hDlg, IDC_IMPORT_QUESTION), L"Add these plays to Tallix's counts?");
  PressButton(hDlg, IDOK);
  const std::optional<std::string> once = ReadBytes(reference);
  ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return ReadBytes(m_database) != once; }));
  const ProcessResult merged = RunProcess(BuildPath(TALLIX_DB_EXE), L"import-library --merge " + Quoted(reference));
  ASSERT_EQ(merged.dwExitCode, 0u) << merged.strErr;
  EXPECT_EQ(ReadBytes(m_database), ReadBytes(reference));
}

// The progress dialog is a dialog: the dialog manager gives it Escape, it
// keeps the main window disabled while the library is read, and it ends
// when the reading does.
TEST_F(StartFromThePlayersCounts, TheProgressDialogCancelsOnEscapeAndEndsWithTheReading) {
  const wchar_t kHold[] = L"TallixTestLibraryHold";
  const UniqueHandle release(::CreateEventW(nullptr, TRUE, FALSE, kHold));
  ASSERT_TRUE(release);
  ::SetEnvironmentVariableW(kFakeHoldVariable, kHold);
  WindowUnderTest window(OptionsFor(m_database));
  ASSERT_NE(window.Window(), nullptr);
  window.Command(IDM_IMPORT_LIBRARY);
  const HWND hProgress = window.WaitForDialog(kLibraryProgressTitle);
  ASSERT_NE(hProgress, nullptr);
  EXPECT_FALSE(::IsWindowEnabled(window.Window()));
  EXPECT_EQ(window.FocusedControl(), ::GetDlgItem(hProgress, IDCANCEL));

  ::PostMessageW(window.FocusedControl(), WM_KEYDOWN, VK_ESCAPE, 1);
  ::PostMessageW(window.FocusedControl(), WM_KEYUP, VK_ESCAPE, 0xC0000001);
  EXPECT_TRUE(WindowUnderTest::WaitFor([&] {
    wchar_t szText[64] = {};
    ::GetDlgItemTextW(hProgress, IDC_READING_TEXT, szText, 64);
    return std::wstring(szText) == L"Canceling...";
  }));
  ::SetEvent(release.get());
  const HWND hBox = window.WaitForDialog(L"Tallix");
  ::SetEnvironmentVariableW(kFakeHoldVariable, nullptr);
  ASSERT_NE(hBox, nullptr);
  EXPECT_FALSE(::IsWindow(hProgress));
  EXPECT_EQ(MessageText(hBox), L"Canceled. Nothing was written.");
  PressButton(hBox, IDOK);
  EXPECT_TRUE(WindowUnderTest::WaitFor([&] { return ::IsWindowEnabled(window.Window()) != FALSE; }));
  EXPECT_FALSE(Exists(m_database));
}

// The menu item stays enabled and says why it cannot run, whether the window
// has seen the player start or not yet.
TEST_F(StartFromThePlayersCounts, IsExplainedWhileAPlugInObjectLives) {
  for (const bool bSeen : {true, false}) {
    SCOPED_TRACE(bSeen ? "the window has seen the player start" : "the player started since the window looked");
    WindowOptions options = OptionsFor(m_database);
    if (!bSeen) options.nPollMs = 3600 * 1000;  // the window looks once, at its start
    std::unique_ptr<PluginHost> host;
    if (bSeen) host = std::make_unique<PluginHost>();
    WindowUnderTest window(std::move(options));
    ASSERT_NE(window.Window(), nullptr);
    if (!bSeen) host = std::make_unique<PluginHost>();
    ASSERT_TRUE(host->IsRunning());
    EXPECT_EQ(window.Text(IDC_NOTICE).find(L"Start from the Player's Counts") == std::wstring::npos, bSeen);

    HMENU hFile = ::GetSubMenu(::GetMenu(window.Window()), 0);
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(window.Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hFile), 0, SMTO_ABORTIFHUNG,
                          kWaitMs, &result);
    EXPECT_EQ(::GetMenuState(hFile, IDM_IMPORT_LIBRARY, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), 0u);

    HWND hBox = StartImport(window, L"Tallix");
    ASSERT_NE(hBox, nullptr);
    EXPECT_NE(MessageText(hBox).find(L"Close the player, then try again. Nothing was written."), std::wstring::npos);
    PressButton(hBox, IDOK);
    ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return !::IsWindow(hBox); }));
    EXPECT_FALSE(Exists(m_database));
    host->Release();
    host.reset();
    DeleteDatabaseFile();
  }
}

// The player saves while the library is read (the fake library moves a new
// file over the database at its first item, as a save does): tallix-db,
// plain and with --merge, and the window refuse, and the player's save stays
// byte for byte.
TEST_F(StartFromThePlayersCounts, AFileThatChangesWhileTheLibraryIsReadIsKept) {
  const std::wstring save = m_folder.Path(L"players-save.dat");
  const std::wstring counted = m_folder.Path(L"counted.dat");
  ASSERT_TRUE(SaveThroughThePlugin({Song(L"Old Song", L"Ann")}, counted));
  struct Case {
    const char* pszName;
    bool bCountsBefore;  // the file holds counts when the import starts; else there is none
    const wchar_t* pszDbOptions;  // tallix-db import-library with these; null: the window
  } const cases[] = {
      {"tallix-db import-library", false, L""},
      {"tallix-db import-library --merge", true, L"--merge"},
      {"the window", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    ::DeleteFileW(m_database.c_str());
    if (c.bCountsBefore) {
      ASSERT_TRUE(::CopyFileW(counted.c_str(), m_database.c_str(), FALSE));
    }
    ASSERT_TRUE(SaveThroughThePlugin(SomePlays(), save));
    const std::optional<std::string> saved = ReadBytes(save);
    ASSERT_TRUE(saved);
    const std::wstring plan = L"0|" + save + L"|" + m_database;
    ::SetEnvironmentVariableW(kFakeSaveVariable, plan.c_str());
    if (c.pszDbOptions) {
      const ProcessResult result =
          RunProcess(BuildPath(TALLIX_DB_EXE), L"import-library " + std::wstring(c.pszDbOptions) + L" " +
                                                   Quoted(m_database));
      EXPECT_EQ(result.dwExitCode, 3u) << result.strErr;
      EXPECT_NE(result.strErr.find("changed while the library was read (the player or another program saved it). "
                                   "Nothing was written."),
                std::string::npos)
          << result.strErr;
      EXPECT_EQ(result.strOut.find("Wrote "), std::string::npos) << result.strOut;
    } else {
      WindowUnderTest window(OptionsFor(m_database));
      ASSERT_NE(window.Window(), nullptr);
      HWND hBox = StartImport(window);
      ASSERT_NE(hBox, nullptr);
      PressButton(hBox, IDOK);  // Start
      hBox = window.WaitForDialog(L"Tallix");
      ASSERT_NE(hBox, nullptr);
      EXPECT_NE(MessageText(hBox).find(L"changed while the library was read (the player or another program saved it). "
                                       L"Nothing was written."),
                std::wstring::npos)
          << MessageText(hBox).size();
      PressButton(hBox, IDOK);
      ASSERT_TRUE(WindowUnderTest::WaitFor([&] { return !::IsWindow(hBox); }));
      window.Sync();
    }
    ::SetEnvironmentVariableW(kFakeSaveVariable, nullptr);
    EXPECT_EQ(ReadBytes(m_database), saved);
  }
}

}  // namespace
}  // namespace tallix::test
