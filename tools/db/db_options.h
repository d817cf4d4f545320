// The command line of tallix-db: a command, its options and its files, from
// one table of the commands (db_options.cpp): a command's name, usage,
// options and operands are its row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/report/html_report.h"

namespace tallix {

enum class DbCommand {
  kNone,
  kExport,
  kImport,
  kImportLibrary,
  kCheck,
  kReport,
  kMerge,
  kRename,
  kRemove,
  kBackups,
  kRestore,
  kHistory,
};

struct DbOptions {
  DbCommand command = DbCommand::kNone;
  bool bHelp = false;
  bool bVersion = false;  // `--version` alone, in place of a command
  // export; rename and remove
  bool bCsv = false;
  bool bJson = false;
  std::optional<int> category;
  std::u16string strOutput;  // export: empty for standard output; report: the page
  // report
  int nBars = kDefaultReportBars;
  bool bOpen = false;
  std::optional<int> year;  // the year in review of that year
  // import
  bool bReplace = false;
  std::u16string strCsv;
  // import-library; merge, rename, remove, restore
  bool bDryRun = false;
  bool bMerge = false;
  // merge: the other file; restore: the backup's number or path
  std::u16string strOther;
  // rename: the value and its new text; remove: the value
  std::u16string strValue;
  std::u16string strNewText;
  // every command; empty: the plug-in's own file
  std::u16string strDatabase;
  // A command that reads its own command line (history): what follows its name.
  std::vector<std::u16string> ownArgs;
  // What was wrong with the command line; empty when nothing was. The
  // command is set as soon as it is known, for the usage to show.
  std::u16string strError;
};

// `--help` alone gives the command kNone with bHelp, `--version` with bVersion.
DbOptions ParseDbOptions(const std::vector<std::u16string>& args);

// The usage of one command, or of the program for kNone.
std::u16string DbUsage(DbCommand command);

// Whether the command reads its own command line, its database file too (history).
bool ReadsItsOwnCommandLine(DbCommand command);

}  // namespace tallix
