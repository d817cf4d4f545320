// Histories for tallix-db's tests, written through the history library:
// records at chosen days, with the plays each value gained.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tools/history/history_store.h"

namespace tallix::test {

// Noon UTC of a day: the same local day in every zone.
inline HistoryTicks NoonOf(WORD year, WORD month, WORD day) {
  SYSTEMTIME time{};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  time.wHour = 12;
  FILETIME file{};
  EXPECT_TRUE(::SystemTimeToFileTime(&time, &file));
  return (static_cast<HistoryTicks>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

struct Gained {
  int nCategory;
  std::u16string strValue;
  int64_t nPlays;
};

inline PlayRecord RecordOf(const std::vector<Gained>& gained) {
  PlayRecord record;
  for (const Gained& g : gained) {
    record.gained[static_cast<size_t>(g.nCategory)].push_back({CSharedString(g.strValue), g.nPlays});
  }
  return record;
}

}  // namespace tallix::test
