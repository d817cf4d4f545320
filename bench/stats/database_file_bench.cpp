// A heavy user's database under Wine on a real Win32 file: Load and Save
// against reading (or writing and flushing) the same bytes in one call, and
// the memory of the loaded store against the file's size.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/stats/heavy_users_store.h"
#include "bench/win32/bench_clock.h"
#include "bench/win32/whole_file.h"
#include "stats/database_codec.h"
#include "stats/database_file.h"
#include "stats/key_folding.h"
#include "text/wide_text.h"
#include "win32/unique_handle.h"

namespace {

using namespace tallix;

using bench::HeavyUsersStore;

constexpr int kRounds = 11;

using bench::Now;

template <typename Work>
double BestSeconds(Work&& work) {
  return bench::BestSeconds(kRounds, work);
}

// Busy bytes of every heap of the process, their headers included.
size_t HeapBytesInUse() {
  std::vector<HANDLE> heaps(64);
  DWORD count = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
  if (count > heaps.size()) {
    heaps.resize(count);
    count = ::GetProcessHeaps(count, heaps.data());
  }
  size_t total = 0;
  for (DWORD h = 0; h < count && h < heaps.size(); ++h) {
    PROCESS_HEAP_ENTRY entry = {};
    while (::HeapWalk(heaps[h], &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData + entry.cbOverhead;
    }
  }
  return total;
}

// Committed private memory of the whole address space: the heaps and every
// block they took straight from the system.
size_t CommittedPrivateBytes() {
  size_t total = 0;
  MEMORY_BASIC_INFORMATION info;
  for (const char* p = nullptr; ::VirtualQuery(p, &info, sizeof info) == sizeof info;
       p = static_cast<const char*>(info.BaseAddress) + info.RegionSize) {
    if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) total += info.RegionSize;
  }
  return total;
}

// The texts of every record of a database file, as the reader sees them.
template <typename PerText>
void ForEachRecordText(const std::vector<uint8_t>& bytes, PerText&& perText) {
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
  };
  size_t at = 5;
  for (int k = 0; k < kCategoryCount; ++k) {
    const uint32_t records = u32(at + 1) + u32(at + 5);
    at += 9;
    for (uint32_t r = 0; r < records; ++r) {
      const uint32_t length = u32(at);
      perText(k, r, reinterpret_cast<const wchar_t*>(bytes.data() + at + 8), length, static_cast<int32_t>(u32(at + 4)));
      at += 8 + 2 * static_cast<size_t>(length);
    }
  }
}

}  // namespace

int main() {
  wchar_t szTemp[MAX_PATH];
  const DWORD tempLength = ::GetTempPathW(MAX_PATH, szTemp);
  const std::wstring folder = std::wstring(szTemp, tempLength) + L"tallix_database_bench";
  ::CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring path = folder + L"\\TallixDB.dat";
  const std::wstring plainPath = folder + L"\\plain.dat";
  const CSharedString sharedPath = FromWide(path.c_str());

  {
    auto pDb = HeavyUsersStore();
    CAtomicFileWriter file;
    if (!SaveDatabaseFile(*pDb, sharedPath, file)) {
      std::printf("could not write %ls\n", path.c_str());
      return 1;
    }
  }
  const std::vector<uint8_t> bytes = bench::ReadWholeFile(path.c_str());
  size_t records = 0, units = 0;
  ForEachRecordText(bytes, [&](int, uint32_t, const wchar_t*, uint32_t length, int32_t) {
    ++records;
    units += length;
  });
  std::printf("database: %zu records, %zu bytes, %.1f units of text per record\n", records, bytes.size(),
              static_cast<double>(units) / static_cast<double>(records));

  // Load against one ReadFile of the whole file, and against that plus the
  // hashing of every record's text.
  const double load = BestSeconds([&] {
    auto pDb = std::make_unique<CPlayDatabase>();
    const double start = Now();
    LoadDatabaseFile(*pDb, sharedPath);
    const double elapsed = Now() - start;
    return elapsed;
  });
  std::vector<uint8_t> target(bytes.size());
  const double read = BestSeconds([&] {
    const double start = Now();
    UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    DWORD dwRead = 0;
    ::ReadFile(file.get(), target.data(), static_cast<DWORD>(target.size()), &dwRead, nullptr);
    file.reset();
    return Now() - start;
  });
  uint32_t sink = 0;
  const double hashing = BestSeconds([&] {
    const double start = Now();
    ForEachRecordText(bytes, [&](int, uint32_t, const wchar_t* pText, uint32_t length, int32_t) {
      sink += HashKey(AsView(pText, length));
    });
    return Now() - start;
  });
  // The floor of a load: one read of the whole file into memory never
  // touched before, as the store's memory is, and one hash of every record.
  const double freshRead = BestSeconds([&] {
    const double start = Now();
    UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    void* pFresh = ::VirtualAlloc(nullptr, bytes.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    DWORD dwRead = 0;
    ::ReadFile(file.get(), pFresh, static_cast<DWORD>(bytes.size()), &dwRead, nullptr);
    file.reset();
    const double elapsed = Now() - start;
    ::VirtualFree(pFresh, 0, MEM_RELEASE);
    return elapsed;
  });
  std::printf("Load %.2f ms: %.2f x one read of the file into fresh memory + one hash of every record (%.2f + %.2f ms)\n",
              load * 1e3, load / (freshRead + hashing), freshRead * 1e3, hashing * 1e3);
  std::printf("  %.2f x a read into memory already touched + hashing (%.2f ms)\n", load / (read + hashing),
              (read + hashing) * 1e3);

  // Save (temporary file, flush, replace) against one WriteFile and a flush.
  auto pDb = std::make_unique<CPlayDatabase>();
  LoadDatabaseFile(*pDb, sharedPath);
  const double save = BestSeconds([&] {
    pDb->m_bDirty = true;
    const double start = Now();
    CAtomicFileWriter file;
    SaveDatabaseFile(*pDb, sharedPath, file);
    return Now() - start;
  });
  const double write = BestSeconds([&] {
    const double start = Now();
    UniqueFileHandle file(::CreateFileW(plainPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    DWORD dwWritten = 0;
    ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &dwWritten, nullptr);
    ::FlushFileBuffers(file.get());
    file.reset();
    return Now() - start;
  });
  std::printf("Save %.2f ms: %.2f x one-call write + flush (%.2f ms)\n", save * 1e3, save / write, write * 1e3);
  pDb.reset();

  // Memory of the loaded store, and of a plain hash map of wide strings
  // holding the same records, for comparison.
  const size_t heapBefore = HeapBytesInUse();
  const size_t committedBefore = CommittedPrivateBytes();
  auto pLoaded = std::make_unique<CPlayDatabase>();
  LoadDatabaseFile(*pLoaded, sharedPath);
  const size_t heapStore = HeapBytesInUse() - heapBefore;
  const size_t committedStore = CommittedPrivateBytes() - committedBefore;
  // What the first touch of that much new memory costs by itself: the page
  // faults that any store of this size pays while it loads, and the one-call
  // read does not.
  const double touch = BestSeconds([&] {
    const double start = Now();
    auto* p = static_cast<volatile char*>(::VirtualAlloc(nullptr, heapStore, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    for (size_t at = 0; at < heapStore; at += 4096) p[at] = 1;
    const double elapsed = Now() - start;
    ::VirtualFree(const_cast<char*>(p), 0, MEM_RELEASE);
    return elapsed;
  });
  std::printf("Load against read + hashing + first touch of the store's memory (%.2f ms): %.2f x\n",
              (read + hashing + touch) * 1e3, load / (read + hashing + touch));
  std::printf("store memory: heap blocks %zu bytes = %.1f B a record = %.2f x file, committed %zu bytes = %.2f x file\n",
              heapStore, static_cast<double>(heapStore) / static_cast<double>(records),
              static_cast<double>(heapStore) / static_cast<double>(bytes.size()), committedStore,
              static_cast<double>(committedStore) / static_cast<double>(bytes.size()));
  pLoaded.reset();

  const size_t heapBeforePlain = HeapBytesInUse();
  {
    std::vector<std::unordered_map<std::wstring, int32_t>> plain(kCategoryCount);
    std::vector<std::vector<std::pair<std::wstring, int32_t>>> ranked(kCategoryCount);
    ForEachRecordText(bytes, [&](int k, uint32_t r, const wchar_t* pText, uint32_t length, int32_t count) {
      if (r < 10 && static_cast<int>(ranked[k].size()) < 10) {
        ranked[k].emplace_back(std::wstring(pText, length), count);
      } else {
        plain[k][std::wstring(pText, length)] = count;
      }
    });
    const size_t heapPlain = HeapBytesInUse() - heapBeforePlain;
    std::printf("std::unordered_map<std::wstring, int32_t> of the same records: %.2f x file\n",
                static_cast<double>(heapPlain) / static_cast<double>(bytes.size()));
  }

  ::DeleteFileW(path.c_str());
  ::DeleteFileW(plainPath.c_str());
  ::RemoveDirectoryW(folder.c_str());
  return sink == 42 ? 1 : 0;
}
