// The cost of counting one play as the library grows: one value per category,
// against maps that already hold 1 thousand, 100 thousand or 1 million values
// in every category. Counting must not slow down with the library's size.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "bench/stats/library_texts.h"
#include "stats/play_database.h"

namespace {

using tallix::CategoryValues;
using tallix::CPlayDatabase;
using tallix::CSharedString;
using tallix::kCategoryCount;

CPlayDatabase& StoreOf(uint32_t distinct) {
  static std::map<uint32_t, std::unique_ptr<CPlayDatabase>> stores;
  auto& pStore = stores[distinct];
  if (!pStore) {
    pStore = std::make_unique<CPlayDatabase>();
    for (uint32_t i = 0; i < distinct; ++i) {
      CategoryValues values;
      for (int c = 0; c < kCategoryCount; ++c) values[c].emplace_back(tallix::bench::LibraryValue(c, i));
      pStore->RecordValues(values);
    }
  }
  return *pStore;
}

// Plays drawn from the whole library, texts made beforehand as play
// recording hands them over.
std::vector<CategoryValues> Plays(uint32_t distinct, uint32_t count) {
  std::vector<CategoryValues> plays(count);
  for (uint32_t p = 0; p < count; ++p) {
    const uint32_t index = tallix::bench::Scramble(p + 12345u) % distinct;
    for (int c = 0; c < kCategoryCount; ++c) plays[p][c].emplace_back(tallix::bench::LibraryValue(c, index));
  }
  return plays;
}

// A listening session: a thousand different songs of the library played over
// and over.
void BM_RecordValuesSession(benchmark::State& state) {
  const auto distinct = static_cast<uint32_t>(state.range(0));
  CPlayDatabase& db = StoreOf(distinct);
  const std::vector<CategoryValues> plays = Plays(distinct, 1000);
  size_t next = 0;
  for (auto _ : state) {
    db.RecordValues(plays[next]);
    if (++next == plays.size()) next = 0;
  }
}
BENCHMARK(BM_RecordValuesSession)->Arg(1000)->Arg(100000)->Arg(1000000);

// Every play a song picked at random from the whole library: shows what the
// memory hierarchy adds once the maps outgrow the caches.
void BM_RecordValuesRandom(benchmark::State& state) {
  const auto distinct = static_cast<uint32_t>(state.range(0));
  CPlayDatabase& db = StoreOf(distinct);
  const std::vector<CategoryValues> plays = Plays(distinct, 1u << 16);
  size_t next = 0;
  for (auto _ : state) {
    db.RecordValues(plays[next]);
    if (++next == plays.size()) next = 0;
  }
}
BENCHMARK(BM_RecordValuesRandom)->Arg(1000)->Arg(100000)->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
