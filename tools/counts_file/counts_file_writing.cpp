#include "tools/counts_file/counts_file_writing.h"

#include "stats/atomic_file_writer.h"
#include "stats/database_file.h"
#include "tools/backups/backup_folder.h"
#include "tools/block/plugin_presence.h"
#include "tools/counts_file/counts_file_reading.h"

namespace tallix {

namespace {

// Whether the file at `path` is the one `loaded` was read from: missing then
// and now, or of the same size, last write and bytes. Reads it shared for
// reading alone, so that nothing replaces it while it is compared.
// ERROR_SHARING_VIOLATION (and the like) when it cannot be opened now: the
// saver tries again.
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

// The plug-in's saver, with the last checks between the flushed new file and
// its move over the old one: nothing can come later.
class CCheckedSaver final : public CAtomicFileWriter {
 public:
  explicit CCheckedSaver(const CountsFile& loaded) noexcept : m_loaded(loaded) {}

  CountsWriteOutcome Refusal() const noexcept { return m_refusal; }
  // The backup made of the old file, or why none could be made.
  const BackupMade& Backup() const noexcept { return m_backup; }
  bool BackupFailed() const noexcept { return m_bBackupTried && !m_backup.bMade; }

 protected:
  bool ReplaceTarget(const wchar_t* pszFrom, const wchar_t* pszTo) override {
    // The plug-in saves before it gives up its mutex: asked first, a save
    // that has not happened yet is one of an object this sees; a save that
    // has, the file's comparison sees.
    if (PluginObjectLives()) return Refuse(CountsWriteOutcome::kPluginAlive);
    const std::optional<bool> same = IsTheLoadedFile(pszTo, m_loaded);
    if (!same) return false;  // the file is held for a moment: the saver tries again
    if (!*same) return Refuse(CountsWriteOutcome::kFileChanged);
    // The file holds the bytes loaded, and nothing can change it now: they
    // are the backup. Once, though the move may be tried again.
    if (m_loaded.state != CountsFileState::kMissing && !m_bBackupTried) {
      m_bBackupTried = true;
      m_backup = MakeBackup(m_loaded.strPath, m_loaded.strBytes);
    }
    if (BackupFailed()) {
      // Not a transient error either: the saver must not try the move again.
      ::SetLastError(ERROR_CANCELLED);
      return false;
    }
    return CAtomicFileWriter::ReplaceTarget(pszFrom, pszTo);
  }

 private:
  bool Refuse(CountsWriteOutcome refusal) noexcept {
    m_refusal = refusal;
    // Not a transient error: the saver stops trying and removes its file.
    ::SetLastError(ERROR_CANCELLED);
    return false;
  }

  const CountsFile& m_loaded;
  CountsWriteOutcome m_refusal = CountsWriteOutcome::kDone;
  bool m_bBackupTried = false;
  BackupMade m_backup;
};

// What the saver made of a replace that `bSaved` tells; the error is read first.
CountsWriteResult ResultOf(const CCheckedSaver& saver, bool bSaved) {
  CountsWriteResult result;
  if (bSaved) {
    result.outcome = CountsWriteOutcome::kDone;
    result.strBackup = saver.Backup().strPath;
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

}  // namespace

CountsWriteResult ReplaceCountsFile(const CountsFile& loaded, CPlayDatabase& db) noexcept {
  try {
    CCheckedSaver saver(loaded);
    const bool bSaved = SaveDatabaseFile(db, CSharedString(loaded.strPath), saver);
    return ResultOf(saver, bSaved);
  } catch (...) {
    CountsWriteResult result;
    result.dwError = ERROR_NOT_ENOUGH_MEMORY;
    return result;
  }
}

CountsWriteResult ReplaceCountsFileWithBytes(const CountsFile& loaded, std::string_view bytes) noexcept {
  try {
    CCheckedSaver saver(loaded);
    const bool bSaved =
        saver.Open(CSharedString(loaded.strPath)) && saver.Write(bytes.data(), bytes.size()) && saver.Commit();
    return ResultOf(saver, bSaved);
  } catch (...) {
    CountsWriteResult result;
    result.dwError = ERROR_NOT_ENOUGH_MEMORY;
    return result;
  }
}

}  // namespace tallix
