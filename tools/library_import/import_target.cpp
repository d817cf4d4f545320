// The database file an import writes: what it holds before, loaded as the
// plug-in loads it, and its replacement through the plug-in's saver.
#include <windows.h>

#include <cstdint>

#include "stats/atomic_file_writer.h"
#include "stats/database_codec.h"
#include "stats/database_file.h"
#include "text/wide_text.h"
#include "tools/library_import/library_import.h"

namespace tallix {

ImportTarget LoadImportTarget(const CSharedString& path, CPlayDatabase& db) noexcept {
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  if (!::GetFileAttributesExW(AsWide(path), GetFileExInfoStandard, &attributes)) {
    const DWORD dwError = ::GetLastError();
    return dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND ? ImportTarget::kNoCounts
                                                                              : ImportTarget::kUnreadable;
  }
  if (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return ImportTarget::kUnreadable;
  const uint64_t nSize = (static_cast<uint64_t>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
  // An empty file holds nothing the plug-in would load.
  if (nSize == 0) return ImportTarget::kNoCounts;
  DatabaseReadReport report;
  LoadDatabaseFile(db, path, &report);
  if (!report.bVersionRead) return ImportTarget::kUnreadable;
  if (report.nVersion != kDatabaseVersion) return ImportTarget::kOtherVersion;
  // What follows the damage would be lost with a rewrite.
  if (!report.bComplete) return ImportTarget::kDamaged;
  return HoldsCounts(db) ? ImportTarget::kHoldsCounts : ImportTarget::kNoCounts;
}

bool SaveImportedCounts(CPlayDatabase& db, const CSharedString& path) noexcept {
  CAtomicFileWriter file;
  return SaveDatabaseFile(db, path, file);
}

}  // namespace tallix
