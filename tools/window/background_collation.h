// The values of every category put in the user's locale's order on a thread
// of their own a moment after each reading of the file, so that a click on a
// header finds the order made: on Wine it takes a quarter of a second for a
// heavy user's titles, a hundred times a sort of them. The store must not
// change while a collation runs: Cancel() first.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <optional>
#include <vector>

#include "stats/categories.h"
#include "stats/play_database.h"
#include "tools/window/value_sort.h"
#include "win32/unique_handle.h"

namespace tallix {

using Collations = std::array<std::vector<CollationPlace>, kCategoryCount>;

class CBackgroundCollation {
 public:
  CBackgroundCollation() = default;
  CBackgroundCollation(const CBackgroundCollation&) = delete;
  CBackgroundCollation& operator=(const CBackgroundCollation&) = delete;
  ~CBackgroundCollation() { Cancel(); }

  // Collates every category of `db`, `first` first, and posts `nDone` to
  // `hNotify` at the end, with the run's number (RunNumber()) as its wParam.
  // `db` and `collator` outlive the run.
  void Start(const CPlayDatabase& db, int first, const IValueCollator& collator, HWND hNotify, UINT nDone);
  bool IsRunning() const noexcept { return m_thread.is_valid(); }
  WPARAM RunNumber() const noexcept { return m_nRun; }
  // Waits for the run's end and gives what it made; nothing when none ran
  // or it failed.
  std::optional<Collations> Finish();
  // Stops the run after the category it is at, and waits for it.
  void Cancel();

 private:
  static DWORD WINAPI Run(void* pThis);

  const CPlayDatabase* m_pDb = nullptr;
  const IValueCollator* m_pCollator = nullptr;
  int m_nFirst = 0;
  HWND m_hNotify = nullptr;
  UINT m_nDone = 0;
  WPARAM m_nRun = 0;
  std::atomic<bool> m_bStop{false};
  bool m_bFailed = false;
  Collations m_collations;
  UniqueHandle m_thread;
};

}  // namespace tallix
