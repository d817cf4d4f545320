#include "tools/db/db_options.h"

#include <string_view>

#include "tools/formats/category_names.h"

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
    u"  report [--top N] [--output FILE] [--open] [DATABASE]\n"
    u"  merge [--dry-run] OTHER [DATABASE]\n"
    u"  rename [--dry-run] --category NAME OLD NEW [DATABASE]\n"
    u"  remove [--dry-run] --category NAME VALUE [DATABASE]\n"
    u"  backups [DATABASE]\n"
    u"  restore [--dry-run] BACKUP [DATABASE]\n"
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
    u"3 refused: the plug-in is running, or the file exists and --replace was not given.\n";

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
    u"running, or the file holds counts and --merge was not given, 4 the file is of another\n"
    u"version, 5 the player's library cannot be read.\n";

const char16_t kCheckUsage[] =
    u"Usage: tallix-db check [DATABASE]\n"
    u"Reads the database file as the plug-in does and tells its size, its version and what each\n"
    u"category holds, and whether it is complete or where its damage starts.\n"
    u"Exit status: 0 complete, 1 damaged, 2 no file or it cannot be read, 4 another version.\n";

const char16_t kReportUsage[] =
    u"Usage: tallix-db report [--top N] [--output FILE] [--open] [DATABASE]\n"
    u"Writes a listening report: one HTML page that charts the most-played values of every\n"
    u"category and lists the first 500 of each. The page loads nothing and runs no script.\n"
    u"  --top N          bars a chart, 1 to 1000 (default 25)\n"
    u"  --output FILE    the page to write (default tallix-report.html in the current folder)\n"
    u"  --open           open the page in the default web browser\n"
    u"Exit status: 0 written, 1 the file is damaged (the page shows what a load keeps, with a\n"
    u"warning), 2 bad command line, no file, or the page could not be written or opened,\n"
    u"4 the file is of another version.\n";

// What the commands that change the file have in common, after their own usage.
const char16_t kChangeNotes[] =
    u"Nothing is written while the plug-in runs. The file as it was is first copied into Backups\\\n"
    u"beside it (tallix-db backups lists them; the 20 newest are kept).\n"
    u"  --dry-run        write nothing: tell what would change\n"
    u"Exit status: 0 done (also a dry run), 1 not written (the old file is kept), 2 bad command\n"
    u"line, no such value, or a file that cannot be read or is damaged, 3 refused: the plug-in is\n"
    u"running, or the file changed meanwhile, 4 a file of another version.\n";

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
    u"time it was made (UTC), its size, and the values and plays it holds in all, or \"damaged\".\n"
    u"Exit status: 0 listed (also none), 2 bad command line.\n";

const char16_t kRestoreUsage[] =
    u"Usage: tallix-db restore [--dry-run] BACKUP [DATABASE]\n"
    u"Puts a backup in place of DATABASE, byte for byte. BACKUP is a number of the list that\n"
    u"tallix-db backups shows, or the path of a database file.\n";

// The usage of a command that changes the file, valid until the next call.
const char16_t* WithChangeNotes(const char16_t* pszUsage) {
  static std::u16string usage;
  usage = std::u16string(pszUsage) + kChangeNotes;
  return usage.c_str();
}

struct CommandName {
  const char16_t* pszName;
  DbCommand command;
};

constexpr CommandName kCommands[] = {
    {u"export", DbCommand::kExport},
    {u"import", DbCommand::kImport},
    {u"import-library", DbCommand::kImportLibrary},
    {u"check", DbCommand::kCheck},
    {u"report", DbCommand::kReport},
    {u"merge", DbCommand::kMerge},
    {u"rename", DbCommand::kRename},
    {u"remove", DbCommand::kRemove},
    {u"backups", DbCommand::kBackups},
    {u"restore", DbCommand::kRestore},
};

bool TakesCategory(DbCommand command) {
  return command == DbCommand::kExport || command == DbCommand::kRename || command == DbCommand::kRemove;
}

bool HasDryRun(DbCommand command) {
  return command == DbCommand::kImportLibrary || command == DbCommand::kMerge || command == DbCommand::kRename ||
         command == DbCommand::kRemove || command == DbCommand::kRestore;
}

// The files and values that come before DATABASE, and what each is called.
struct Operands {
  size_t nCount;
  const char16_t* pszNeeded;  // the message when they are missing
};

Operands OperandsOf(DbCommand command) {
  switch (command) {
    case DbCommand::kImport: return {1, u"import needs the CSV file to read"};
    case DbCommand::kMerge: return {1, u"merge needs the other database file"};
    case DbCommand::kRename: return {2, u"rename needs the value and its new text"};
    case DbCommand::kRemove: return {1, u"remove needs the value to remove"};
    case DbCommand::kRestore: return {1, u"restore needs the backup's number or path"};
    default: break;
  }
  return {0, u""};
}

bool IsHelp(std::u16string_view arg) { return arg == u"--help" || arg == u"-h" || arg == u"/?"; }

// The option's value, the next argument; false when there is none.
bool TakeValue(const std::vector<std::u16string>& args, size_t& i, std::u16string& value, std::u16string& error) {
  if (i + 1 >= args.size() || args[i + 1].empty()) {
    error = args[i] + u" needs a value";
    return false;
  }
  value = args[++i];
  return true;
}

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

DbOptions Invalid(DbOptions options, std::u16string error) {
  options.strError = std::move(error);
  return options;
}

}  // namespace

DbOptions ParseDbOptions(const std::vector<std::u16string>& args) {
  DbOptions options;
  std::u16string& error = options.strError;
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
  const CommandName* pCommand = nullptr;
  for (const CommandName& command : kCommands) {
    if (args[0] == command.pszName) pCommand = &command;
  }
  if (!pCommand) return Invalid(options, u"unknown command: " + args[0]);
  options.command = pCommand->command;

  std::vector<std::u16string> files;
  bool bCsv = false;
  bool bOptionsEnded = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::u16string& arg = args[i];
    const bool bExport = options.command == DbCommand::kExport;
    const bool bReport = options.command == DbCommand::kReport;
    if (bOptionsEnded || arg.empty() || (arg[0] != u'-' && arg != u"/?")) {
      files.push_back(arg);
    } else if (arg == u"--") {
      bOptionsEnded = true;
    } else if (IsHelp(arg)) {
      options.bHelp = true;
    } else if (bExport && arg == u"--csv") {
      bCsv = true;
    } else if (bExport && arg == u"--json") {
      options.bJson = true;
    } else if (TakesCategory(options.command) && arg == u"--category") {
      std::u16string name;
      if (!TakeValue(args, i, name, error)) return options;
      options.category = FindCategory(name);
      if (!options.category) {
        return Invalid(options, u"unknown category: " + name + u"; the categories are " + CategoryNameList());
      }
    } else if ((bExport || bReport) && arg == u"--output") {
      if (!TakeValue(args, i, options.strOutput, error)) return options;
    } else if (bReport && arg == u"--top") {
      std::u16string number;
      if (!TakeValue(args, i, number, error)) return options;
      const std::optional<int> bars = ParseBars(number);
      if (!bars) return Invalid(options, u"--top needs a number of bars from 1 to 1000");
      options.nBars = *bars;
    } else if (bReport && arg == u"--open") {
      options.bOpen = true;
    } else if (options.command == DbCommand::kImport && arg == u"--replace") {
      options.bReplace = true;
    } else if (HasDryRun(options.command) && arg == u"--dry-run") {
      options.bDryRun = true;
    } else if (options.command == DbCommand::kImportLibrary && arg == u"--merge") {
      options.bMerge = true;
    } else {
      return Invalid(options, u"unknown option for " + std::u16string(pCommand->pszName) + u": " + arg);
    }
  }
  if (options.bHelp) return options;
  if (bCsv && options.bJson) return Invalid(options, u"--csv and --json exclude each other");
  const Operands operands = OperandsOf(options.command);
  if (files.size() < operands.nCount) return Invalid(options, operands.pszNeeded);
  if ((options.command == DbCommand::kRename || options.command == DbCommand::kRemove) && !options.category) {
    return Invalid(options, std::u16string(pCommand->pszName) + u" needs --category NAME");
  }
  switch (options.command) {
    case DbCommand::kImport: options.strCsv = files[0]; break;
    case DbCommand::kMerge:
    case DbCommand::kRestore: options.strOther = files[0]; break;
    case DbCommand::kRename: options.strNewText = files[1]; [[fallthrough]];
    case DbCommand::kRemove: options.strValue = files[0]; break;
    default: break;
  }
  files.erase(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(operands.nCount));
  // What is left is the database file.
  if (files.size() > 1) return Invalid(options, u"too many files: " + files.back());
  if (!files.empty()) options.strDatabase = files.front();
  return options;
}

const char16_t* DbUsage(DbCommand command) {
  switch (command) {
    case DbCommand::kExport: return kExportUsage;
    case DbCommand::kImport: return kImportUsage;
    case DbCommand::kImportLibrary: return kImportLibraryUsage;
    case DbCommand::kCheck: return kCheckUsage;
    case DbCommand::kReport: return kReportUsage;
    case DbCommand::kMerge: return WithChangeNotes(kMergeUsage);
    case DbCommand::kRename: return WithChangeNotes(kRenameUsage);
    case DbCommand::kRemove: return WithChangeNotes(kRemoveUsage);
    case DbCommand::kBackups: return kBackupsUsage;
    case DbCommand::kRestore: return WithChangeNotes(kRestoreUsage);
    case DbCommand::kNone: break;
  }
  return kProgramUsage;
}

}  // namespace tallix
