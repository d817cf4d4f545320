// The database file on disk: what CPlayDatabase::Load and Save do, with the
// path and the writer given, so that tests can point them elsewhere and make
// the writer fail.
#pragma once

#include <windows.h>

#include "stats/atomic_file_writer.h"
#include "stats/database_codec.h"
#include "stats/play_database.h"
#include "text/shared_string.h"
#include "win32/unique_handle.h"

namespace tallix {

// Opens the file at `path` for reading with `dwShare`. While another process
// holds it without that sharing (a save that is putting its file in place
// holds it for a moment), it tries again for about a second.
UniqueFileHandle OpenDatabaseForReading(const CSharedString& path, DWORD dwShare) noexcept;

// Reads the file at `path` into `db`; see ReadDatabase for the rules and the report.
bool LoadDatabaseFile(CPlayDatabase& db, const CSharedString& path, DatabaseReadReport* pReport = nullptr) noexcept;
// Replaces the file at `path` with the whole store through `file`. On success
// the store is marked unchanged; on failure the old file and the mark stay,
// and the thread's last error is the failing step's, also once `file` is gone.
bool SaveDatabaseFile(CPlayDatabase& db, const CSharedString& path, CAtomicFileWriter& file) noexcept;

}  // namespace tallix
