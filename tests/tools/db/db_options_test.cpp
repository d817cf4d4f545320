#include "tools/db/db_options.h"

#include <gtest/gtest.h>

namespace tallix {
namespace {

struct OptionsCase {
  const char* pszName;
  std::vector<std::u16string> args;
  DbOptions expected;  // strError: a part of the message, or empty
};

DbOptions Export(bool bJson, std::optional<int> category, std::u16string output, std::u16string database) {
  DbOptions options;
  options.command = DbCommand::kExport;
  options.bJson = bJson;
  options.category = category;
  options.strOutput = std::move(output);
  options.strDatabase = std::move(database);
  return options;
}

DbOptions Import(bool bReplace, std::u16string csv, std::u16string database) {
  DbOptions options;
  options.command = DbCommand::kImport;
  options.bReplace = bReplace;
  options.strCsv = std::move(csv);
  options.strDatabase = std::move(database);
  return options;
}

DbOptions ImportLibrary(bool bDryRun, bool bMerge, std::u16string database) {
  DbOptions options;
  options.command = DbCommand::kImportLibrary;
  options.bDryRun = bDryRun;
  options.bMerge = bMerge;
  options.strDatabase = std::move(database);
  return options;
}

// merge, rename, remove, restore: the operands before DATABASE.
DbOptions Change(DbCommand command, bool bDryRun, std::optional<int> category, std::u16string other,
                 std::u16string value, std::u16string newText, std::u16string database) {
  DbOptions options;
  options.command = command;
  options.bDryRun = bDryRun;
  options.category = category;
  options.strOther = std::move(other);
  options.strValue = std::move(value);
  options.strNewText = std::move(newText);
  options.strDatabase = std::move(database);
  return options;
}

DbOptions Command(DbCommand command, std::u16string error = {}, bool bHelp = false) {
  DbOptions options;
  options.command = command;
  options.strError = std::move(error);
  options.bHelp = bHelp;
  return options;
}

TEST(DbOptions, ParsesEachCommandsOptionsAndRefusesTheRest) {
  const OptionsCase cases[] = {
      {"export", {u"export"}, Export(false, std::nullopt, u"", u"")},
      {"export all", {u"export", u"--json", u"--category", u"album artist", u"--output", u"o.json", u"db.dat"},
       Export(true, 2, u"o.json", u"db.dat")},
      {"export csv", {u"export", u"--csv", u"db.dat"}, Export(false, std::nullopt, u"", u"db.dat")},
      {"export csv and json", {u"export", u"--csv", u"--json"}, Command(DbCommand::kExport, u"exclude")},
      {"export unknown category", {u"export", u"--category", u"Mood"}, Command(DbCommand::kExport, u"Title, Album Title")},
      {"export category missing", {u"export", u"--category"}, Command(DbCommand::kExport, u"needs a value")},
      {"export two files", {u"export", u"a", u"b"}, Command(DbCommand::kExport, u"too many")},
      {"export replace", {u"export", u"--replace"}, Command(DbCommand::kExport, u"unknown option")},
      {"import", {u"import", u"in.csv"}, Import(false, u"in.csv", u"")},
      {"import replace", {u"import", u"--replace", u"in.csv", u"db.dat"}, Import(true, u"in.csv", u"db.dat")},
      {"import a file named like an option", {u"import", u"--", u"--in.csv"}, Import(false, u"--in.csv", u"")},
      {"import without csv", {u"import", u"--replace"}, Command(DbCommand::kImport, u"CSV")},
      {"import json", {u"import", u"--json", u"in.csv"}, Command(DbCommand::kImport, u"unknown option")},
      {"check", {u"check", u"db.dat"}, [] {
         DbOptions o = Command(DbCommand::kCheck);
         o.strDatabase = u"db.dat";
         return o;
       }()},
      {"check help", {u"check", u"--help"}, Command(DbCommand::kCheck, u"", true)},
      {"report", {u"report", u"--top", u"1000", u"--open", u"--output", u"r.html", u"db.dat"}, [] {
         DbOptions o = Command(DbCommand::kReport);
         o.nBars = 1000;
         o.bOpen = true;
         o.strOutput = u"r.html";
         o.strDatabase = u"db.dat";
         return o;
       }()},
      {"report bars by default", {u"report"}, Command(DbCommand::kReport)},
      {"report no bars", {u"report", u"--top", u"0"}, Command(DbCommand::kReport, u"1 to 1000")},
      {"report too many bars", {u"report", u"--top", u"1001"}, Command(DbCommand::kReport, u"1 to 1000")},
      {"report json", {u"report", u"--json"}, Command(DbCommand::kReport, u"unknown option")},
      {"report year", {u"report", u"--year", u"2026", u"--open"}, [] {
         DbOptions o = Command(DbCommand::kReport);
         o.year = 2026;
         o.bOpen = true;
         return o;
       }()},
      {"report no year", {u"report", u"--year", u"26"}, Command(DbCommand::kReport, u"a year such as 2026")},
      {"report year and bars", {u"report", u"--year", u"2026", u"--top", u"25"},
       Command(DbCommand::kReport, u"--top and --year exclude each other")},
      {"import library", {u"import-library"}, ImportLibrary(false, false, u"")},
      {"import library all", {u"import-library", u"--merge", u"--dry-run", u"db.dat"}, ImportLibrary(true, true, u"db.dat")},
      {"import library replace", {u"import-library", u"--replace"}, Command(DbCommand::kImportLibrary, u"unknown option")},
      {"import library two files", {u"import-library", u"a", u"b"}, Command(DbCommand::kImportLibrary, u"too many")},
      {"import library help", {u"import-library", u"--help"}, Command(DbCommand::kImportLibrary, u"", true)},
      {"import merge", {u"import", u"--merge", u"in.csv"}, Command(DbCommand::kImport, u"unknown option")},
      {"help", {u"--help"}, Command(DbCommand::kNone, u"", true)},
      {"version", {u"--version"}, [] {
         DbOptions o = Command(DbCommand::kNone);
         o.bVersion = true;
         return o;
       }()},
      {"version and more", {u"--version", u"db.dat"}, Command(DbCommand::kNone, u"no arguments")},
      {"version as an export option", {u"export", u"--version"}, Command(DbCommand::kExport, u"unknown option")},
      {"nothing", {}, Command(DbCommand::kNone, u"no command")},
      {"unknown command", {u"combine"}, Command(DbCommand::kNone, u"unknown command")},
      {"merge", {u"merge", u"other.dat"}, Change(DbCommand::kMerge, false, std::nullopt, u"other.dat", u"", u"", u"")},
      {"merge dry run", {u"merge", u"--dry-run", u"other.dat", u"db.dat"},
       Change(DbCommand::kMerge, true, std::nullopt, u"other.dat", u"", u"", u"db.dat")},
      {"merge nothing", {u"merge", u"--dry-run"}, Command(DbCommand::kMerge, u"other database file")},
      {"merge three files", {u"merge", u"a", u"b", u"c"}, Command(DbCommand::kMerge, u"too many")},
      {"merge category", {u"merge", u"--category", u"genre", u"a"}, Command(DbCommand::kMerge, u"unknown option")},
      {"rename", {u"rename", u"--category", u"Artist", u"Beatles", u"The Beatles"},
       Change(DbCommand::kRename, false, 4, u"", u"Beatles", u"The Beatles", u"")},
      {"rename all", {u"rename", u"--dry-run", u"--category", u"genre", u"--", u"-x", u"", u"db.dat"},
       Change(DbCommand::kRename, true, 5, u"", u"-x", u"", u"db.dat")},
      {"rename without category", {u"rename", u"a", u"b"}, Command(DbCommand::kRename, u"--category")},
      {"rename unknown category", {u"rename", u"--category", u"Mood", u"a", u"b"}, Command(DbCommand::kRename, u"Title, Album")},
      {"rename without new text", {u"rename", u"--category", u"Title", u"a"}, Command(DbCommand::kRename, u"new text")},
      {"rename four", {u"rename", u"--category", u"Title", u"a", u"b", u"c", u"d"}, Command(DbCommand::kRename, u"too many")},
      {"remove", {u"remove", u"--category", u"album artist", u" (The Glass Orchard)", u"db.dat"},
       Change(DbCommand::kRemove, false, 2, u"", u" (The Glass Orchard)", u"", u"db.dat")},
      {"remove dry run", {u"remove", u"--category", u"Title", u"--dry-run", u"x"},
       Change(DbCommand::kRemove, true, 0, u"", u"x", u"", u"")},
      {"remove nothing", {u"remove", u"--category", u"Title"}, Command(DbCommand::kRemove, u"value to remove")},
      {"remove without category", {u"remove", u"x"}, Command(DbCommand::kRemove, u"--category")},
      {"remove help", {u"remove", u"--help"}, Command(DbCommand::kRemove, u"", true)},
      {"backups", {u"backups", u"db.dat"}, Change(DbCommand::kBackups, false, std::nullopt, u"", u"", u"", u"db.dat")},
      {"backups dry run", {u"backups", u"--dry-run"}, Command(DbCommand::kBackups, u"unknown option")},
      {"restore", {u"restore", u"3"}, Change(DbCommand::kRestore, false, std::nullopt, u"3", u"", u"", u"")},
      {"restore dry run", {u"restore", u"--dry-run", u"old.dat", u"db.dat"},
       Change(DbCommand::kRestore, true, std::nullopt, u"old.dat", u"", u"", u"db.dat")},
      {"restore nothing", {u"restore"}, Command(DbCommand::kRestore, u"backup's number")},
  };
  for (const OptionsCase& c : cases) {
    const DbOptions options = ParseDbOptions(c.args);
    EXPECT_EQ(options.command, c.expected.command) << c.pszName;
    if (!c.expected.strError.empty()) {
      EXPECT_NE(options.strError.find(c.expected.strError), std::u16string::npos) << c.pszName;
      continue;
    }
    EXPECT_TRUE(options.strError.empty()) << c.pszName;
    EXPECT_EQ(options.bHelp, c.expected.bHelp) << c.pszName;
    EXPECT_EQ(options.bVersion, c.expected.bVersion) << c.pszName;
    EXPECT_EQ(options.bJson, c.expected.bJson) << c.pszName;
    EXPECT_EQ(options.category, c.expected.category) << c.pszName;
    EXPECT_EQ(options.strOutput, c.expected.strOutput) << c.pszName;
    EXPECT_EQ(options.bReplace, c.expected.bReplace) << c.pszName;
    EXPECT_EQ(options.strCsv, c.expected.strCsv) << c.pszName;
    EXPECT_EQ(options.strDatabase, c.expected.strDatabase) << c.pszName;
    EXPECT_EQ(options.nBars, c.expected.nBars) << c.pszName;
    EXPECT_EQ(options.bOpen, c.expected.bOpen) << c.pszName;
    EXPECT_EQ(options.year, c.expected.year) << c.pszName;
    EXPECT_EQ(options.bDryRun, c.expected.bDryRun) << c.pszName;
    EXPECT_EQ(options.bMerge, c.expected.bMerge) << c.pszName;
    EXPECT_EQ(options.strOther, c.expected.strOther) << c.pszName;
    EXPECT_EQ(options.strValue, c.expected.strValue) << c.pszName;
    EXPECT_EQ(options.strNewText, c.expected.strNewText) << c.pszName;
  }
}

// history reads its own command line: what follows its name goes to it whole.
TEST(DbOptions, HistoryTakesTheRestOfTheCommandLine) {
  const DbOptions options = ParseDbOptions({u"history", u"--year", u"2026", u"--unknown"});
  EXPECT_EQ(options.command, DbCommand::kHistory);
  EXPECT_TRUE(options.strError.empty());
  EXPECT_EQ(options.ownArgs, (std::vector<std::u16string>{u"--year", u"2026", u"--unknown"}));
  EXPECT_TRUE(ReadsItsOwnCommandLine(DbCommand::kHistory));
  EXPECT_FALSE(ReadsItsOwnCommandLine(DbCommand::kExport));
}

}  // namespace
}  // namespace tallix
