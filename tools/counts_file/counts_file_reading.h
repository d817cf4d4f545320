// Opening the counts file: the one way every program around the plug-in
// reads it.
#pragma once

#include <windows.h>

#include "text/shared_string.h"
#include "tools/counts_file/counts_file.h"
#include "win32/unique_handle.h"

namespace tallix {

// The file at `path` for reading, shared as counts_file_reading.cpp says; an
// empty handle (GetLastError tells why) when it cannot be opened.
UniqueFileHandle OpenCountsFileForReading(const CSharedString& path);

// Reads the whole file at `path` at once, its size and last write from the
// same open file, and loads it as the plug-in does. No file gives kMissing,
// one that cannot be opened or read kUnreadable. Throws std::bad_alloc.
CountsFile ReadCountsFile(const CSharedString& path);

// Reads the whole open file into `bytes`, with its last write. False when it
// cannot be read to its end.
bool ReadOpenFile(HANDLE hFile, std::string& bytes, FileTicks& lastWrite);

}  // namespace tallix
