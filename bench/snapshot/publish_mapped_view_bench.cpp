// One publication into a real mapped block, under Wine: the same work as the
// native benchmark, on the view a client reads.
#include <windows.h>

#include <cstdio>
#include <string>

#include "snapshot/shared_list.h"
#include "snapshot/snapshot_writer.h"
#include "snapshot/tallix_list.h"
#include "stats/play_database.h"

int main() {
  using namespace tallix;
  CPlayDatabase database;
  for (int i = 0; i < kCategoryCount; ++i) {
    for (int j = 0; j < TALLIX_ITEMS_PER_LIST; ++j) {
      database.m_lists[i].Update(CountedValue(CSharedString(std::u16string(60, static_cast<char16_t>(u'a' + j))), 1000 - j));
    }
  }
  // A private name, so the benchmark never writes a running plug-in's block.
  CSharedList list(L"TallixBench.PublishMappedView", false);
  list.Open();
  if (list.GetView() == nullptr) {
    std::puts("publish_mapped_view_bench: the block could not be mapped");
    return 1;
  }
  LARGE_INTEGER frequency, start, end;
  ::QueryPerformanceFrequency(&frequency);
  const int kRounds = 200000;
  ::QueryPerformanceCounter(&start);
  for (int round = 0; round < kRounds; ++round) PublishToView(list.GetView(), database);
  ::QueryPerformanceCounter(&end);
  const double dNanoseconds = 1e9 * static_cast<double>(end.QuadPart - start.QuadPart) /
                              static_cast<double>(frequency.QuadPart) / kRounds;
  std::printf("PublishToView, mapped block, 70 entries cut to 39 units: %.0f ns per publication\n", dNanoseconds);
  return 0;
}
