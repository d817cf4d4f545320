// What Ctrl+C and Copy put on the clipboard from the list of values: the
// picked rows as text with tabs between the columns under a header line, for
// any program, and as CSV the way `tallix-db export` writes it, for a
// spreadsheet.
#pragma once

#include <string>
#include <vector>

#include "tools/formats/value_order.h"

namespace tallix {

struct CopiedRows {
  // "Rank\tValue\tPlays" then one line per row, CR LF after each; a value's
  // control characters as the list shows them, so a tab or a line break in
  // a tag cannot split its row.
  std::u16string strTabbed;
  // The header and the rows of `tallix-db export`, UTF-8, no byte order mark.
  std::string strCsv;
};

// The rows of `category`, in the list's order.
CopiedRows CopyRows(int category, const std::vector<ValueRow>& rows);

}  // namespace tallix
