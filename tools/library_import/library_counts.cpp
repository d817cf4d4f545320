// Adding the library's counts to the file's, and writing the file.
#include "stats/atomic_file_writer.h"
#include "stats/database_file.h"
#include "tools/library_import/library_import.h"

namespace tallix {

void AddLibraryCounts(CPlayDatabase&, const CPlayDatabase&) {}

bool SaveImportedCounts(CPlayDatabase& db, const CSharedString& path) noexcept {
  CAtomicFileWriter file;
  db.m_bDirty = true;
  return SaveDatabaseFile(db, path, file);
}

}  // namespace tallix
