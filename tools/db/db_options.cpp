#include "tools/db/db_options.h"

#include <string_view>

#include "tools/db/history_command_options.h"
#include "tools/formats/category_names.h"
#include "tools/history/history_periods.h"

namespace tallix {

namespace {

const char16_t kProgramUsage[] =
    u"Usage: tallix-db COMMAND [OPTIONS] [FILES] | --version\n"
    u"Gets the counts of the Tallix plug-in out of its database file and back in, and checks the file.\n"
    u"DATABASE is %APPDATA%\\Tallix\\TallixDB.dat unless given.\n"
    u"  export [--csv | --json] [--category NAME] [--output FILE] [DATABASE]\n"
    u"  import [--replace] CSV [DATABASE]\n"
    u"  import-library [--dry-run] [--merge] [DATABASE]\n"
    u"  check [DATABASE]\n"
    u"  report [--top N | --year YYYY] [--output FILE] [--open] [DATABASE]\n"
    u"  merge [--dry-run] OTHER [DATABASE]\n"
    u"  rename [--dry-run] --category NAME OLD NEW [DATABASE]\n"
    u"  remove [--dry-run] --category NAME VALUE [DATABASE]\n"
    u"  backups [DATABASE]\n"
    u"  restore [--dry-run] BACKUP [DATABASE]\n"
    u"  history [--from DATE] [--to DATE] | [--year YYYY] | [--month YYYY-MM] [--category NAME]\n"
    u"          [--csv | --json | --sessions] [--output FILE] [DATABASE]\n"
    u"Run tallix-db COMMAND --help for what a command does.\n";

const char16_t kExportUsage[] =
    u"Usage: tallix-db export [--csv | --json] [--category NAME] [--output FILE] [DATABASE]\n"
    u"Writes every value of every category with its play count, as the plug-in loads them.\n"
    u"  --csv            CSV in UTF-8 (the default): category,rank,value,plays; rank is the value's\n"
    u"                   place 1 to 10 in the ranked list, empty when it is not listed\n"
    u"  --json           one JSON object with each category's ranked list and values\n"
    u"  --category NAME  only this category: Title, Album Title, Album Artist, Composer, Artist,\n"
    u"                   Genre or Language\n"
    u"  --output FILE    write to FILE (a CSV file starts with a UTF-8 byte order mark) instead of\n"
    u"                   standard output\n"
    u"Exit status: 0 exported, 1 the file is damaged (what a load keeps was exported),\n"
    u"2 bad command line, no file or nothing written, 4 the file is of another version.\n";

const char16_t kImportUsage[] =
    u"Usage: tallix-db import [--replace] CSV [DATABASE]\n"
    u"Writes the database file that the plug-in would save for the counts of a CSV in the export's\n"
    u"form (the rank column is not read; the ranked lists are made again from the counts).\n"
    u"Nothing is written while the plug-in runs, or when the CSV has a fault.\n"
    u"  --replace        replace an existing database file (in one step: on any failure the old\n"
    u"                   file stays as it was)\n"
    u"Exit status: 0 written, 1 the file could not be written, 2 bad command line or bad CSV,\n"
    u"3 refused: the plug-in is running, the file exists and --replace was not given, or it changed\n"
    u"meanwhile, 6 written, but the player started meanwhile (close it and check).\n";

const char16_t kImportLibraryUsage[] =
    u"Usage: tallix-db import-library [--dry-run] [--merge] [DATABASE]\n"
    u"Starts the database file from the play counts of the player's own library: every music or\n"
    u"other audio item counts as if it had been played as often as the library says (its\n"
    u"UserPlayCount), with the values a play of it counts. Run it once, right after installing\n"
    u"Tallix and before the player plays anything.\n"
    u"Nothing is written while the plug-in runs, or when the file already holds counts.\n"
    u"  --merge          add the library's counts to the file's counts (which the library's\n"
    u"                   probably include already, if the player played with Tallix installed)\n"
    u"  --dry-run        write nothing: tell what the import would add\n"
    u"Exit status: 0 done (also a dry run), 1 the file could not be written (the old one is kept),\n"
    u"2 bad command line, or a file that cannot be read or is damaged, 3 refused: the plug-in is\n"
    u"running, the file holds counts and --merge was not given, or it changed meanwhile, 4 the\n"
    u"file is of another version, 5 the player's library cannot be read, 6 written, but the player\n"
    u"started meanwhile (close it and check).\n";

const char16_t kCheckUsage[] =
    u"Usage: tallix-db check [DATABASE]\n"
    u"Reads the database file as the plug-in does and tells its size, its version and what each\n"
    u"category holds, and whether it is complete or where its damage starts.\n"
    u"Exit status: 0 complete, 1 damaged, 2 no file or it cannot be read, 4 another version.\n";

const char16_t kReportUsage[] =
    u"Usage: tallix-db report [--top N | --year YYYY] [--output FILE] [--open] [DATABASE]\n"
    u"Writes a listening report: one HTML page that charts the most-played values of every\n"
    u"category and lists the first 500 of each; with a history (History.db beside DATABASE),\n"
    u"a chart of the items played per month comes first. The page loads nothing and runs no\n"
    u"script.\n"
    u"  --top N          bars a chart, 1 to 1000 (default 25)\n"
    u"  --year YYYY      the year in review instead, from the history: the year's totals, its\n"
    u"                   items played per month and the top ten of every category\n"
    u"  --output FILE    the page to write (default tallix-report.html, with --year\n"
    u"                   tallix-report-YYYY.html, in the current folder)\n"
    u"  --open           open the page in the default web browser\n"
    u"Exit status: 0 written, 1 the file is damaged (the page shows what a load keeps, with a\n"
    u"warning), 2 bad command line, no file, no history for --year, or the page could not be\n"
    u"written or opened, 4 the file is of another version.\n";

// What the commands that change the file have in common, after their own usage.
const char16_t kChangeNotes[] =
    u"Nothing is written while the plug-in runs. The file as it was is first copied into Backups\\\n"
    u"beside it (tallix-db backups lists them; the 20 newest are kept).\n"
    u"  --dry-run        write nothing: tell what would change\n"
    u"Exit status: 0 done (also a dry run), 1 not written (the old file is kept), 2 bad command\n"
    u"line, no such value, or a file that cannot be read or is damaged, 3 refused: the plug-in is\n"
    u"running, the file changed meanwhile or another program kept it for writing, 4 a file of\n"
    u"another version, 6 written, but the player started meanwhile (close it and check).\n";

const char16_t kMergeUsage[] =
    u"Usage: tallix-db merge [--dry-run] OTHER [DATABASE]\n"
    u"Adds every count of OTHER, another Tallix database file (of another PC, or from before a\n"
    u"reinstall), to DATABASE's, value by value; values that differ only in the case of A to Z are\n"
    u"one value. A value of both gets the sum and keeps DATABASE's text; a value only in OTHER\n"
    u"comes with OTHER's text. A missing DATABASE is made with OTHER's counts. Tells, for each\n"
    u"category, the values added, the values raised and the plays added.\n";

const char16_t kRenameUsage[] =
    u"Usage: tallix-db rename [--dry-run] --category NAME OLD NEW [DATABASE]\n"
    u"Moves the plays of the value OLD (A to Z in either case) to NEW, after the tags were\n"
    u"corrected: OLD disappears. When NEW is a value already counted, it gets the plays and keeps\n"
    u"its text; when it differs from OLD only in case, OLD's text becomes NEW.\n"
    u"  --category NAME  Title, Album Title, Album Artist, Composer, Artist, Genre or Language\n"
    u"Give -- before OLD when it starts with a dash.\n";

const char16_t kRemoveUsage[] =
    u"Usage: tallix-db remove [--dry-run] --category NAME VALUE [DATABASE]\n"
    u"Removes the value VALUE (A to Z in either case) with its plays. Its place in the ranked list\n"
    u"goes to the most-played value not listed.\n"
    u"  --category NAME  Title, Album Title, Album Artist, Composer, Artist, Genre or Language\n"
    u"Give -- before VALUE when it starts with a dash.\n";

const char16_t kBackupsUsage[] =
    u"Usage: tallix-db backups [DATABASE]\n"
    u"Lists the backups in Backups\\ beside DATABASE, newest first, numbered from 1: the name, the\n"
    u"time it was made (UTC, then local time), its size, and the values and plays it holds in all,\n"
    u"or \"damaged\", and the change it was made before. A backup whose name lies in the future\n"
    u"(the clock was set back, or it came from another PC) says so.\n"
    u"Exit status: 0 listed (also none), 2 bad command line.\n";

const char16_t kRestoreUsage[] =
    u"Usage: tallix-db restore [--dry-run] BACKUP [DATABASE]\n"
    u"Puts a backup in place of DATABASE, byte for byte. BACKUP is a number of the list that\n"
    u"tallix-db backups shows, or the path of a database file.\n";

// Each option a command may take: a bit of DbCommandRow::nOptions.
enum DbOptionBit : unsigned {
  kOptCsv = 1u << 0,
  kOptJson = 1u << 1,
  kOptCategory = 1u << 2,
  kOptOutput = 1u << 3,
  kOptTop = 1u << 4,
  kOptOpen = 1u << 5,
  kOptReplace = 1u << 6,
  kOptDryRun = 1u << 7,
  kOptMerge = 1u << 8,
  kOptYear = 1u << 9,
};

// An option's value into the options; the message when it is wrong.
using TakeOptionValue = std::u16string (*)(const std::u16string& value, DbOptions& options);

struct OptionRow {
  const char16_t* pszName;
  unsigned nBit;
  bool DbOptions::*pFlag;     // a flag: set when given
  TakeOptionValue takeValue;  // an option with a value: the next argument
};

std::optional<int> ParseBars(std::u16string_view text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  if (value < 1 || value > kMaxReportBars) return std::nullopt;
  return value;
}

std::u16string TakeCategory(const std::u16string& name, DbOptions& options) {
  options.category = FindCategory(name);
  if (options.category) return {};
  return u"unknown category: " + name + u"; the categories are " + CategoryNameList();
}

std::u16string TakeOutput(const std::u16string& file, DbOptions& options) {
  options.strOutput = file;
  return {};
}

std::u16string TakeBars(const std::u16string& number, DbOptions& options) {
  const std::optional<int> bars = ParseBars(number);
  if (!bars) return u"--top needs a number of bars from 1 to 1000";
  options.nBars = *bars;
  return {};
}

std::u16string TakeYear(const std::u16string& text, DbOptions& options) {
  options.year = ParseYear(text);
  if (!options.year) return u"--year needs a year such as 2026";
  return {};
}

const OptionRow kOptionRows[] = {
    {u"--csv", kOptCsv, &DbOptions::bCsv, nullptr},
    {u"--json", kOptJson, &DbOptions::bJson, nullptr},
    {u"--category", kOptCategory, nullptr, TakeCategory},
    {u"--output", kOptOutput, nullptr, TakeOutput},
    {u"--top", kOptTop, nullptr, TakeBars},
    {u"--open", kOptOpen, &DbOptions::bOpen, nullptr},
    {u"--replace", kOptReplace, &DbOptions::bReplace, nullptr},
    {u"--dry-run", kOptDryRun, &DbOptions::bDryRun, nullptr},
    {u"--merge", kOptMerge, &DbOptions::bMerge, nullptr},
    {u"--year", kOptYear, nullptr, TakeYear},
};

using Operand = std::u16string DbOptions::*;

// One command: its name, usage, the options it allows and the operands that
// come before DATABASE. tallix_db.cpp has its handler.
struct DbCommandRow {
  DbCommand command;
  const char16_t* pszName;
  const char16_t* pszUsage;
  bool bChangesFile;  // the usage ends with what the changes have in common
  unsigned nOptions;
  std::vector<Operand> operands;
  const char16_t* pszOperandsNeeded;  // the message when they are missing
  bool bCategoryNeeded;
  // The command reads what follows its name itself (into ownArgs).
  bool bOwnCommandLine = false;
};

const std::vector<DbCommandRow>& CommandRows() {
  static const std::vector<DbCommandRow> rows = {
      {DbCommand::kExport, u"export", kExportUsage, false, kOptCsv | kOptJson | kOptCategory | kOptOutput, {}, u"",
       false},
      {DbCommand::kImport, u"import", kImportUsage, false, kOptReplace, {&DbOptions::strCsv},
       u"import needs the CSV file to read", false},
      {DbCommand::kImportLibrary, u"import-library", kImportLibraryUsage, false, kOptDryRun | kOptMerge, {}, u"",
       false},
      {DbCommand::kCheck, u"check", kCheckUsage, false, 0, {}, u"", false},
      {DbCommand::kReport, u"report", kReportUsage, false, kOptTop | kOptYear | kOptOutput | kOptOpen, {}, u"",
       false},
      {DbCommand::kMerge, u"merge", kMergeUsage, true, kOptDryRun, {&DbOptions::strOther},
       u"merge needs the other database file", false},
      {DbCommand::kRename, u"rename", kRenameUsage, true, kOptDryRun | kOptCategory,
       {&DbOptions::strValue, &DbOptions::strNewText}, u"rename needs the value and its new text", true},
      {DbCommand::kRemove, u"remove", kRemoveUsage, true, kOptDryRun | kOptCategory, {&DbOptions::strValue},
       u"remove needs the value to remove", true},
      {DbCommand::kBackups, u"backups", kBackupsUsage, false, 0, {}, u"", false},
      {DbCommand::kRestore, u"restore", kRestoreUsage, true, kOptDryRun, {&DbOptions::strOther},
       u"restore needs the backup's number or path", false},
      {DbCommand::kHistory, u"history", kHistoryUsage, false, 0, {}, u"", false, true},
  };
  return rows;
}

const DbCommandRow* RowOf(DbCommand command) {
  for (const DbCommandRow& row : CommandRows()) {
    if (row.command == command) return &row;
  }
  return nullptr;
}

bool IsHelp(std::u16string_view arg) { return arg == u"--help" || arg == u"-h" || arg == u"/?"; }

DbOptions Invalid(DbOptions options, std::u16string error) {
  options.strError = std::move(error);
  return options;
}

}  // namespace

DbOptions ParseDbOptions(const std::vector<std::u16string>& args) {
  DbOptions options;
  if (args.empty()) return Invalid(options, u"no command given");
  if (IsHelp(args[0])) {
    options.bHelp = true;
    return options;
  }
  if (args[0] == u"--version") {
    if (args.size() > 1) return Invalid(options, u"--version takes no arguments");
    options.bVersion = true;
    return options;
  }
  const DbCommandRow* pRow = nullptr;
  for (const DbCommandRow& row : CommandRows()) {
    if (args[0] == row.pszName) pRow = &row;
  }
  if (!pRow) return Invalid(options, u"unknown command: " + args[0]);
  options.command = pRow->command;
  if (pRow->bOwnCommandLine) {
    options.ownArgs.assign(args.begin() + 1, args.end());
    return options;
  }

  std::vector<std::u16string> files;
  unsigned given = 0;
  bool bOptionsEnded = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::u16string& arg = args[i];
    if (bOptionsEnded || arg.empty() || (arg[0] != u'-' && arg != u"/?")) {
      files.push_back(arg);
      continue;
    }
    if (arg == u"--") {
      bOptionsEnded = true;
      continue;
    }
    if (IsHelp(arg)) {
      options.bHelp = true;
      continue;
    }
    const OptionRow* pOption = nullptr;
    for (const OptionRow& option : kOptionRows) {
      if ((pRow->nOptions & option.nBit) && arg == option.pszName) pOption = &option;
    }
    if (!pOption) return Invalid(options, u"unknown option for " + std::u16string(pRow->pszName) + u": " + arg);
    given |= pOption->nBit;
    if (pOption->pFlag) {
      options.*(pOption->pFlag) = true;
      continue;
    }
    if (i + 1 >= args.size() || args[i + 1].empty()) return Invalid(options, arg + u" needs a value");
    if (std::u16string error = pOption->takeValue(args[++i], options); !error.empty()) {
      return Invalid(options, std::move(error));
    }
  }
  if (options.bHelp) return options;
  if (options.bCsv && options.bJson) return Invalid(options, u"--csv and --json exclude each other");
  if ((given & kOptTop) && (given & kOptYear)) return Invalid(options, u"--top and --year exclude each other");
  if (files.size() < pRow->operands.size()) return Invalid(options, pRow->pszOperandsNeeded);
  if (pRow->bCategoryNeeded && !options.category) {
    return Invalid(options, std::u16string(pRow->pszName) + u" needs --category NAME");
  }
  for (size_t i = 0; i < pRow->operands.size(); ++i) options.*(pRow->operands[i]) = files[i];
  files.erase(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(pRow->operands.size()));
  // What is left is the database file.
  if (files.size() > 1) return Invalid(options, u"too many files: " + files.back());
  if (!files.empty()) options.strDatabase = files.front();
  return options;
}

std::u16string DbUsage(DbCommand command) {
  const DbCommandRow* pRow = RowOf(command);
  if (!pRow) return kProgramUsage;
  return std::u16string(pRow->pszUsage) + (pRow->bChangesFile ? kChangeNotes : u"");
}

bool ReadsItsOwnCommandLine(DbCommand command) {
  const DbCommandRow* pRow = RowOf(command);
  return pRow && pRow->bOwnCommandLine;
}

}  // namespace tallix
