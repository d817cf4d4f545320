// Database files for the tests of the window's model: a store written with
// the plug-in's own writer, handed to the model as ReadCountsFile hands it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stats/database_codec.h"
#include "stats/memory_stream.h"
#include "tools/counts_file/counts_file.h"

namespace tallix::test {

inline std::string StoreBytes(const CPlayDatabase& db) {
  CMemorySink sink;
  WriteDatabase(db, sink);
  return std::string(sink.m_bytes.begin(), sink.m_bytes.end());
}

// The file of these bytes, as ReadCountsFile gives it.
inline CountsFile FileWith(std::string bytes) {
  CountsFile file;
  file.strPath = u"C:\\Users\\Ann\\AppData\\Roaming\\Tallix\\TallixDB.dat";
  file.lastWritten = ReportTime{2026, 12, 24, 9, 5};
  ReadCountsBytes(file, std::move(bytes));
  return file;
}
inline CountsFile FileOf(const CPlayDatabase& db) { return FileWith(StoreBytes(db)); }

}  // namespace tallix::test
