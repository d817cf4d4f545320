// The folder Backups beside the counts file, where every program that
// replaces the file first puts a copy of what it held (the plug-in's own
// save makes none).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/backups/backup_names.h"

namespace tallix {

// The folder for the counts file at `databasePath` (a full path).
std::u16string BackupFolderOf(std::u16string_view databasePath);

struct BackupMade {
  bool bMade = false;
  DWORD dwError = ERROR_SUCCESS;  // not made: why, read before any cleanup
  std::u16string strPath;
};

// Writes `bytes`, what the counts file holds now, as a new backup named for
// the time (UTC), then deletes the backups beyond the newest kBackupsKept.
// A copy that fails part-way leaves no file. `note`, when given, says which
// change the backup was made before ("Rename of Artist "Beatles""): it goes
// into a small text file beside it of the same name ending in .txt, UTF-8.
BackupMade MakeBackup(std::u16string_view databasePath, std::string_view bytes, std::u16string_view note = {});

struct BackupFile {
  std::u16string strName;
  std::u16string strPath;
  BackupName name;
  uint64_t nSize = 0;
  std::u16string strNote;  // the change it was made before; empty when none was recorded
};

// The backups beside the counts file, newest first, with their notes.
std::vector<BackupFile> ListBackups(std::u16string_view databasePath);

}  // namespace tallix
