// One publication of a full store: seven lists of ten values, each longer than
// a field, so every copy is cut.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "snapshot/snapshot_writer.h"
#include "snapshot/tallix_list.h"
#include "stats/play_database.h"

namespace {

using namespace tallix;

CPlayDatabase FullStoreOfLongTexts(size_t nLength) {
  CPlayDatabase database;
  for (int i = 0; i < kCategoryCount; ++i) {
    for (int j = 0; j < TALLIX_ITEMS_PER_LIST; ++j) {
      std::u16string text(nLength, static_cast<char16_t>(u'a' + j));
      database.m_lists[i].Update(CountedValue(CSharedString(text), 1000 - j));
    }
  }
  return database;
}

std::unique_ptr<unsigned char[]> NewBlock() {
  auto pBlock = std::make_unique<unsigned char[]>(TALLIX_SHARED_LIST_SIZE);
  const SharedListHeader header{TALLIX_LIST_COUNT, TALLIX_ITEMS_PER_LIST, TALLIX_CHARS_PER_TEXT};
  std::memcpy(pBlock.get(), &header, sizeof header);
  return pBlock;
}

void BM_PublishFullStore(benchmark::State& state) {
  const CPlayDatabase database = FullStoreOfLongTexts(static_cast<size_t>(state.range(0)));
  auto pBlock = NewBlock();
  for (auto _ : state) {
    PublishToView(pBlock.get(), database);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (TALLIX_SHARED_LIST_SIZE - 12));
}
// 20 units fit a field; 60 are cut to 39.
BENCHMARK(BM_PublishFullStore)->Arg(20)->Arg(60);

void BM_PublishEmptyStore(benchmark::State& state) {
  const CPlayDatabase database;
  auto pBlock = NewBlock();
  for (auto _ : state) {
    PublishToView(pBlock.get(), database);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PublishEmptyStore);

}  // namespace

BENCHMARK_MAIN();
