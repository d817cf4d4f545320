// Counts files and histories made by the history's tests: a store of plays
// as a file's bytes, and a history in a folder of its own that goes with the
// test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "stats/memory_stream.h"
#include "stats/play_database.h"
#include "tools/counts_file/counts_file.h"
#include "tools/history/history_store.h"
#include "tools/history/period_sums.h"

namespace tallix::test {

struct Plays {
  int nCategory;
  std::u16string strValue;
  int nCount;
};

inline CPlayDatabase StoreOf(const std::vector<Plays>& plays) {
  CPlayDatabase db;
  for (const Plays& p : plays) db.AddPlays(p.nCategory, CSharedString(p.strValue), p.nCount);
  return db;
}

// The counts file of those plays, as read by a program, written at `lastWrite`.
inline CountsFile FileOf(const std::vector<Plays>& plays, FileTicks lastWrite) {
  CMemorySink sink;
  EXPECT_TRUE(WriteDatabase(StoreOf(plays), sink));
  CountsFile file;
  file.nLastWrite = lastWrite;
  ReadCountsBytes(file, std::string(sink.m_bytes.begin(), sink.m_bytes.end()));
  return file;
}

// A folder for one test's files, removed with it.
class CTestFolder {
 public:
  CTestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tallix-history-XXXXXX").string();
    m_path = MakeFolder(pattern);
  }
  ~CTestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  std::u16string Path(std::u16string_view name) const { return (m_path / std::filesystem::path(name)).u16string(); }

 private:
  static std::filesystem::path MakeFolder(std::string pattern) {
    static int s_nNext = 0;
    pattern.resize(pattern.size() - 6);
    for (;;) {
      std::filesystem::path path = pattern + std::to_string(std::rand()) + "-" + std::to_string(++s_nNext);
      if (std::filesystem::create_directory(path)) return path;
    }
  }
  std::filesystem::path m_path;
};

// Every play of the history's records, summed as the programs sum them.
inline std::vector<std::pair<std::u16string, int64_t>> AllPlays(CHistoryStore& store, int category) {
  std::vector<int64_t> ids;
  const auto records = store.Records();
  for (auto it = records.rbegin(); it != records.rend(); ++it) ids.push_back(it->nId);
  CPlaySums sums;
  store.ForEachPlay(ids, [&](int c, const CSharedString& value, int64_t plays) { sums.Add(c, value, plays); });
  std::vector<std::pair<std::u16string, int64_t>> rows;
  for (const SummedPlays& row : sums.Sorted()) {
    if (row.nCategory == category) rows.emplace_back(std::u16string(row.strValue.View()), row.nPlays);
  }
  return rows;
}

}  // namespace tallix::test
