// The store's counts as comma-separated values, and back. One header line,
//   category,rank,value,plays
// then one row per value: the category's name, the value's place 1 to 10 in
// the ranked list (empty when it is not listed), the value and its count, in
// the order of value_order.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/play_database.h"
#include "tools/formats/csv_reader.h"
#include "tools/formats/value_order.h"

namespace tallix {

extern const char kCountsCsvHeader[];  // "category,rank,value,plays"

struct CountsCsv {
  std::string strText;  // UTF-8 with CR LF line ends, no byte order mark
  size_t nReplacedValues = 0;  // values whose lone surrogates became U+FFFD
};

// Every category, or only `category`.
CountsCsv CountsToCsv(const CPlayDatabase& db, std::optional<int> category = std::nullopt);

// The header and these rows of one category, in their order, as CountsToCsv
// writes each row: the copy of rows picked from a list.
CountsCsv RowsToCsv(int category, const std::vector<ValueRow>& rows);

// Adds the rows of the CSV text to the empty store `db`: each value's count
// in its category's map, and each row in file order through the ranking rule,
// as loading does. The rank column is not read. On bad input the error names
// the line, and the store must be thrown away.
std::optional<CsvError> CsvToCounts(std::string_view text, CPlayDatabase& db);

}  // namespace tallix
