// The command line of tallix-db: a command, its options and its files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/report/html_report.h"

namespace tallix {

enum class DbCommand { kNone, kExport, kImport, kImportLibrary, kCheck, kReport };

struct DbOptions {
  DbCommand command = DbCommand::kNone;
  bool bHelp = false;
  bool bVersion = false;  // `--version` alone, in place of a command
  // export
  bool bJson = false;
  std::optional<int> category;
  std::u16string strOutput;  // export: empty for standard output; report: the page
  // report
  int nBars = kDefaultReportBars;
  bool bOpen = false;
  // import
  bool bReplace = false;
  std::u16string strCsv;
  // import-library
  bool bDryRun = false;
  bool bMerge = false;
  // every command; empty: the plug-in's own file
  std::u16string strDatabase;
  // What was wrong with the command line; empty when nothing was. The
  // command is set as soon as it is known, for the usage to show.
  std::u16string strError;
};

// `--help` alone gives the command kNone with bHelp, `--version` with bVersion.
DbOptions ParseDbOptions(const std::vector<std::u16string>& args);

// The usage of one command, or of the program for kNone.
const char16_t* DbUsage(DbCommand command);

}  // namespace tallix
