// A heavy year of history: 1,000 sessions of about 350 values each, drawn from
// 20,000 texts spread over the categories, as the benchmarks of the history's
// periods write it.
#pragma once

#include <string>

#include "stats/categories.h"
#include "text/shared_string.h"
#include "tools/history/play_record.h"

namespace tallix::bench {

constexpr int kHeavyYearSessions = 1000;
constexpr int kHeavyYearValuesPerSession = 350;

// The plays of session `session` (0 to kHeavyYearSessions - 1).
inline PlayRecord HeavyYearSession(int session) {
  PlayRecord record;
  for (int i = 0; i < kHeavyYearValuesPerSession; ++i) {
    const std::string text = "value " + std::to_string((session * 37 + i * 101) % 20000);
    record.gained[i % kCategoryCount].push_back({CSharedString(std::u16string(text.begin(), text.end())), 1 + i % 3});
  }
  return record;
}

}  // namespace tallix::bench
