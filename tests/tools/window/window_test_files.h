// Database files for the tests of the window's model: a store written with
// the plug-in's own writer, handed to the model as ReadCountsFile hands it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stats/database_codec.h"
#include "stats/memory_stream.h"
#include "tests/tools/testing/store_plays.h"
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

// Five titles, two of them "paper" in either case, two of equal plays, and
// a genre.
inline CPlayDatabase Titles() {
  CPlayDatabase db;
  Play(db, 0, u"Paper Lanterns", 8);
  Play(db, 0, u"Harbour at Four", 6);
  Play(db, 0, u"Copper Sky", 4);
  Play(db, 0, u"paper boats", 4);
  Play(db, 0, u"Maré Azul", 2);
  Play(db, 5, u"Indie Folk", 3);
  return db;
}

}  // namespace tallix::test
