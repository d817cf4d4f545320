// Database files for the tests of the window's model: a store written with
// the plug-in's own writer, as FileRead hands it to the model.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stats/database_codec.h"
#include "stats/memory_stream.h"
#include "tools/window/counts_model.h"

namespace tallix::test {

inline std::string StoreBytes(const CPlayDatabase& db) {
  CMemorySink sink;
  WriteDatabase(db, sink);
  return std::string(sink.m_bytes.begin(), sink.m_bytes.end());
}

inline FileRead FileWith(std::string bytes) {
  FileRead file;
  file.strPath = u"C:\\Users\\Ann\\AppData\\Roaming\\Tallix\\TallixDB.dat";
  file.bExists = true;
  file.bReadable = true;
  file.strBytes = std::move(bytes);
  file.lastWritten = ReportTime{2026, 12, 24, 9, 5};
  return file;
}

inline FileRead FileOf(const CPlayDatabase& db) { return FileWith(StoreBytes(db)); }

}  // namespace tallix::test
