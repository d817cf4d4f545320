// tallix-db run as a separate program, as a user or a script runs it, on
// database files that the plug-in itself wrote.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "stats/categories.h"
#include "stats/database_file.h"
#include "stats/database_path.h"
#include "tests/stats/database_bytes.h"
#include "tests/tools/db/db_tool_fixture.h"
#include "tests/tools/testing/bad_counts_csv.h"
#include "tests/tools/testing/child_process.h"
#include "tests/tools/testing/json_value.h"
#include "tests/tools/testing/plugin_host.h"
#include "text/wide_text.h"
#include "tools/formats/csv_reader.h"
#include "tools/formats/utf8.h"

namespace tallix::test {

// Failures show the stores' texts, in UTF-8 with lone surrogates as U+FFFD.
void PrintTo(const StoreContents& contents, std::ostream* pOut) {
  for (size_t c = 0; c < contents.maps.size(); ++c) {
    *pOut << "\n  " << c << " ranked:";
    for (const auto& [text, count] : contents.lists[c]) *pOut << " [" << ToUtf8(text) << "] " << count;
    *pOut << "\n  " << c << " counted:";
    for (const auto& [text, count] : contents.maps[c]) *pOut << " [" << ToUtf8(text) << "] " << count;
  }
}

}  // namespace tallix::test

namespace tallix {
namespace {

using test::ContentsOf;
using test::Exists;
using test::ProcessResult;
using test::Quoted;
using test::ReadBytes;
using test::Song;
using test::StoreContents;
using test::WriteBytes;

const std::wstring kLoneSurrogateTitle = L"Lone \xD800 half";

ProcessResult RunDb(const std::wstring& args) { return test::RunProcess(test::BuildPath(TALLIX_DB_EXE), args); }

std::u16string U16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

// Plays with every kind of text a CSV must carry, ties in the ranked list of
// titles (twelve fillers played once) and several genres per song.
std::vector<CComPtr<CFakeMedia>> TrickyPlays() {
  std::vector<CComPtr<CFakeMedia>> plays;
  for (int i = 0; i < 3; ++i) plays.push_back(Song(L"Comma, \"quoted\" title", L"Ann", {L"Folk", L"Caf\u00E9 \U0001F3B5"}));
  for (int i = 0; i < 2; ++i) plays.push_back(Song(L"Two\r\nlines", L"Ben, Jr.", {L"Folk"}));
  plays.push_back(Song(L"\u65E5\u672C\u306E\u6B4C", L"\u3042\u3044", {L"J-Pop"}));
  plays.push_back(Song(kLoneSurrogateTitle, L"Ann"));
  for (wchar_t c = L'L'; c >= L'A'; --c) plays.push_back(Song(std::wstring(L"Filler ") + c, L"Various"));
  return plays;
}

CPlayDatabase LoadFile(const std::wstring& path) {
  CPlayDatabase db;
  LoadDatabaseFile(db, FromWide(path.c_str()));
  return db;
}

// The store as the CSV export can hold it: lone surrogates as U+FFFD.
StoreContents AsCsvHoldsIt(StoreContents contents) {
  for (auto* pTables : {&contents.lists, &contents.maps}) {
    for (auto& entries : *pTables) {
      for (auto& entry : entries) {
        std::u16string text;
        size_t badOffset = 0;
        EXPECT_TRUE(AppendUtf16FromUtf8(text, ToUtf8(entry.first), badOffset));
        entry.first = text;
      }
    }
  }
  for (auto& map : contents.maps) std::sort(map.begin(), map.end());
  return contents;
}

// The CSV rows as a store's contents: the rows of each rank make the list.
StoreContents ParseCsv(std::string_view csv) {
  StoreContents contents;
  contents.lists.resize(kCategoryCount);
  contents.maps.resize(kCategoryCount);
  CCsvReader reader(csv);
  std::vector<std::u16string> fields;
  EXPECT_TRUE(reader.Next(fields));
  EXPECT_EQ(fields, (std::vector<std::u16string>{u"category", u"rank", u"value", u"plays"}));
  std::map<std::pair<int, int>, std::pair<std::u16string, int32_t>> ranked;
  while (reader.Next(fields)) {
    EXPECT_EQ(fields.size(), 4u);
    if (fields.size() != 4) break;
    int category = 0;
    while (category < kCategoryCount && fields[0] != kCategories[static_cast<size_t>(category)].pszTitle) ++category;
    EXPECT_LT(category, kCategoryCount);
    if (category == kCategoryCount) break;
    const int32_t plays = std::stoi(std::string(fields[3].begin(), fields[3].end()));
    contents.maps[static_cast<size_t>(category)].emplace_back(fields[2], plays);
    if (!fields[1].empty()) ranked[{category, std::stoi(std::string(fields[1].begin(), fields[1].end()))}] = {fields[2], plays};
  }
  EXPECT_FALSE(reader.GetError());
  for (const auto& [where, entry] : ranked) contents.lists[static_cast<size_t>(where.first)].push_back(entry);
  for (auto& map : contents.maps) std::sort(map.begin(), map.end());
  return contents;
}

class TallixDb : public testing::Test {
 protected:
  void SetUp() override {
    test::DeleteDatabaseFile();
    ASSERT_TRUE(test::SaveThroughThePlugin(TrickyPlays(), m_pluginFile));
  }
  void TearDown() override { test::DeleteDatabaseFile(); }

  test::TempFolder m_folder{L"tallix_db_test"};
  const std::wstring m_pluginFile = m_folder.Path(L"plugin.dat");
};

TEST_F(TallixDb, ExportsAsCsvEveryRecordOfTheFileThePluginWrote) {
  const ProcessResult result = RunDb(L"export " + Quoted(m_pluginFile));
  ASSERT_EQ(result.dwExitCode, 0u) << result.strErr;
  EXPECT_NE(result.strErr.find("1 value holds a lone surrogate"), std::string::npos) << result.strErr;
  EXPECT_NE(result.strOut.rfind("category,rank,value,plays\r\n", 0), std::string::npos);  // no byte order mark
  const CPlayDatabase db = LoadFile(m_pluginFile);
  EXPECT_EQ(ParseCsv(result.strOut), AsCsvHoldsIt(ContentsOf(db)));
  EXPECT_NE(result.strOut.find("\"Two\r\nlines (Ben, Jr.)\""), std::string::npos);

  // To a file: the same bytes after a byte order mark.
  const std::wstring output = m_folder.Path(L"counts.csv");
  const ProcessResult toFile = RunDb(L"export --csv --output " + Quoted(output) + L" " + Quoted(m_pluginFile));
  ASSERT_EQ(toFile.dwExitCode, 0u) << toFile.strErr;
  EXPECT_EQ(toFile.strOut, "");
  EXPECT_EQ(ReadBytes(output), "\xEF\xBB\xBF" + result.strOut);
}

TEST_F(TallixDb, ExportsAsJsonEveryUnitOfEveryRecord) {
  const ProcessResult result = RunDb(L"export --json " + Quoted(m_pluginFile));
  ASSERT_EQ(result.dwExitCode, 0u) << result.strErr;
  EXPECT_EQ(result.strErr, "");
  const std::optional<test::JsonValue> json = test::ParseJson(result.strOut);
  ASSERT_TRUE(json) << result.strOut;
  EXPECT_EQ((*json)["file"].strValue, U16(m_pluginFile));
  EXPECT_TRUE((*json)["complete"].bValue);
  StoreContents exported;
  for (const test::JsonValue& category : (*json)["categories"].items) {
    exported.lists.emplace_back();
    exported.maps.emplace_back();
    for (const test::JsonValue& entry : category["ranked"].items)
      exported.lists.back().emplace_back(entry["value"].strValue, static_cast<int32_t>(entry["plays"].dValue));
    for (const test::JsonValue& entry : category["values"].items)
      exported.maps.back().emplace_back(entry["value"].strValue, static_cast<int32_t>(entry["plays"].dValue));
    std::sort(exported.maps.back().begin(), exported.maps.back().end());
  }
  const StoreContents file = ContentsOf(LoadFile(m_pluginFile));
  EXPECT_EQ(exported, file);
  EXPECT_NE(std::find(file.maps[0].begin(), file.maps[0].end(), std::make_pair(U16(kLoneSurrogateTitle + L" (Ann)"), 1)),
            file.maps[0].end());

  const ProcessResult genres = RunDb(L"export --json --category genre " + Quoted(m_pluginFile));
  ASSERT_EQ(genres.dwExitCode, 0u) << genres.strErr;
  const std::optional<test::JsonValue> one = test::ParseJson(genres.strOut);
  ASSERT_TRUE(one);
  ASSERT_EQ((*one)["categories"].items.size(), 1u);
  EXPECT_EQ((*one)["categories"].items[0]["name"].strValue, u"Genre");
}

TEST_F(TallixDb, ImportOfTheExportWritesAFileWithTheSameCountsAndRankedLists) {
  const std::wstring csv = m_folder.Path(L"counts.csv");
  ASSERT_EQ(RunDb(L"export --output " + Quoted(csv) + L" " + Quoted(m_pluginFile)).dwExitCode, 0u);
  const std::wstring imported = m_folder.Path(L"imported.dat");
  const ProcessResult result = RunDb(L"import " + Quoted(csv) + L" " + Quoted(imported));
  ASSERT_EQ(result.dwExitCode, 0u) << result.strErr;
  EXPECT_EQ(ContentsOf(LoadFile(imported)), AsCsvHoldsIt(ContentsOf(LoadFile(m_pluginFile))));
  // The same records, so the same size; only the order of map records is the map's own.
  EXPECT_EQ(ReadBytes(imported)->size(), ReadBytes(m_pluginFile)->size());
}

TEST_F(TallixDb, ImportRefusesEachBadInputNamingItsLineAndWritesNothing) {
  const std::wstring csv = m_folder.Path(L"bad.csv");
  const std::wstring target = m_folder.Path(L"never.dat");
  for (const test::BadCountsCsv& c : test::kBadCountsCsv) {
    ASSERT_TRUE(WriteBytes(csv, c.text));
    const ProcessResult result = RunDb(L"import " + Quoted(csv) + L" " + Quoted(target));
    EXPECT_EQ(result.dwExitCode, 2u) << c.pszName;
    EXPECT_NE(result.strErr.find(", line " + std::to_string(c.nLine) + ": "), std::string::npos)
        << c.pszName << ": " << result.strErr;
    EXPECT_NE(result.strErr.find("Nothing was written."), std::string::npos) << c.pszName;
    EXPECT_FALSE(Exists(target)) << c.pszName;
    EXPECT_FALSE(Exists(target + L".tmp")) << c.pszName;
  }
}

TEST_F(TallixDb, ImportIsRefusedWhileAPluginObjectLives) {
  const std::wstring csv = m_folder.Path(L"counts.csv");
  ASSERT_EQ(RunDb(L"export --output " + Quoted(csv) + L" " + Quoted(m_pluginFile)).dwExitCode, 0u);
  {
    test::PluginHost host;  // starts from no database file
    ASSERT_TRUE(host.IsRunning());
    for (const wchar_t* args : {L"import ", L"import --replace "}) {
      const ProcessResult result = RunDb(args + Quoted(csv));
      EXPECT_EQ(result.dwExitCode, 3u) << result.strErr;
      EXPECT_NE(result.strErr.find("running with the Tallix plug-in"), std::string::npos) << result.strErr;
      EXPECT_FALSE(Exists(AsWide(GetDatabasePath())));
    }
  }
  // Once it has gone, the same import writes the plug-in's file.
  const ProcessResult result = RunDb(L"import " + Quoted(csv));
  EXPECT_EQ(result.dwExitCode, 0u) << result.strErr;
  EXPECT_EQ(ContentsOf(LoadFile(AsWide(GetDatabasePath()))), AsCsvHoldsIt(ContentsOf(LoadFile(m_pluginFile))));
}

TEST_F(TallixDb, ImportReplacesAnExistingFileOnlyWhenAskedAndThenWhole) {
  const std::wstring csv = m_folder.Path(L"one.csv");
  ASSERT_TRUE(WriteBytes(csv, "category,rank,value,plays\r\nLanguage,,Basque,9\r\n"));
  const std::optional<std::string> before = ReadBytes(m_pluginFile);

  const ProcessResult kept = RunDb(L"import " + Quoted(csv) + L" " + Quoted(m_pluginFile));
  EXPECT_EQ(kept.dwExitCode, 3u);
  EXPECT_NE(kept.strErr.find("--replace"), std::string::npos) << kept.strErr;
  EXPECT_EQ(ReadBytes(m_pluginFile), before);

  {
    // Another program holds the file open without delete sharing: it cannot
    // be replaced, and the old file stays byte for byte.
    UniqueFileHandle holder(::CreateFileW(m_pluginFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    const ProcessResult refused = RunDb(L"import --replace " + Quoted(csv) + L" " + Quoted(m_pluginFile));
    EXPECT_EQ(refused.dwExitCode, 1u) << refused.strErr;
    EXPECT_NE(refused.strErr.find("the old file is as it was"), std::string::npos) << refused.strErr;
  }
  EXPECT_EQ(ReadBytes(m_pluginFile), before);
  EXPECT_FALSE(Exists(m_pluginFile + L".tmp"));

  const ProcessResult replaced = RunDb(L"import --replace " + Quoted(csv) + L" " + Quoted(m_pluginFile));
  EXPECT_EQ(replaced.dwExitCode, 0u) << replaced.strErr;
  const StoreContents contents = ContentsOf(LoadFile(m_pluginFile));
  EXPECT_EQ(contents.maps[0], StoreContents::Entries{});
  EXPECT_EQ(contents.lists[6], (StoreContents::Entries{{u"Basque", 9}}));
  EXPECT_EQ(contents.maps[6], (StoreContents::Entries{{u"Basque", 9}}));
}

// The recorder that the test prefix opens pages with writes the command line
// it was started with (UTF-16) to the file that TALLIX_URL_RECORD names.
std::optional<std::wstring> WaitForRecord(const std::wstring& record) {
  for (int i = 0; i < 300; ++i) {
    if (const std::optional<std::string> bytes = ReadBytes(record)) {
      return std::wstring(reinterpret_cast<const wchar_t*>(bytes->data()), bytes->size() / sizeof(wchar_t));
    }
    ::Sleep(50);
  }
  return std::nullopt;
}

TEST_F(TallixDb, ReportOpensThePageInTheDefaultBrowser) {
  const std::wstring page = m_folder.Path(L"listening report.html");
  const std::wstring record = m_folder.Path(L"opened.txt");
  ::SetEnvironmentVariableW(L"TALLIX_URL_RECORD", record.c_str());
  const ProcessResult result = RunDb(L"report --open --output " + Quoted(page) + L" " + Quoted(m_pluginFile));
  ::SetEnvironmentVariableW(L"TALLIX_URL_RECORD", nullptr);
  ASSERT_EQ(result.dwExitCode, 0u) << result.strErr;
  EXPECT_TRUE(Exists(page));
  const std::optional<std::wstring> commandLine = WaitForRecord(record);
  ASSERT_TRUE(commandLine) << "the page was not opened";
  EXPECT_NE(commandLine->find(L"url_recorder.exe"), std::wstring::npos);
  EXPECT_NE(commandLine->find(L"\\tallix_db_test\\listening report.html"), std::wstring::npos) << *commandLine;
}

// A file the plug-in's saving code wrote, whose last record is Language's
// one value "English" (22 bytes).
class TallixDbCheck : public TallixDb {
 protected:
  void SetUp() override {
    CPlayDatabase db;
    CategoryValues values;
    values[0] = {CSharedString(u"Song")};
    values[6] = {CSharedString(u"English")};
    db.RecordValues(values);
    CAtomicFileWriter writer;
    ASSERT_TRUE(SaveDatabaseFile(db, FromWide(m_file.c_str()), writer));
    m_bytes = *ReadBytes(m_file);
  }

  const std::wstring m_file = m_folder.Path(L"check.dat");
  std::string m_bytes;
};

TEST_F(TallixDbCheck, ACompleteFile) {
  const ProcessResult result = RunDb(L"check " + Quoted(m_file));
  EXPECT_EQ(result.dwExitCode, 0u) << result.strErr;
  EXPECT_NE(result.strOut.find("size:    " + std::to_string(m_bytes.size()) + " bytes\n"), std::string::npos)
      << result.strOut;
  EXPECT_NE(result.strOut.find("version: 1"), std::string::npos);
  EXPECT_NE(result.strOut.find("Language             1         1"), std::string::npos) << result.strOut;
  EXPECT_NE(result.strOut.find("\ncomplete"), std::string::npos);
}

TEST_F(TallixDbCheck, ATruncatedFileTellsWhereItsDamageStartsAndExportsWhatALoadKeeps) {
  ASSERT_TRUE(WriteBytes(m_file, m_bytes.substr(0, m_bytes.size() - 3)));
  const std::string damage = "damaged from byte " + std::to_string(m_bytes.size() - 22) + " of " +
                             std::to_string(m_bytes.size() - 3) + " on: a load keeps the 1 value before it";
  const ProcessResult check = RunDb(L"check " + Quoted(m_file));
  EXPECT_EQ(check.dwExitCode, 1u);
  EXPECT_NE(check.strOut.find(damage), std::string::npos) << check.strOut;
  // The ranked record of Language came before the damage, its map record not.
  EXPECT_NE(check.strOut.find("Language             1         0"), std::string::npos) << check.strOut;

  const ProcessResult exported = RunDb(L"export " + Quoted(m_file));
  EXPECT_EQ(exported.dwExitCode, 1u);
  EXPECT_NE(exported.strErr.find(damage), std::string::npos) << exported.strErr;
  EXPECT_EQ(exported.strOut, "category,rank,value,plays\r\nTitle,1,Song,1\r\n");
}

TEST_F(TallixDbCheck, AnotherVersionAndNoFile) {
  std::string otherVersion = m_bytes;
  otherVersion[0] = 2;
  ASSERT_TRUE(WriteBytes(m_file, otherVersion));
  const ProcessResult other = RunDb(L"check " + Quoted(m_file));
  EXPECT_EQ(other.dwExitCode, 4u);
  EXPECT_NE(other.strOut.find("version: 2"), std::string::npos) << other.strOut;
  EXPECT_EQ(RunDb(L"export " + Quoted(m_file)).dwExitCode, 4u);

  const ProcessResult missing = RunDb(L"check " + Quoted(m_folder.Path(L"missing.dat")));
  EXPECT_EQ(missing.dwExitCode, 2u);
  EXPECT_NE(missing.strErr.find("there is no database file"), std::string::npos) << missing.strErr;
}

TEST(TallixDbCommandLine, HelpForEachCommandAndUsageForWhatIsWrong) {
  for (const wchar_t* args : {L"--help", L"export --help", L"import --help", L"check --help", L"report --help"}) {
    const ProcessResult result = RunDb(args);
    EXPECT_EQ(result.dwExitCode, 0u) << args;
    EXPECT_EQ(result.strOut.rfind("Usage: tallix-db", 0), 0u) << args;
  }
  for (const wchar_t* args : {L"", L"merge", L"export --bogus", L"import", L"check a b", L"report --top 0"}) {
    const ProcessResult result = RunDb(args);
    EXPECT_EQ(result.dwExitCode, 2u) << args;
    EXPECT_NE(result.strErr.find("Usage: tallix-db"), std::string::npos) << args;
  }
}

}  // namespace
}  // namespace tallix
