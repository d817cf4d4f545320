// tallix-db import-library run as a separate program, against the fake
// library registered as the player's automation object, and against Wine's
// own player object, which has no library.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <utility>

#include "stats/categories.h"
#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/library_import/fake_library_registration.h"
#include "tests/tools/testing/child_process.h"
#include "tests/tools/testing/plugin_host.h"
#include "tools/formats/csv_reader.h"
#include "tools/formats/utf8.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

using test::Exists;
using test::ProcessResult;
using test::Quoted;
using test::ReadBytes;

// Every value's plays, by category title and value.
using Counts = std::map<std::pair<std::u16string, std::u16string>, int>;

// The sums the fixture (tests/tools/library_import/library_fixture.cpp)
// implies: each counted item's values, each with the item's play count.
const Counts kFixtureCounts = {
    {{u"Title", u"Paper Lanterns (The Glass Orchard)"}, 8},
    {{u"Title", u"Copper Sky (Tobias Wren)"}, 3},
    {{u"Title", u" (The Glass Orchard)"}, 2},
    {{u"Title", u"Night Talk"}, 1},
    {{u"Title", u"A Very Long Night on the Eastern Ring Road (Extended Mix) (Tobias Wren)"}, 5},
    {{u"Title", u"Mar\u00E9 Azul (Sof\u00EDa Amaral)"}, 4},
    {{u"Title", u"\u591C\u660E\u3051\u306E\u6B4C (\u3042\u304A\u3044)"}, 2},
    {{u"Title", u"Saltwind"}, 3},
    {{u"Title", u" (Marla Quinn)"}, 1},
    {{u"Album Title", u"Harbour at Four"}, 11},
    {{u"Album Title", u"Ondas"}, 4},
    {{u"Album Artist", u"The Glass Orchard"}, 10},
    {{u"Album Artist", u"Tobias Wren"}, 8},
    {{u"Album Artist", u"Guest Choir"}, 3},
    {{u"Album Artist", u"Sof\u00EDa Amaral"}, 4},
    {{u"Album Artist", u"\u3042\u304A\u3044"}, 2},
    {{u"Album Artist", u"Marla Quinn"}, 1},
    {{u"Composer", u"Mira Holt"}, 7},
    {{u"Artist", u"The Glass Orchard"}, 11},
    {{u"Artist", u"Tobias Wren"}, 8},
    {{u"Artist", u"Guest Choir"}, 3},
    {{u"Artist", u"Radio Host"}, 1},
    {{u"Artist", u"Sof\u00EDa Amaral"}, 4},
    {{u"Artist", u"\u3042\u304A\u3044"}, 2},
    {{u"Artist", u"Marla Quinn"}, 1},
    {{u"Genre", u"Indie Folk"}, 12},
    {{u"Genre", u"Rock"}, 11},
    {{u"Genre", u"Spoken Word"}, 1},
    {{u"Genre", u"Fado"}, 4},
    {{u"Language", u"en"}, 10},
    {{u"Language", u"pt"}, 4},
    {{u"Language", u"ja"}, 2},
};

Counts Doubled(Counts counts) {
  for (auto& entry : counts) entry.second *= 2;
  return counts;
}

ProcessResult RunDb(const std::wstring& args) { return test::RunProcess(test::BuildPath(TALLIX_DB_EXE), args); }

// The file's counts as `tallix-db export` writes them.
Counts ExportedCounts(const std::wstring& database) {
  const ProcessResult result = RunDb(L"export " + Quoted(database));
  EXPECT_EQ(result.dwExitCode, 0u) << result.strErr;
  Counts counts;
  CCsvReader reader(result.strOut);
  std::vector<std::u16string> fields;
  EXPECT_TRUE(reader.Next(fields));  // the header
  while (reader.Next(fields)) {
    EXPECT_EQ(fields.size(), 4u);
    if (fields.size() != 4) break;
    counts[{fields[0], fields[2]}] = std::stoi(std::string(fields[3].begin(), fields[3].end()));
  }
  EXPECT_FALSE(reader.GetError());
  return counts;
}

// Runs of blanks as one, lines ending in LF: the summary's columns and line
// ends are the console's business.
std::string Squeezed(std::string_view text) {
  std::string squeezed;
  for (char c : text) {
    if (c == '\r' || (c == ' ' && !squeezed.empty() && squeezed.back() == ' ')) continue;
    squeezed += c;
  }
  return squeezed;
}

bool Contains(const std::string& text, std::u16string_view part) {
  return Squeezed(text).find(Squeezed(ToUtf8(std::u16string(part)))) != std::string::npos;
}

class ImportLibrary : public testing::Test {
 protected:
  void SetUp() override {
    test::DeleteDatabaseFile();
    ASSERT_TRUE(m_registration.IsRegistered());
    SetMode("");
  }
  void TearDown() override {
    SetMode("");
    test::DeleteDatabaseFile();
  }

  // How the fake library answers the next runs (TALLIX_FAKE_LIBRARY).
  static void SetMode(const char* pszMode) {
    ::SetEnvironmentVariableA("TALLIX_FAKE_LIBRARY", *pszMode ? pszMode : nullptr);
  }
  ProcessResult Import(const std::wstring& options = L"") {
    return RunDb(L"import-library " + options + (options.empty() ? L"" : L" ") + Quoted(m_database));
  }

  test::TempFolder m_folder{L"tallix_db_library_test"};
  const std::wstring m_database = m_folder.Path(L"TallixDB.dat");
  test::FakeLibraryRegistration m_registration{test::BuildPath(TALLIX_FAKE_LIBRARY_DLL)};
};

TEST_F(ImportLibrary, WritesTheSumsTheLibraryImpliesWithOrWithoutQueries) {
  for (const char* pszMode : {"", "no-queries"}) {
    SCOPED_TRACE(*pszMode ? pszMode : "queries");
    ::DeleteFileW(m_database.c_str());
    SetMode(pszMode);
    const ProcessResult result = Import();
    ASSERT_EQ(result.dwExitCode, 0u) << result.strErr;
    EXPECT_EQ(ExportedCounts(m_database), kFixtureCounts);
    EXPECT_TRUE(result.strErr.empty()) << result.strErr;  // no progress into a pipe
    // The query leaves out the item never played; without it, its count does.
    const bool bQueries = !*pszMode;
    EXPECT_TRUE(Contains(result.strOut, bQueries ? u"Library items read 18"
                                                 : u"Library items read 19"))
        << result.strOut;
    EXPECT_TRUE(Contains(result.strOut, u"Items counted 10")) << result.strOut;
    EXPECT_TRUE(Contains(result.strOut, u" not music or other audio 2")) << result.strOut;
    EXPECT_EQ(Contains(result.strOut, u" never played 1"), !bQueries) << result.strOut;
    EXPECT_TRUE(Contains(result.strOut, u" a negative play count 1")) << result.strOut;
    EXPECT_TRUE(Contains(result.strOut, u" a play count that is not a number 2")) << result.strOut;
    EXPECT_TRUE(Contains(result.strOut, u" a play count that cannot be read 1")) << result.strOut;
    EXPECT_TRUE(Contains(result.strOut, u" an item that cannot be read 2")) << result.strOut;
    EXPECT_TRUE(Contains(result.strOut, u"Plays added 29")) << result.strOut;
    EXPECT_TRUE(Contains(result.strOut, u" Title 9")) << result.strOut;
    EXPECT_TRUE(Contains(result.strOut, u"Genre\n 1 12 Indie Folk\n 2 11 Rock\n 3 4 Fado\n 4 1 Spoken Word\n"))
        << result.strOut;
    EXPECT_TRUE(Contains(result.strOut, u"Wrote ")) << result.strOut;
  }
}

TEST_F(ImportLibrary, ADryRunWritesNothingAndIsRefusedWhereTheRunWouldBe) {
  const ProcessResult fresh = Import(L"--dry-run");
  ASSERT_EQ(fresh.dwExitCode, 0u) << fresh.strErr;
  EXPECT_FALSE(Exists(m_database));
  EXPECT_TRUE(Contains(fresh.strOut, u"Plays added 29")) << fresh.strOut;
  EXPECT_TRUE(Contains(fresh.strOut, u"Dry run")) << fresh.strOut;

  // Played more often than anything in the library.
  ASSERT_TRUE(test::SaveThroughThePlugin(std::vector<CComPtr<CFakeMedia>>(20, test::Song(L"Old Song", L"Ann")),
                                         m_database));
  const std::optional<std::string> before = ReadBytes(m_database);
  ASSERT_TRUE(before);
  const ProcessResult refused = Import(L"--dry-run");
  EXPECT_EQ(refused.dwExitCode, 3u) << refused.strErr;
  EXPECT_TRUE(Contains(refused.strErr, u"--merge")) << refused.strErr;
  const ProcessResult merged = Import(L"--dry-run --merge");
  EXPECT_EQ(merged.dwExitCode, 0u) << merged.strErr;
  // The top five after the merge already show the file's song beside the library's.
  EXPECT_TRUE(Contains(merged.strOut, u"Title\n 1 20 Old Song (Ann)\n 2 8 Paper Lanterns")) << merged.strOut;
  EXPECT_EQ(ReadBytes(m_database), before);
}

TEST_F(ImportLibrary, ASecondRunIsRefusedAndMergeDoublesEveryCount) {
  ASSERT_EQ(Import().dwExitCode, 0u);
  const std::optional<std::string> first = ReadBytes(m_database);
  ASSERT_TRUE(first);

  const ProcessResult again = Import();
  EXPECT_EQ(again.dwExitCode, 3u) << again.strErr;
  EXPECT_TRUE(Contains(again.strErr, u"already holds counts")) << again.strErr;
  EXPECT_TRUE(Contains(again.strErr, u"probably include the plays")) << again.strErr;
  EXPECT_TRUE(Contains(again.strErr, u"Nothing was written")) << again.strErr;
  EXPECT_EQ(ReadBytes(m_database), first);

  const ProcessResult merged = Import(L"--merge");
  ASSERT_EQ(merged.dwExitCode, 0u) << merged.strErr;
  EXPECT_EQ(ExportedCounts(m_database), Doubled(kFixtureCounts));
}

TEST_F(ImportLibrary, IsRefusedWhileAPluginObjectLives) {
  test::PluginHost host;
  ASSERT_TRUE(host.IsRunning());
  for (const wchar_t* pszOptions : {L"", L"--merge", L"--dry-run"}) {
    const ProcessResult result = Import(pszOptions);
    EXPECT_EQ(result.dwExitCode, 3u) << result.strErr;
    EXPECT_TRUE(Contains(result.strErr, u"Close the player")) << result.strErr;
    EXPECT_FALSE(Exists(m_database));
  }
}

TEST_F(ImportLibrary, RefusesFilesItCannotAddTo) {
  struct Case {
    const char* pszName;
    std::string bytes;
    DWORD dwExit;
    std::u16string_view message;
  };
  const Case cases[] = {
      {"another version", std::string("\x02\x07\x00\x00\x00", 5), 4, u"the file is of version 2"},
      {"damaged", std::string("\x01\x07\x00\x00\x00\x00\x05", 7), 2, u"damaged"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(test::WriteBytes(m_database, c.bytes)) << c.pszName;
    const ProcessResult result = Import(L"--merge");
    EXPECT_EQ(result.dwExitCode, c.dwExit) << c.pszName << ": " << result.strErr;
    EXPECT_TRUE(Contains(result.strErr, c.message)) << c.pszName << ": " << result.strErr;
    EXPECT_EQ(ReadBytes(m_database), c.bytes) << c.pszName;
  }
  // An empty file holds nothing to lose.
  ASSERT_TRUE(test::WriteBytes(m_database, ""));
  EXPECT_EQ(Import().dwExitCode, 0u);
  EXPECT_EQ(ExportedCounts(m_database), kFixtureCounts);
}

TEST_F(ImportLibrary, ExitsWith1AndKeepsTheOldFileWhenItCannotWrite) {
  const std::wstring missingFolder = m_folder.Path(L"no such folder\\TallixDB.dat");
  const ProcessResult nowhere = RunDb(L"import-library " + Quoted(missingFolder));
  EXPECT_EQ(nowhere.dwExitCode, 1u) << nowhere.strErr;
  EXPECT_TRUE(Contains(nowhere.strErr, u"could not be written")) << nowhere.strErr;
  EXPECT_FALSE(Exists(missingFolder));

  ASSERT_EQ(Import().dwExitCode, 0u);
  const std::optional<std::string> before = ReadBytes(m_database);
  ASSERT_TRUE(before);
  // Open as a reader that does not let the file be replaced.
  UniqueFileHandle reader(
      ::CreateFileW(m_database.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(reader);
  const ProcessResult held = Import(L"--merge");
  reader.reset();
  EXPECT_EQ(held.dwExitCode, 1u) << held.strErr;
  EXPECT_TRUE(Contains(held.strErr, u"the old file is as it was")) << held.strErr;
  EXPECT_EQ(ReadBytes(m_database), before);
}

TEST_F(ImportLibrary, ExitsWith5AndWritesNothingWhenTheLibraryCannotBeRead) {
  struct Case {
    const char* pszMode;
    std::u16string_view step;
  };
  const Case cases[] = {
      {"no-collection", u"get_mediaCollection"},
      {"list-fails", u"the list of the library's audio items"},
  };
  for (const Case& c : cases) {
    SetMode(c.pszMode);
    const ProcessResult result = Import();
    EXPECT_EQ(result.dwExitCode, 5u) << c.pszMode << ": " << result.strErr;
    EXPECT_TRUE(Contains(result.strErr, c.step)) << c.pszMode << ": " << result.strErr;
    EXPECT_TRUE(Contains(result.strErr, u"Nothing was written")) << result.strErr;
    EXPECT_FALSE(Exists(m_database)) << c.pszMode;
  }
}

TEST_F(ImportLibrary, HasItsHelp) {
  const ProcessResult result = RunDb(L"import-library --help");
  EXPECT_EQ(result.dwExitCode, 0u);
  EXPECT_TRUE(Contains(result.strOut, u"Usage: tallix-db import-library [--dry-run] [--merge] [DATABASE]"));
  EXPECT_TRUE(Contains(result.strOut, u"5 the player's library cannot be read"));
  const ProcessResult program = RunDb(L"--help");
  EXPECT_TRUE(Contains(program.strOut, u"import-library [--dry-run] [--merge] [DATABASE]"));
}

// Wine's own automation object creates, but has no library.
TEST(ImportLibraryWithWinesPlayer, ExitsWith5NamingTheLibraryAndWritesNothing) {
  test::DeleteDatabaseFile();
  test::RegisterWinePlayerObject();
  ASSERT_EQ(test::RegisteredPlayerServer().find(L"fake_library_server"), std::wstring::npos);
  test::TempFolder folder(L"tallix_db_wine_player_test");
  const std::wstring database = folder.Path(L"TallixDB.dat");
  const ProcessResult result = RunDb(L"import-library " + Quoted(database));
  EXPECT_EQ(result.dwExitCode, 5u) << result.strErr;
  EXPECT_TRUE(Contains(result.strErr, u"get_mediaCollection")) << result.strErr;
  EXPECT_FALSE(Exists(database));
}

}  // namespace
}  // namespace tallix
