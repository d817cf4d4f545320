// Database files for the tests of the window's model: a store written with
// the plug-in's own writer, handed to the model as the window's reading
// hands it a file.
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

// A file of these bytes; `file` is valid while this lives.
class BytesFile {
 public:
  explicit BytesFile(std::string bytes) : m_bytes(std::move(bytes)), m_source(m_bytes.data(), m_bytes.size()) {
    file.strPath = u"C:\\Users\\Ann\\AppData\\Roaming\\Tallix\\TallixDB.dat";
    file.bExists = true;
    file.pSource = &m_source;
    file.nSize = m_bytes.size();
    file.lastWritten = ReportTime{2026, 12, 24, 9, 5};
  }
  BytesFile(const BytesFile&) = delete;
  BytesFile& operator=(const BytesFile&) = delete;

  operator const FileRead&() const { return file; }

  FileRead file;

 private:
  std::string m_bytes;
  CMemorySource m_source;
};

inline BytesFile FileWith(std::string bytes) { return BytesFile(std::move(bytes)); }
inline BytesFile FileOf(const CPlayDatabase& db) { return BytesFile(StoreBytes(db)); }

}  // namespace tallix::test
