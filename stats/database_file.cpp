#include "stats/database_file.h"

#include <windows.h>

#include <new>

#include "stats/brief_holds.h"
#include "stats/database_codec.h"
#include "stats/database_path.h"
#include "stats/win32_file_source.h"
#include "text/wide_text.h"

namespace tallix {

UniqueFileHandle OpenDatabaseForReading(const CSharedString& path, DWORD dwShare) noexcept {
  const auto open = [&] {
    return UniqueFileHandle(::CreateFileW(AsWide(path), GENERIC_READ, dwShare, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  };
  for (DWORD dwPauseMs : kBriefHoldPausesMs) {
    UniqueFileHandle file = open();
    if (file || ::GetLastError() != ERROR_SHARING_VIOLATION) return file;
    ::Sleep(dwPauseMs);
  }
  return open();
}

bool LoadDatabaseFile(CPlayDatabase& db, const CSharedString& path, DatabaseReadReport* pReport) noexcept {
  if (pReport) *pReport = DatabaseReadReport();
  if (path.IsEmpty()) return false;
  // A load that fails starts the store empty, and its next save would put
  // only the new plays in place of every count: a brief holder is waited for.
  UniqueFileHandle file = OpenDatabaseForReading(path, FILE_SHARE_READ);
  if (!file) return false;
  CWin32FileSource source(std::move(file));
  return ReadDatabase(source, db, pReport);
}

bool SaveDatabaseFile(CPlayDatabase& db, const CSharedString& path, CAtomicFileWriter& file) noexcept {
  try {
    if (!file.Open(path) || !WriteDatabase(db, file) || !file.Commit()) return false;
    db.m_bDirty = false;
    return true;
  } catch (...) {
    // Only memory runs out on the way; the writer's cleanup keeps this.
    ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
}

bool CPlayDatabase::Load() noexcept {
  try {
    return LoadDatabaseFile(*this, GetDatabasePath());
  } catch (...) {
    return false;
  }
}

bool CPlayDatabase::Save() noexcept {
  if (!m_bDirty) return true;
  try {
    CAtomicFileWriter file;
    return SaveDatabaseFile(*this, GetDatabasePath(), file);
  } catch (...) {
    return false;
  }
}

}  // namespace tallix
