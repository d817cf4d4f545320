// Replacing the counts file: the one write path of every program that
// writes it, under the writers' lock (writers_lock.h).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "stats/play_database.h"
#include "tools/counts_file/content_hash.h"
#include "tools/counts_file/counts_file.h"

namespace tallix {

enum class CountsWriteOutcome {
  kDone,
  kPluginAlive,  // refused: a plug-in object lives, and would save over the file when the player closes
  kFileChanged,  // refused: the file is no longer the one loaded (it appeared, vanished or changed)
  kBusy,         // refused: another writer kept the writers' lock past the wait
  kNotWritten,   // the saver or the backup failed; `dwError` tells why
};

struct CountsWriteResult {
  CountsWriteOutcome outcome = CountsWriteOutcome::kNotWritten;
  DWORD dwError = ERROR_SUCCESS;  // kNotWritten: the saver's own error, read before any cleanup
  bool bBackupFailed = false;     // kNotWritten: the copy of the old file into Backups\ failed
  std::u16string strBackup;       // kDone: the backup of the old file; empty when there was none
  // kDone: a plug-in object came to live while the file was replaced. It may
  // have loaded the old file, and then saves over the new one when the player
  // closes.
  bool bPluginStarted = false;
  ContentStamp written;  // kDone: the bytes now in the file
};

// What a caller adds to the write: the note of its backup, and steps run
// inside the write with the writers' lock held.
struct CountsWriteHooks {
  // The change the backup is made before, recorded beside it (backup_folder.h).
  std::u16string strBackupNote;
  // After the last checks and the backup, just before the move (tests stand
  // in here for a player that starts).
  std::function<void()> beforeMove;
  // Once the new file is in place: what must change in the same step as the file.
  std::function<void(const CountsWriteResult& written)> afterMove;
};

// Replaces the file that `loaded` was read from (ReadCountsFile) with `db`
// through the plug-in's saver. As late as it can, just before the new file is
// moved into place and with the writers' lock held, it checks that no plug-in
// object lives and that the file is still the one loaded: missing then and
// now, or of the same size, last write and bytes. Then the bytes it holds go
// into a new backup beside it (backup_folder.h); when that fails, nothing is
// written. After the move it looks for a plug-in object once more. Unless it
// is done, the file stays byte for byte.
CountsWriteResult ReplaceCountsFile(const CountsFile& loaded, CPlayDatabase& db,
                                    const CountsWriteHooks& hooks = {}) noexcept;

// The same with `bytes` as they are, such as a backup restored.
CountsWriteResult ReplaceCountsFileWithBytes(const CountsFile& loaded, std::string_view bytes,
                                             const CountsWriteHooks& hooks = {}) noexcept;

// Whether this process has replaced a counts file yet: what a last-resort
// message tells after a failure.
bool CountsFileReplaced() noexcept;

}  // namespace tallix
