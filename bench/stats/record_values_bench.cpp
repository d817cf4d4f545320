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
    // Category by category, as loading the database file fills a store.
    pStore = std::make_unique<CPlayDatabase>();
    for (int c = 0; c < kCategoryCount; ++c) {
      for (uint32_t i = 0; i < distinct; ++i) {
        CategoryValues values;
        values[c].emplace_back(tallix::bench::LibraryValue(c, i));
        pStore->RecordValues(values);
      }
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

// Plays `songs` different songs of the library in turn, into a store that
// holds state.range(0) distinct values per category.
void RecordSongsInTurn(benchmark::State& state, uint32_t songs) {
  const auto distinct = static_cast<uint32_t>(state.range(0));
  CPlayDatabase& db = StoreOf(distinct);
  const std::vector<CategoryValues> plays = Plays(distinct, songs);
  size_t next = 0;
  for (auto _ : state) {
    db.RecordValues(plays[next]);
    if (++next == plays.size()) next = 0;
  }
}

// A playlist of fifty songs from all over the library, played over and over:
// the store's own work per play, which must not grow with the library.
void BM_RecordValuesPlaylist(benchmark::State& state) { RecordSongsInTurn(state, 50); }
BENCHMARK(BM_RecordValuesPlaylist)->Arg(1000)->Arg(100000)->Arg(1000000);

// Every play a song picked at random from the whole library: what the memory
// hierarchy adds once the maps and their texts outgrow the caches and the
// address translation buffers (a lookup touches a tag, a slot and a text, each
// on a page of its own).
void BM_RecordValuesRandom(benchmark::State& state) { RecordSongsInTurn(state, 4096); }
BENCHMARK(BM_RecordValuesRandom)->Arg(1000)->Arg(100000)->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
