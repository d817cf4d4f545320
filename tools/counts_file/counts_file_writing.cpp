#include "tools/counts_file/counts_file_writing.h"

#include <atomic>
#include <optional>

#include "stats/atomic_file_writer.h"
#include "stats/database_file.h"
#include "tools/backups/backup_folder.h"
#include "tools/block/plugin_presence.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/counts_file/writers_lock.h"

namespace tallix {

namespace {

// Set once a move put a new file in place; a relaxed flag is enough, it is
// read at the end of the process.
std::atomic<bool> g_bReplaced{false};

// Whether the file at `pszPath` is the one `loaded` was read from: missing
// then and now, or of the same size, last write and bytes. Reads it shared for
// reading alone, so that nothing replaces it while it is compared.
// Nothing (GetLastError tells why) when it cannot be opened now, as while a
// save holds it for a moment: the saver tries again.
std::optional<bool> IsTheLoadedFile(const wchar_t* pszPath, const CountsFile& loaded) {
  const UniqueFileHandle file(
      ::CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    const DWORD dwError = ::GetLastError();
    if (dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND) {
      return loaded.state == CountsFileState::kMissing;
    }
    return std::nullopt;
  }
  if (loaded.state == CountsFileState::kMissing) return false;
  std::string bytes;
  FileTicks lastWrite = 0;
  if (!ReadOpenFile(file.get(), bytes, lastWrite)) return std::nullopt;
  return lastWrite == loaded.nLastWrite && bytes.size() == loaded.nSize && bytes == loaded.strBytes;
}

// The plug-in's saver, with the writers' lock and the last checks between
// the flushed new file and its move over the old one: nothing can come later.
class CCheckedSaver final : public CAtomicFileWriter {
 public:
  CCheckedSaver(const CountsFile& loaded, const CountsWriteHooks& hooks) noexcept : m_loaded(loaded), m_hooks(hooks) {}

  bool Write(const void* pBytes, size_t size) override {
    m_hash.Add(pBytes, size);
    return CAtomicFileWriter::Write(pBytes, size);
  }

  CountsWriteOutcome Refusal() const noexcept { return m_refusal; }
  // The backup made of the old file, or why none could be made.
  const BackupMade& Backup() const noexcept { return m_backup; }
  bool BackupFailed() const noexcept { return m_bBackupTried && !m_backup.bMade; }
  ContentStamp Written() const noexcept { return {m_hash.Size(), m_hash.Value()}; }

 protected:
  bool ReplaceTarget(const wchar_t* pszFrom, const wchar_t* pszTo) override {
    // Held from here to the end of the write, through the saver's tries.
    if (!m_lock) {
      m_lock = CWritersLock::Take();
      if (!m_lock) return Refuse(CountsWriteOutcome::kBusy);
    }
    // The plug-in saves before it gives up its mutex: asked first, a save
    // that has not happened yet is one of an object this sees; a save that
    // has, the file's comparison sees.
    if (PluginObjectLives()) return Refuse(CountsWriteOutcome::kPluginAlive);
    const std::optional<bool> same = IsTheLoadedFile(pszTo, m_loaded);
    if (!same) return false;  // the file is held for a moment: the saver tries again
    if (!*same) return Refuse(CountsWriteOutcome::kFileChanged);
    // The file holds the bytes loaded, and no other writer can change it now:
    // they are the backup. Once, though the move may be tried again.
    if (m_loaded.state != CountsFileState::kMissing && !m_bBackupTried) {
      m_bBackupTried = true;
      m_backup = MakeBackup(m_loaded.strPath, m_loaded.strBytes, m_hooks.strBackupNote);
    }
    if (BackupFailed()) {
      // Not a transient error either: the saver must not try the move again.
      ::SetLastError(ERROR_CANCELLED);
      return false;
    }
    if (m_hooks.beforeMove) m_hooks.beforeMove();
    if (!CAtomicFileWriter::ReplaceTarget(pszFrom, pszTo)) return false;
    g_bReplaced.store(true, std::memory_order_relaxed);
    return true;
  }

 private:
  bool Refuse(CountsWriteOutcome refusal) noexcept {
    m_refusal = refusal;
    // Not a transient error: the saver stops trying and removes its file.
    ::SetLastError(ERROR_CANCELLED);
    return false;
  }

  const CountsFile& m_loaded;
  const CountsWriteHooks& m_hooks;
  std::optional<CWritersLock> m_lock;
  CContentHash m_hash;
  CountsWriteOutcome m_refusal = CountsWriteOutcome::kDone;
  bool m_bBackupTried = false;
  BackupMade m_backup;
};

// What the saver made of a replace that `bSaved` tells; the error is read
// first. A replace that is done looks for a plug-in object once more and runs
// the caller's step after it, both with the lock still held.
CountsWriteResult ResultOf(const CCheckedSaver& saver, bool bSaved, const CountsWriteHooks& hooks) {
  CountsWriteResult result;
  if (bSaved) {
    result.outcome = CountsWriteOutcome::kDone;
    result.strBackup = saver.Backup().strPath;
    result.written = saver.Written();
    // A player that started meanwhile loaded its file before it made its
    // mutex, so it may hold the old counts.
    result.bPluginStarted = PluginObjectLives();
    if (hooks.afterMove) {
      // The file is written whatever the step after it makes of it.
      try {
        hooks.afterMove(result);
      } catch (...) {
      }
    }
    return result;
  }
  result.dwError = ::GetLastError();
  if (saver.Refusal() != CountsWriteOutcome::kDone) {
    result.outcome = saver.Refusal();
    result.dwError = ERROR_SUCCESS;
  } else if (saver.BackupFailed()) {
    result.bBackupFailed = true;
    result.dwError = saver.Backup().dwError;
  }
  return result;
}

CountsWriteResult OutOfMemory() noexcept {
  CountsWriteResult result;
  result.dwError = ERROR_NOT_ENOUGH_MEMORY;
  return result;
}

}  // namespace

bool CountsFileReplaced() noexcept { return g_bReplaced.load(std::memory_order_relaxed); }

CountsWriteResult ReplaceCountsFile(const CountsFile& loaded, CPlayDatabase& db,
                                    const CountsWriteHooks& hooks) noexcept {
  try {
    CCheckedSaver saver(loaded, hooks);
    const bool bSaved = SaveDatabaseFile(db, CSharedString(loaded.strPath), saver);
    return ResultOf(saver, bSaved, hooks);
  } catch (...) {
    return OutOfMemory();
  }
}

CountsWriteResult ReplaceCountsFileWithBytes(const CountsFile& loaded, std::string_view bytes,
                                             const CountsWriteHooks& hooks) noexcept {
  try {
    CCheckedSaver saver(loaded, hooks);
    const bool bSaved =
        saver.Open(CSharedString(loaded.strPath)) && saver.Write(bytes.data(), bytes.size()) && saver.Commit();
    return ResultOf(saver, bSaved, hooks);
  } catch (...) {
    return OutOfMemory();
  }
}

}  // namespace tallix
