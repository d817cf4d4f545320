// The writers' lock: one named mutex of the user's session that every program
// that replaces the counts file takes (all but the plug-in, whose save the
// file's own comparison catches). It is held from the last check that the
// file is the one read, through the backup, to the end of the move, so that
// no other writer's replace lands in between; never while a person answers a
// dialog. Another program can take it too: its name is in the README.
#pragma once

#include <windows.h>

#include <optional>

#include "win32/unique_handle.h"

#define TALLIX_WRITERS_MUTEX_NAME L"TALLIX_WRITERS_MUTEX"

namespace tallix {

// Long enough for another writer's backup and move of a large file.
constexpr DWORD kWritersLockWaitMs = 15000;

class CWritersLock {
 public:
  // Waits at most `dwTimeoutMs` for the lock. Nothing when it was not had in
  // time, or the mutex cannot be made or opened (GetLastError tells why:
  // WAIT_TIMEOUT when another writer kept it). A writer that died holding it
  // hands it over abandoned: the file's own checks tell what it left.
  static std::optional<CWritersLock> Take(DWORD dwTimeoutMs = kWritersLockWaitMs) noexcept;

  CWritersLock(CWritersLock&& other) noexcept = default;
  CWritersLock& operator=(CWritersLock&& other) noexcept;
  CWritersLock(const CWritersLock&) = delete;
  ~CWritersLock();

 private:
  explicit CWritersLock(UniqueHandle mutex) noexcept : m_mutex(std::move(mutex)) {}

  UniqueHandle m_mutex;
};

}  // namespace tallix
