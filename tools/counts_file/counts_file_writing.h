// Replacing the counts file: the one write path of every program that
// writes it (an import of CSV or of the player's library, and whatever
// replaces a store with another).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "stats/play_database.h"
#include "tools/counts_file/counts_file.h"

namespace tallix {

enum class CountsWriteOutcome {
  kDone,
  kPluginAlive,  // refused: a plug-in object lives, and would save over the file when the player closes
  kFileChanged,  // refused: the file is no longer the one loaded (it appeared, vanished or changed)
  kNotWritten,   // the saver or the backup failed; `dwError` tells why
};

struct CountsWriteResult {
  CountsWriteOutcome outcome = CountsWriteOutcome::kNotWritten;
  DWORD dwError = ERROR_SUCCESS;  // kNotWritten: the saver's own error, read before any cleanup
  bool bBackupFailed = false;     // kNotWritten: the copy of the old file into Backups\ failed
  std::u16string strBackup;       // kDone: the backup of the old file; empty when there was none
};

// Replaces the file that `loaded` was read from (ReadCountsFile) with `db`
// through the plug-in's saver. As late as it can, just before the new file is
// moved into place, it checks that no plug-in object lives and that the file
// is still the one loaded: missing then and now, or of the same size, last
// write and bytes. Then the bytes it holds go into a new backup beside it
// (backup_folder.h); when that fails, nothing is written. Unless it is done,
// the file stays byte for byte.
CountsWriteResult ReplaceCountsFile(const CountsFile& loaded, CPlayDatabase& db) noexcept;

// The same with `bytes` as they are, such as a backup restored.
CountsWriteResult ReplaceCountsFileWithBytes(const CountsFile& loaded, std::string_view bytes) noexcept;

}  // namespace tallix
