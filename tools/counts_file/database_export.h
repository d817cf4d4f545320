// The bytes of an export of the counts, as `tallix-db export` writes them:
// CSV or JSON of the loaded store, with a byte order mark before the CSV of
// a file. The Tallix window's export writes the same bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "stats/play_database.h"

namespace tallix {

struct ExportRequest {
  bool bJson = false;
  bool bToFile = false;  // a file (a spreadsheet program reads UTF-8 only with the mark), not a pipe
  std::optional<int> category;  // one category, or every one
};

struct ExportBytes {
  std::string strBytes;
  size_t nReplacedValues = 0;  // CSV: values whose lone surrogates became U+FFFD
};

// `fullPath` is the database file's full path, which the JSON names.
ExportBytes ExportCounts(const CPlayDatabase& db, std::u16string_view fullPath, bool bComplete,
                         const ExportRequest& request);

}  // namespace tallix
