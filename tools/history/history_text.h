// The history as tallix-db writes it: the plays of a period as CSV
// (category,value,plays) or JSON, and the records as CSV (from,to,plays).
#pragma once

#include <string>
#include <vector>

#include "tools/history/period_sums.h"

namespace tallix {

struct SessionRow {
  std::u16string strFrom;  // local YYYY-MM-DD HH:MM:SS
  std::u16string strTo;
  int64_t nItems = 0;
};

// CSV in UTF-8 with export's quoting and CR LF line ends.
std::string PlaysCsv(const std::vector<SummedPlays>& rows);
// {"since":"...","plays":[{"category":"Title","value":"...","plays":3},...]}
std::string PlaysJson(const std::vector<SummedPlays>& rows, std::u16string_view since);
std::string SessionsCsv(const std::vector<SessionRow>& rows);

}  // namespace tallix
