// Plays counted straight into a store, for the tests of what the tools make
// of one.
#pragma once

#include <string_view>

#include "stats/play_database.h"

namespace tallix::test {

inline void Play(CPlayDatabase& db, int category, std::u16string_view text, int times = 1) {
  CategoryValues values;
  values[static_cast<size_t>(category)] = {CSharedString(text)};
  for (int i = 0; i < times; ++i) db.RecordValues(values);
}

}  // namespace tallix::test
