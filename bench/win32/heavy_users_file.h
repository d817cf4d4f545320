// The heavy user's database file (bench/stats/heavy_users_store.h) written by
// the plug-in's saver into a folder of its own under the temporary folder,
// and the plug-in's own load of it: what the Windows benchmarks of the tools
// measure against.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "bench/stats/heavy_users_store.h"
#include "bench/win32/bench_clock.h"
#include "stats/database_file.h"
#include "text/wide_text.h"

namespace tallix::bench {

class HeavyUsersFile {
 public:
  explicit HeavyUsersFile(const wchar_t* pszFolderName) {
    wchar_t szTemp[MAX_PATH + 1];
    const DWORD tempLength = ::GetTempPathW(MAX_PATH + 1, szTemp);
    m_folder = std::wstring(szTemp, tempLength) + pszFolderName;
    ::CreateDirectoryW(m_folder.c_str(), nullptr);
    m_database = Path(L"TallixDB.dat");
    auto pDb = HeavyUsersStore();
    CAtomicFileWriter file;
    m_bWritten = SaveDatabaseFile(*pDb, m_database, file);
  }
  ~HeavyUsersFile() {
    ::DeleteFileW(AsWide(m_database));
    ::RemoveDirectoryW(m_folder.c_str());
  }
  HeavyUsersFile(const HeavyUsersFile&) = delete;
  HeavyUsersFile& operator=(const HeavyUsersFile&) = delete;

  bool IsWritten() const { return m_bWritten; }
  const CSharedString& Database() const { return m_database; }
  // A file of that name in the same folder (the caller removes it).
  CSharedString Path(const wchar_t* pszName) const { return FromWide((m_folder + L"\\" + pszName).c_str()); }

  // The best of `rounds` loads of the file by the plug-in's loader, in seconds.
  double PluginLoadSeconds(int rounds) const {
    return BestSeconds(rounds, [&] {
      auto pDb = std::make_unique<CPlayDatabase>();
      const double start = Now();
      LoadDatabaseFile(*pDb, m_database);
      return Now() - start;
    });
  }

 private:
  std::wstring m_folder;
  CSharedString m_database;
  bool m_bWritten = false;
};

}  // namespace tallix::bench
