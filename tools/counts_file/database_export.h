// The bytes of an export of the counts, as `tallix-db export` writes them:
// CSV or JSON of what a load of the file keeps, with a byte order mark
// before the CSV of a file. The Tallix window's export writes the same bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "tools/counts_file/counts_file.h"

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

// The JSON names the file's full path and whether it is complete (IsComplete).
ExportBytes ExportCounts(const CountsFile& file, const ExportRequest& request);

}  // namespace tallix
