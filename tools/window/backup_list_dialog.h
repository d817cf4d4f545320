// The backups beside the database file to choose one from: a small dialog
// (IDD_RESTORE_BACKUP in Tallix.rc) with the list that tallix-db backups
// shows, newest first and numbered from 1: name, local time, size, the values
// and plays in all (or "damaged"), and the change it was made before.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/backups/backup_folder.h"

namespace tallix {

inline constexpr wchar_t kRestoreBackupTitle[] = L"Restore a Backup";

struct ListedBackup {
  BackupFile file;
  std::u16string strContents;  // ContentsText of the backup as read now
};

// When the backup was made, in the user's local time and format (its name
// keeps UTC), seconds shown: several backups may fall into one minute.
std::u16string BackupLocalTime(const BackupFile& backup);

// The index of the backup chosen in `backups`, or nothing when canceled.
std::optional<size_t> ChooseBackup(HWND hOwner, const std::u16string& database,
                                   const std::vector<ListedBackup>& backups);

}  // namespace tallix
