// The refusals of an import of the library's counts: a live plug-in object,
// and a database file that already holds counts.
#include <windows.h>

#include <cstdint>
#include <optional>

#include "snapshot/tallix_list.h"
#include "stats/database_codec.h"
#include "stats/database_file.h"
#include "text/wide_text.h"
#include "tools/library_import/library_import.h"
#include "win32/unique_handle.h"

namespace tallix {

bool PluginObjectLives() noexcept {
  UniqueHandle mutex(::OpenMutexW(SYNCHRONIZE, FALSE, TALLIX_SERVER_MUTEX_NAME));
  // A mutex of another user's session still means a player that will save.
  return mutex || ::GetLastError() == ERROR_ACCESS_DENIED;
}

bool HoldsCounts(const CPlayDatabase& db) noexcept {
  for (const CountMap& map : db.m_maps) {
    if (map.GetCount() != 0) return true;
  }
  for (const COrderedList& list : db.m_lists) {
    if (list.GetCount() != 0) return true;
  }
  return false;
}

ImportTarget LoadImportTarget(const CSharedString& path, CPlayDatabase& db) noexcept {
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  if (!::GetFileAttributesExW(AsWide(path), GetFileExInfoStandard,
                              &attributes)) {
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
  if (!report.bComplete) return ImportTarget::kDamaged;
  return HoldsCounts(db) ? ImportTarget::kHoldsCounts : ImportTarget::kNoCounts;
}

}  // namespace tallix
